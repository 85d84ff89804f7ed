/*
 * Exports marked classes while the library itself is built, imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(FRONVEL_LIBRARY)
#define FRONVEL_EXPORT Q_DECL_EXPORT
#else
#define FRONVEL_EXPORT Q_DECL_IMPORT
#endif
