// The rich text of the group notices and of the dissolve and quit questions: a sequence of
// runs, each a span of 12-pixel "Microsoft YaHei" text in one colour. Fixed words come from
// formats whose %1 is the span's opening tag and %2 its closing tag; a value (a group name, a
// reason, an inviter) is escaped whole first, so whatever a peer chose as a name stays text.
// UI thread.
#pragma once

#include "fronvel/fronvel_export.h"

#include <QString>

namespace group_notice {

inline const QString kNameColour = QStringLiteral("#3daef2");
inline const QString kTextColour = QStringLiteral("#000000");
inline const QString kFailureColour = QStringLiteral("#ee0000");

// The opening tag of a run in this colour.
FRONVEL_EXPORT QString openTag(const QString& colour);
// A run of fixed words: format's %1 becomes the opening tag, %2 the closing one.
FRONVEL_EXPORT QString run(const QString& colour, const QString& format);
// A run holding the value as text.
FRONVEL_EXPORT QString valueRun(const QString& colour, const QString& value);

}  // namespace group_notice
