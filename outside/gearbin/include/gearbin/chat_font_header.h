// The font header a chat text starts with ({"f": family, "c": colour, "s": size, "b": bold,
// italic and underline flags as "1"/"0"}, every value a JSON string), read into values a page
// may use, and a room chat text rendered with it. The header and the message are the sender's
// own: a family or colour reaches a style attribute only in the forms checked here, and the
// message only escaped, so no sender can put markup, script or style into another user's
// pane. Emoticon names ("[smile]") stay text for the pane to replace. Any thread.
#pragma once

#include <QString>

namespace chat_font {

struct Font {
  QString family;  // checked by safeFamily
  QString colour;  // checked by safeColour
  int size = 12;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

// "#rgb", "#rrggbb" or a colour name of letters a to z; anything else is empty.
QString safeColour(const QString& colour);
// Letters (any script, CJK included), digits, blanks and hyphens; anything else is empty.
QString safeFamily(const QString& family);

// A room chat text cut in two: the header runs from the text's first "{" to its first "}", the
// message is everything after that "}" (the whole text when there is none).
struct RoomText {
  QString header;
  QString message;
};
RoomText splitRoomText(const QString& text);

// The string value of `key` in a header that is a valid JSON object; empty otherwise (a missing
// key, or one holding another JSON type). Unchecked: the sender's own text.
QString headerText(const QString& header, const char* key);

// Reads a header. When it is valid JSON, "f", "c", "s" and "b" are taken as strings (a missing
// key or one holding another JSON type reads as empty); a size that is not a decimal number
// from 1 to 25 is `defaultSize`; flag i is on when character i of "b" is the digit 1. A header
// that is not valid JSON gives an empty family and colour, `defaultSize` and no flags.
Font readHeader(const QString& header, int defaultSize = 12);

// A room chat text for the public and private panes, cut by splitRoomText. Gives, with the
// header's font:
//   <span style="font-family:'F'; font-size:Npt; color:C;"><em><strong><u>message</u></strong></em></span
//   ></i></p></div>
// where the three style tags appear only for their flags and the message is HTML-escaped.
QString renderRoomText(const QString& text);

}  // namespace chat_font
