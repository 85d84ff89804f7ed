// The chat windows' display records and the chat message text they come from: a compact JSON
// font and sender header followed directly by the text, emoticons written as "[name]". Every
// field is data: nothing here makes or reads markup; the transcript that shows a record alone
// decides how its texts reach a page. Any thread.
#pragma once

#include <QMetaType>
#include <QString>

// One text message. Font fields hold CSS words for display ("bold"/"normal", "italic"/"normal",
// "underline"/"none") and "1"/"0" when sending. All fields are empty in a new record.
struct ChatContentInfo {
  QString title;    // sender name and time
  QString content;  // the text with emoticon tokens
  QString fontWeight;
  QString fontStyle;
  QString textDecoration;
  QString color;  // "#rrggbb"
  QString fontFamily;
  QString fontSize;  // points, decimal
  QString chatPersonPic;
  QString nickname;
  QString vipLevel;
  QString nmanagelel;
  QString gender;
  QString noblelel;
  QString vyid;
  QString avater;
};

struct ChatPicInfo {
  QString title;
  QString picturePath;
};

struct ChatVoiceInfo {
  QString title;
  QString duration;  // whole seconds, decimal
  QString voicePath;
};

Q_DECLARE_METATYPE(ChatContentInfo)
Q_DECLARE_METATYPE(ChatPicInfo)
Q_DECLARE_METATYPE(ChatVoiceInfo)

namespace chat_content {

// Registers the three records by name for queued signals (idempotent).
void registerTypes();

struct Split {
  QString header;  // the leading JSON object, braces included; empty when there is none
  QString text;    // everything after it
};

// Cuts a message content after its leading JSON object: the brace that closes the object
// opened at the first character, braces inside its strings not counting, so a "}" in a
// nickname stays in the header. Content that does not start with "{", or whose object never
// closes, is all text.
Split splitHeader(const QString& content);

// The display record of a header and its text: family "微软雅黑", colour "#000000", size 14
// and no bold, italic or underline unless a header that parses as a JSON object says
// otherwise ("f", "c", "s" as decimal text, "b" as three "1"/"0" flags; a missing or
// non-string key reads as empty text, and a size outside 1 to 25 shows as 14); the sender keys
// are copied as they stand. Values are not judged here: the transcript checks each one's form.
ChatContentInfo displayRecord(const QString& header, const QString& text, const QString& title);

// The title line above a message: two blanks, the name, two blanks, the time text.
QString titleLine(const QString& name, const QString& time);

}  // namespace chat_content
