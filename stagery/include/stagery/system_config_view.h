// The device settings' lists: the names of the cameras, microphones and speakers, asked of the
// room agent (which reads them from the media engine) and kept as they came. Process-wide, made
// by the first instance() call on the window's thread and never deleted. A list is stored before
// its signal, so a listener reads the new list through the getter. Device names come from the
// system and are shown as plain text. Made before the agents exist, it asks and hears nothing.
#pragma once

#include "stagery/stagery_export.h"

#include <QObject>
#include <QStringList>

class STAGERY_EXPORT SystemConfigView : public QObject {
  Q_OBJECT
 public:
  static SystemConfigView* instance();

  void getVideoDeviceList();
  void getAudioDeviceList();
  void getSpeakDeviceList();
  void getVideoDClist(QStringList& list);
  void getAudioDClist(QStringList& list);
  void getAudioSpeakerDCList(QStringList& list);

 signals:
  void sig_getVideoDClist(QStringList list);
  void sig_getAudioDClist(QStringList list);
  void sig_getAudioSpeakerDCList(QStringList list);

 private slots:
  void slot_setVideoDeviceStringList(QStringList VideoDClist);
  void slot_setAudioDeviceStringList(QStringList AudioDClist);
  void slot_setAudioSpeakerDeviceStringList(QStringList AudioDClist);

 private:
  explicit SystemConfigView(QObject* parent = nullptr);

  QStringList cameras_;
  QStringList microphones_;
  QStringList speakers_;
};
