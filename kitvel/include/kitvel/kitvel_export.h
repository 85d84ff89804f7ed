// Classes of the common widget library are exported whole, so that windows of other
// libraries can derive from them.
#pragma once

#include <QtGlobal>

#if defined(KITVEL_LIBRARY)
#define KITVEL_EXPORT Q_DECL_EXPORT
#else
#define KITVEL_EXPORT Q_DECL_IMPORT
#endif
