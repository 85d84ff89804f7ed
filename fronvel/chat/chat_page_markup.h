// What the transcript hands its page: peer texts become markup here and nowhere else. A text is
// escaped whole, then the emoticon tokens the client knows become its own pictures and line
// breaks become <br>; titles are escaped and nothing more; font values pass only in their
// forms. Every value reaches the page's script as a string literal that cannot end early.
// Pure functions; any thread (the picture size reads a file).
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

struct ChatContentInfo;

namespace chat_page {

// Texts longer than this many UTF-16 units are cut and end in "…".
constexpr int kMaxTextUnits = 64 * 1024;
// Pictures wider than this are shown scaled down to it.
constexpr int kMaxPictureWidth = 300;

// A script string literal in single quotes: backslash, both quotes, every control character and
// the line and paragraph separators are escaped.
QString scriptString(const QString& value);
// function(arg1, ...) with every argument a script string literal.
QString scriptCall(const char* function, const QStringList& arguments);

// The markup of a message text: escaped, cut at kMaxTextUnits, known emoticon tokens as pictures,
// CR/LF pairs and single breaks as <br>.
QString textMarkup(const QString& text);
// The markup of a title line: the text escaped.
QString titleMarkup(const QString& title);

// The six font values of a text bubble in script order (size, family, colour, style, weight,
// decoration), each empty unless it has its form: size 1 to 25 in decimal, family of letters,
// digits, blanks and CJK, colour "#rrggbb", the fixed CSS words. An empty value leaves the
// page's own look.
QStringList fontValues(const ChatContentInfo& info);

// The size a picture is shown at: its own, or scaled to maxWidth when wider (height truncated);
// 0 x 0 when the file holds no picture (the format comes from the content).
QSize pictureDisplaySize(const QString& path, int maxWidth = kMaxPictureWidth);
// An image element for a local picture file.
QString pictureMarkup(const QUrl& file, QSize size);

}  // namespace chat_page
