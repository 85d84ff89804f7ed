// The client's way into the in-process hub.
#pragma once

#include <memory>

#include "link.h"

namespace wiremod {

// A connection to the installed hub, or nullptr when none is installed.
std::shared_ptr<Link> AttachToInstalledHub(LinkSink* sink);

}  // namespace wiremod
