// Room answers and pushes reach the views inside a QVariant; a view reads one only when the
// variant holds exactly the record registered under that name.
#pragma once

#include <QVariant>

template <typename Record>
bool holds(const QVariant& value) {
  return value.userType() == qMetaTypeId<Record>();
}
