// The media engine's three device lists as the room agent asks for them: with names NULL the
// number of devices, else the number of names written into names (nameSize bytes each).
#pragma once

struct MediaDeviceLists {
  int (*capture)(char** names, int maxCount, int nameSize);
  int (*playback)(char** names, int maxCount, int nameSize);
  int (*cameras)(char** names, int maxCount, int nameSize);
};

// The media engine's own lists.
const MediaDeviceLists& engineDeviceLists();
