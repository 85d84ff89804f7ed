// "hangtag.json", the activity badge's layout, read as data. Everything read lies under
// "hangtag"; a missing or mistyped value takes its default.
//   integer: a JSON number or a string holding one, truncated toward zero and held to the 32-bit
//            range (1e20 gives 2147483647); true gives 1; anything else 0.
//   text:    a string as it stands, a number as its shortest decimal text, true/false as
//            "true"/"false"; anything else empty.
//   flag:    set by true, a number other than 0, a non-empty string, an object or an array.
// Barriers without a name are skipped; a later barrier of the same name replaces an earlier one.
#pragma once

#include "stagery/hang_tag_records.h"

#include <QByteArray>

namespace hang_tag_layout {

// Text that is not JSON, or not an object, reads as an empty object: every member its default.
ChnlActivityPositionInfo read(const QByteArray& file);

}  // namespace hang_tag_layout
