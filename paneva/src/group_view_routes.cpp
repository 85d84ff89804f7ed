/*
 * Looks up the chat views of a received message by group id and calls them directly, one after
 * another. The table has no lock: entering, leaving and delivering must all happen on this
 * object's thread. It holds plain pointers and owns none of them, so a view has to leave before it
 * is gone, with the same group id it entered with.
 */
#include "group_view_routes.h"

#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "dorvant/thread_check.h"
#include "paneva/group_chat_view.h"

GroupViewRoutes* GroupViewRoutes::instance() {
  // A local static is set up once even if threads race for it. The object is never deleted here,
  // so a view can still leave late in the program's end.
  static GroupViewRoutes* routes = new GroupViewRoutes();
  return routes;
}

GroupViewRoutes::GroupViewRoutes() : QObject(nullptr) {
  GroupChatSigSenderForUI* hub = GroupChatSigSenderForUI::instance();
  using R = GroupViewRoutes;
  connect(hub, &GroupChatSigSenderForUI::sig_onNotifyRecvGroupTextMessage, this, &R::slot_onNotifyGroupText);
  connect(hub, &GroupChatSigSenderForUI::sig_onNotifyRecvGroupPictureMessage, this, &R::slot_onNotifyGroupPicture);
  connect(hub, &GroupChatSigSenderForUI::sig_onNotifyRecvGroupVoiceMessage, this, &R::slot_onNotifyGroupVoice);
}

void GroupViewRoutes::enter(GroupChatView* view) {
  VY_ASSERT_THREAD(thread());
  // A multi-hash insert keeps earlier entries, so two views of one group both get its messages.
  views_.insert(view->groupId(), view);
}

void GroupViewRoutes::leave(GroupChatView* view) {
  VY_ASSERT_THREAD(thread());
  // Removes by id and pointer, so other views of the same group stay. It reads groupId(), so the
  // view must still be usable.
  views_.remove(view->groupId(), view);
}

// Each delivery walks a copy of the group's views and skips one an earlier call destroyed.
void GroupViewRoutes::slot_onNotifyGroupText(GroupTextMessageNotify notify) {
  VY_ASSERT_THREAD(thread());
  // If the copy holds A and B, and A's handler destroys B, B has left views_ by its turn and is
  // passed over.
  for (GroupChatView* view : views_.values(notify.groupId))
    if (views_.contains(notify.groupId, view)) view->slot_onNotifyGroupMessage(notify);
}

void GroupViewRoutes::slot_onNotifyGroupPicture(GroupPictureMessageNotify notify) {
  VY_ASSERT_THREAD(thread());
  for (GroupChatView* view : views_.values(notify.groupId))
    if (views_.contains(notify.groupId, view)) view->slot_onNotifyGroupPicture(notify);
}

void GroupViewRoutes::slot_onNotifyGroupVoice(GroupVoiceMessageNotify notify) {
  VY_ASSERT_THREAD(thread());
  for (GroupChatView* view : views_.values(notify.groupId))
    if (views_.contains(notify.groupId, view)) view->slot_onNotifyGroupAudio(notify);
}
