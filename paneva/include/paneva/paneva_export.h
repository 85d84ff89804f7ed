/*
 * Marks classes for export when building the library, import otherwise.
 */
#pragma once

#include <QtGlobal>

#if defined(PANEVA_LIBRARY)
#define PANEVA_EXPORT Q_DECL_EXPORT
#else
#define PANEVA_EXPORT Q_DECL_IMPORT
#endif
