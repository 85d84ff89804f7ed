/*
 * Keeps two process-wide lists, one of command installers and one of session-end handlers, each
 * entry paired with the kind of server it is for. Constructing a registration object appends an
 * entry, and the two free functions call the entries of one kind in the order they were added.
 */
#include "signalling/feature_registry.h"

#include <utility>
#include <vector>

namespace devserver {
namespace {

// Built on first use: registrations run during static initialisation, in no fixed file order.
std::vector<std::pair<Server, FeatureInstaller>>& Registered() {
  static std::vector<std::pair<Server, FeatureInstaller>> features;
  return features;
}

std::vector<std::pair<Server, SessionEndHandler>>& SessionEnds() {
  static std::vector<std::pair<Server, SessionEndHandler>> handlers;
  return handlers;
}

}  // namespace

// The object itself holds nothing: the entry stays in the list after it is gone.
FeatureRegistration::FeatureRegistration(Server server, FeatureInstaller install) {
  Registered().emplace_back(server, install);
}

void InstallFeatures(Server server, CommandTable& table) {
  for (const auto& [kind, install] : Registered()) {
    if (kind == server) install(table);
  }
}

SessionEndRegistration::SessionEndRegistration(Server server, SessionEndHandler handler) {
  SessionEnds().emplace_back(server, handler);
}

void EndSessionFeatures(Server server, UserDirectory& directory, uint64_t user_id) {
  for (const auto& [kind, handler] : SessionEnds()) {
    if (kind == server) handler(directory, user_id);
  }
}

}  // namespace devserver
