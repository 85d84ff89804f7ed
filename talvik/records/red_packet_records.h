// The red-packet service's users, packets and fortunes as records, which its events and its
// answers hold. Texts are cut to their field; money is copied bit for bit.
#pragma once

#include "korvo/notify_records.h"
#include "redpack.pb.h"

namespace talvik {

void FillPackUser(const rpsProtocol::PackUser& message, PackUser_t& record);
void FillPackInfo(const rpsProtocol::PackInfo& message, PackInfo_t& record);
void FillFortuneInfo(const rpsProtocol::FortuneInfo& message, FortuneInfo_t& record);

}  // namespace talvik
