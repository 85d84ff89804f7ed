/*
 * Gathers the four families' route sets into one list, built anew on each call.
 */
#include "im_callback/im_routes.h"

namespace talvik {

std::vector<ImRouteSet> ImRouteFamilies() { return {FriendRoutes(), SessionRoutes(), GroupRoutes(), MessageRoutes()}; }

}  // namespace talvik
