// The one way the client reads a JSON text a service or a peer sends. The service speaks JSON
// (RFC 8259), and the text is read as strictly as the RFC says before Qt's reader sees it: Qt
// 5.15 reads raw control characters, unknown escapes and surrogates in UTF-8, takes two keys
// as one when they agree up to a raw NUL, and leaks the first value of a key given twice in one
// object when that value is an object or an array, so a broken or hostile answer could grow the
// client's memory at will. Here a key given twice keeps its last value, as Qt's reader gives it,
// and the earlier members are cut from the text, checked as strictly as the rest, before Qt reads
// it: nothing leaks. Every string reads as the code points it stands for: Qt's reader drops a
// U+FEFF that begins a string of raw UTF-8 (two keys would become one, and the first value lost),
// so such a mark reaches it escaped; and half a surrogate pair given alone as an escape, which
// RFC 8259's grammar allows and which one bad nickname may hold, reads as U+FFFD instead of
// refusing the whole text.
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace json_values {

// QJsonDocument::fromJson of `json` with every earlier member of a repeated key left out. A text
// that is not one JSON object or array (see strict_json.h for what is refused) gives a null
// document and, in `error`, what is wrong and the offset of the byte where the text stops being
// JSON. Numbers Qt's reader holds, integers of any length and doubles, are read; a number beyond
// a double's range is refused, as Qt's reader refuses it.
QJsonDocument documentOf(const QByteArray& json, QJsonParseError* error = nullptr);

}  // namespace json_values
