/*
 * Relays the camera, microphone and speaker lists between the room agent and its listeners. A
 * request emits a signal on the agent; the answer comes later into a slot, which keeps the list
 * and then emits it. The DClist and DCList getters copy out the list last kept, so they give an
 * empty one until an answer has come.
 */
#include "stagery/system_config_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"

namespace {

RoomAgent* rooms() { return VyClient::instance()->getRoomAgent(); }

}  // namespace

SystemConfigView* SystemConfigView::instance() {
  // Made on first use without a parent, and nothing here deletes it. It lives on the thread of
  // that first caller, which is the thread the slots then assert.
  static SystemConfigView* view = new SystemConfigView(nullptr);
  return view;
}

SystemConfigView::SystemConfigView(QObject* parent) : QObject(parent) {
  RoomAgent* room = rooms();
  if (!room) return;
  connect(room, &RoomAgent::sig_setVideoDeviceStringList, this, &SystemConfigView::slot_setVideoDeviceStringList);
  connect(room, &RoomAgent::sig_setAudioDeviceStringList, this, &SystemConfigView::slot_setAudioDeviceStringList);
  connect(room, &RoomAgent::sig_setAudioSpeakerDeviceStringList, this,
          &SystemConfigView::slot_setAudioSpeakerDeviceStringList);
}

void SystemConfigView::getVideoDeviceList() {
  if (RoomAgent* room = rooms()) emit room->sig_getVideoDeviceStringList();
}

void SystemConfigView::getAudioDeviceList() {
  if (RoomAgent* room = rooms()) emit room->sig_getAudioDeviceStringList();
}

void SystemConfigView::getSpeakDeviceList() {
  if (RoomAgent* room = rooms()) emit room->sig_getAudioSpeakerDevicStringList();
}

void SystemConfigView::getVideoDClist(QStringList& list) { list = cameras_; }
void SystemConfigView::getAudioDClist(QStringList& list) { list = microphones_; }
void SystemConfigView::getAudioSpeakerDCList(QStringList& list) { list = speakers_; }

void SystemConfigView::slot_setVideoDeviceStringList(QStringList VideoDClist) {
  VY_ASSERT_THREAD(thread());
  // Kept before the signal goes out, so a directly connected listener that calls getVideoDClist
  // already reads the new list.
  cameras_ = VideoDClist;
  emit sig_getVideoDClist(cameras_);
}

void SystemConfigView::slot_setAudioDeviceStringList(QStringList AudioDClist) {
  VY_ASSERT_THREAD(thread());
  microphones_ = AudioDClist;
  emit sig_getAudioDClist(microphones_);
}

void SystemConfigView::slot_setAudioSpeakerDeviceStringList(QStringList AudioDClist) {
  VY_ASSERT_THREAD(thread());
  speakers_ = AudioDClist;
  emit sig_getAudioSpeakerDCList(speakers_);
}
