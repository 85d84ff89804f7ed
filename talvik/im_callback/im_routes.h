// Routes of the IM dispatcher, one function per family of commands.
#pragma once

#include <vector>

#include "im_callback/im_packet.h"

namespace talvik {

// Sign-in, sign-out, keep-alive and kick; friends, branches, online states and user profiles.
ImRouteSet FriendRoutes();
// Group invitations and the message transfer server's sign-in and sign-out answers.
ImRouteSet SessionRoutes();
// Chat groups: the group list, members, managers, options, cards and join verification.
ImRouteSet GroupRoutes();
// Messages, the group push, interest groups and history.
ImRouteSet MessageRoutes();

// Every family the dispatcher serves. A command appears at most once per mode across them.
std::vector<ImRouteSet> ImRouteFamilies();

}  // namespace talvik
