// The online states a user chooses (0 to 4) and the offline state the tray shows (5). They
// travel as plain integers between the windows, the view objects and the service.
#pragma once

#include "dorvant/records/im_records.h"

#include <QMetaType>
#include <QString>

// The state the tray shows while signed out; no user chooses it.
constexpr int kOfflineState = 5;

Q_DECLARE_METATYPE(OnlineState)

namespace onlinestate {

// The label of a state a user can choose; empty for the others.
QString label(int state);
// The file name of a choosable state's icon; empty for the others.
QString iconName(int state);
bool isChoosable(int state);

}  // namespace onlinestate
