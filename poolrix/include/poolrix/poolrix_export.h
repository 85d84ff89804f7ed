/*
 * Marks classes for export when building the library, otherwise for import.
 */
#pragma once

#include <QtGlobal>

#if defined(POOLRIX_LIBRARY)
#define POOLRIX_EXPORT Q_DECL_EXPORT
#else
#define POOLRIX_EXPORT Q_DECL_IMPORT
#endif
