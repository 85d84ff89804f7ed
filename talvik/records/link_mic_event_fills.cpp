// Records of the link-mic events: every field of each event, in the record's own order.

#include "common/record_text.h"
#include "records/room_event_fills.h"

namespace talvik {

// Two direct assignments with no text and no list, so there is nothing to cut or allocate and no
// result to report.
void FillStartLive(const roomserver::mp_start_live_notify& message, StartLiveNotify& record) {
  record.anchorId = message._anchorid();
  record.channelId = message._channelid();
}

void FillStopLive(const roomserver::mp_stop_live_notify& message, StopLiveNotify& record) {
  record.anchorId = message._anchorid();
  record.channelId = message._channelid();
}

// The ids are assigned as they are, while the two texts are copied into the record itself and so
// do not depend on the message staying alive afterwards.
void FillLinkUser(const roomserver::mp_link_user_notify& message, LinkUserNotify& record) {
  record.anchorId = message._anchorid();
  record.userId = message._userid();
  record.user_vyid = message._user_vyid();
  CopyText(record.user_calias, message._user_calias());
  CopyText(record.user_header_id, message._user_header_id());
  record.channelId = message._channelid();
}

// Carries the same six fields as FillLinkUser, but this record puts the user before the anchor.
void FillLinkAnchor(const roomserver::mp_link_anchor_notify& message, LinkAnchorNotify& record) {
  record.userId = message._userid();
  record.user_vyid = message._user_vyid();
  CopyText(record.user_calias, message._user_calias());
  CopyText(record.user_header_id, message._user_header_id());
  record.anchorId = message._anchorid();
  record.channelId = message._channelid();
}

// The result is copied without being examined: the link fields are filled in the same way whatever
// its value, so a reader of the record has to look at result first.
void FillLinkResult(const roomserver::mp_link_result_notify& message, LinkResultNotify& record) {
  record.result = message._result();
  record.operaterId = message._operaterid();
  record.anchorId = message._anchorid();
  record.linkId = message._linkid();
  record.link_vyid = message._link_vyid();
  CopyText(record.link_calias, message._link_calias());
  CopyText(record.link_header_id, message._link_header_id());
  record.channelId = message._channelid();
}

// Three separate ids are kept here, cancelUserId beside anchorId and linkId; the code does not
// compare them, so two of them may be equal.
void FillCancelLink(const roomserver::mp_cancel_link_notify& message, CancelLinkNotify& record) {
  record.cancelUserId = message._canceluserid();
  record.anchorId = message._anchorid();
  record.linkId = message._linkid();
  record.channelId = message._channelid();
}

}  // namespace talvik
