// The system's mixer, chosen once a process as the media engine chooses its devices.
#include "alsa_mixer.h"
#include "element_mixer.h"
#include "virtual_mixer.h"

#include <cstdlib>
#include <cstring>

MixerApi* systemMixerApi() {
  static MixerApi* const api = [] {
    const char* choice = std::getenv("VY_MEDIA_DEVICES");
    ElementMixerBackend* backend = nullptr;
    if (choice != nullptr && std::strcmp(choice, "virtual") == 0)
      backend = &VirtualMixer::instance();
    else
      backend = new AlsaMixer;
    return new ElementMixerApi(backend);
  }();
  return api;
}
