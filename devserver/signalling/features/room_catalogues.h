// The service's room configuration documents on the stand-in: the car catalogue (answering
// GetCarConfig) and the rules for sending red packets (answering GetRulesConfig), JSON texts a
// test can replace, hostile ones included. The demo catalogue's pictures are paths on the HTTP
// stand-in's image host (DemoCarPictures), which vy-http-standin serves.
//
// Threads: any thread but a server's own, outside the directory's lock.
#pragma once

#include <string>
#include <vector>

#include "signalling/user_directory.h"

namespace devserver {

// {"carconfig":[{"id","carname","brandimg","carimg","description","vymoney","vyticket","type"}]}
std::string DemoCarCatalogue();
// The "carimg" and "brandimg" paths of the demo catalogue, under the image host's "/image/".
inline std::vector<std::string> DemoCarPictures() {
  return {"car/scooter.png", "car/brand/scooter_brand.png", "car/limousine.png", "car/brand/limousine_brand.png"};
}
// {"rules":[{"fallcount","id","name","pcvalidity","imvalidity","mobilevalidity","moneymax",
// "moneymin","noticemoney","numbermax","numbermin","permoneymax","type","wishes"}]}
std::string DemoRedPacketRules();

// The documents answered from now on, bytes as given.
void SetCarCatalogue(UserDirectory& directory, const std::string& document);
void SetRedPacketRules(UserDirectory& directory, const std::string& document);

// What the commands answer with (under the directory's lock).
const std::string& CarCatalogue(DirectoryData& data);
const std::string& RedPacketRules(DirectoryData& data);

}  // namespace devserver
