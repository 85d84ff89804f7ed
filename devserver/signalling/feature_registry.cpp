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

}  // namespace

FeatureRegistration::FeatureRegistration(Server server, FeatureInstaller install) {
  Registered().emplace_back(server, install);
}

void InstallFeatures(Server server, CommandTable& table) {
  for (const auto& [kind, install] : Registered()) {
    if (kind == server) install(table);
  }
}

}  // namespace devserver
