// The client's screenshots draw with its one face, as its start does.
#include "kitvel/chinese_fonts.h"
#include "screenshot_main.h"

static const screenshots::Preparation clientsFace(kitvel::drawUnnamedTextInTheFormsFace);
