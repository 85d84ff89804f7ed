// The white, rounded look both pop-up menus share. UI thread.
#pragma once

#include <QString>

namespace kitvel {

// The menu's style sheet with the given right-arrow pictures for normal and hovered items.
QString menuStyleSheet(const QString& arrow, const QString& hoveredArrow);

}  // namespace kitvel
