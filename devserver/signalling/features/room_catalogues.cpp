#include "signalling/features/room_catalogues.h"

namespace devserver {
namespace {

struct RoomCatalogues {
  std::string cars = DemoCarCatalogue();
  std::string red_packet_rules = DemoRedPacketRules();
};

}  // namespace

std::string DemoCarCatalogue() {
  return R"({"carconfig":[)"
         R"({"id":1,"carname":"Scooter","brandimg":"car/brand/scooter_brand.png","carimg":"car/scooter.png",)"
         R"("description":"A scooter for the street","vymoney":"100","vyticket":"1000","type":1},)"
         R"({"id":2,"carname":"Limousine","brandimg":"car/brand/limousine_brand.png","carimg":"car/limousine.png",)"
         R"("description":"A limousine for the stage","vymoney":"5000","vyticket":"50000","type":2}]})";
}

std::string DemoRedPacketRules() {
  return R"({"rules":[)"
         R"({"fallcount":3,"id":1,"name":"lucky","pcvalidity":1,"imvalidity":0,"mobilevalidity":1,"moneymax":200.5,)"
         R"("moneymin":1,"noticemoney":100,"numbermax":"20","numbermin":1,"permoneymax":50,"type":1,)"
         R"("wishes":"Good luck!"},)"
         R"({"fallcount":1,"id":2,"name":"even","pcvalidity":1,"imvalidity":1,"mobilevalidity":1,"moneymax":1000,)"
         R"("moneymin":10,"noticemoney":500,"numbermax":100,"numbermin":2,"permoneymax":100,"type":2,)"
         R"("wishes":"For everyone"}]})";
}

void SetCarCatalogue(UserDirectory& directory, const std::string& document) {
  directory.With([&](DirectoryData& data) { data.Extension<RoomCatalogues>().cars = document; });
}

void SetRedPacketRules(UserDirectory& directory, const std::string& document) {
  directory.With([&](DirectoryData& data) { data.Extension<RoomCatalogues>().red_packet_rules = document; });
}

const std::string& CarCatalogue(DirectoryData& data) { return data.Extension<RoomCatalogues>().cars; }

const std::string& RedPacketRules(DirectoryData& data) { return data.Extension<RoomCatalogues>().red_packet_rules; }

}  // namespace devserver
