// Marks the classes and functions the agent library shows to the view libraries; everything
// else in the library is hidden.
#pragma once

#define DORVANT_EXPORT __attribute__((visibility("default")))
