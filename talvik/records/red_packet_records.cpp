/*
 * Turns decoded red-packet messages into flat records. A packet embeds its sender and a fortune
 * its receiver, so both fillers hand that nested user to FillPackUser and then add their own
 * fields; a change there reaches both.
 */
#include "records/red_packet_records.h"

#include "common/record_text.h"

namespace talvik {

void FillPackUser(const rpsProtocol::PackUser& message, PackUser_t& record) {
  record.user_id = message.user_id();
  record.user_vy = message.user_vy();
  CopyText(record.nickname, message.nickname());
  CopyText(record.avatar_id, message.avatar_id());
  record.gender = message.gender();
  record.cute_vy = message.cute_vy();
  record.noble_level = message.noble_level();
  record.vip_level = message.vip_level();
  record.amusement_level = message.amusement_level();
}

void FillPackInfo(const rpsProtocol::PackInfo& message, PackInfo_t& record) {
  // An unset sender reads as protobuf's default instance, giving zeros and empty texts instead of
  // a failure.
  FillPackUser(message.sender(), record.sender);
  CopyText(record.pack_id, message.pack_id());
  record.send_time = message.send_time();
  CopyText(record.wishing, message.wishing());
  record.status = message.status();
}

void FillFortuneInfo(const rpsProtocol::FortuneInfo& message, FortuneInfo_t& record) {
  FillPackUser(message.receiver(), record.receiver);
  record.receive_time = message.receive_time();
  record.money = message.money();
  record.best_flag = message.best_flag() ? 1 : 0;
}

}  // namespace talvik
