/*
 * Keeps two JSON texts in the directory, one for cars and one for red packet rules. They start as
 * the demo texts, the setters replace them whole without parsing, and the two readers hand out
 * what is stored at that moment.
 */
#include "signalling/features/room_catalogues.h"

namespace devserver {
namespace {

// Kept as an extension of the directory's data, so each directory has its own texts.
struct RoomCatalogues {
  std::string cars = DemoCarCatalogue();
  std::string red_packet_rules = DemoRedPacketRules();
};

}  // namespace

std::string DemoCarCatalogue() {
  return R"({"carconfig":[)"
         R"({"id":1,"carname":"踏板车","brandimg":"car/brand/scooter_brand.png","carimg":"car/scooter.png",)"
         R"("description":"街头代步的踏板车","vymoney":"100","vyticket":"1000","type":1},)"
         R"({"id":2,"carname":"加长轿车","brandimg":"car/brand/limousine_brand.png","carimg":"car/limousine.png",)"
         R"("description":"登场用的加长轿车","vymoney":"5000","vyticket":"50000","type":2}]})";
}

// The first rule gives "numbermax" as a string and the second as a number, so readers meet both
// forms.
std::string DemoRedPacketRules() {
  return R"({"rules":[)"
         R"({"fallcount":3,"id":1,"name":"lucky","pcvalidity":1,"imvalidity":0,"mobilevalidity":1,"moneymax":200.5,)"
         R"("moneymin":1,"noticemoney":100,"numbermax":"20","numbermin":1,"permoneymax":50,"type":1,)"
         R"("wishes":"好运连连！"},)"
         R"({"fallcount":1,"id":2,"name":"even","pcvalidity":1,"imvalidity":1,"mobilevalidity":1,"moneymax":1000,)"
         R"("moneymin":10,"noticemoney":500,"numbermax":100,"numbermin":2,"permoneymax":100,"type":2,)"
         R"("wishes":"人人有份"}]})";
}

void SetCarCatalogue(UserDirectory& directory, const std::string& document) {
  directory.With([&](DirectoryData& data) { data.Extension<RoomCatalogues>().cars = document; });
}

void SetRedPacketRules(UserDirectory& directory, const std::string& document) {
  directory.With([&](DirectoryData& data) { data.Extension<RoomCatalogues>().red_packet_rules = document; });
}

// Returns a reference to the stored text, which a later SetCarCatalogue changes: copy it before
// leaving the lock.
const std::string& CarCatalogue(DirectoryData& data) { return data.Extension<RoomCatalogues>().cars; }

const std::string& RedPacketRules(DirectoryData& data) { return data.Extension<RoomCatalogues>().red_packet_rules; }

}  // namespace devserver
