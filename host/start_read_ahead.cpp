#include "font_config_ahead.h"

#include <fontconfig/fontconfig.h>

// FcInit loads the configuration that fontconfig's later calls, Qt's among them, share.
FontConfigAhead::FontConfigAhead() : reader_([] { FcInit(); }) {}

FontConfigAhead::~FontConfigAhead() { reader_.join(); }
