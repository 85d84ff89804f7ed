// The icon font's TrueType file, compiled in (generated at build time by make_icon_font.py).
#pragma once

extern const unsigned char kIconFontData[];
extern const unsigned long kIconFontSize;
