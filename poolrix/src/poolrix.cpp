/*
 * Defaulted construction and destruction, plus an assignment that copies nothing.
 */
#include "poolrix/poolrix.h"

Poolrix::Poolrix() = default;

Poolrix::~Poolrix() = default;

Poolrix& Poolrix::operator=(const Poolrix&) { return *this; }
