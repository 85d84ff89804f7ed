// The library's threads check their slots with the check the view libraries use too.
#pragma once

#include "dorvant/thread_check.h"
