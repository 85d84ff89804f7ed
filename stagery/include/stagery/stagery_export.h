/*
 * Exports the marked classes where STAGERY_LIBRARY is defined, and imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(STAGERY_LIBRARY)
#define STAGERY_EXPORT Q_DECL_EXPORT
#else
#define STAGERY_EXPORT Q_DECL_IMPORT
#endif
