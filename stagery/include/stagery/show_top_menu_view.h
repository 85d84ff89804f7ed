// The room window's favourite entry: adds the current channel to the signed-in user's favourite
// channels, removes it, and tells whether a channel is one. A channel whose decimal id has nine
// digits or more is not added (the service's favourites hold shorter ids); removing and asking
// work for every id. Lives on the window's thread; made before the agents exist, it does nothing
// and no channel is a favourite.
#pragma once

#include "stagery/stagery_export.h"

#include <QObject>

class RoomAgent;
class RoomManagerAgent;

class STAGERY_EXPORT ShowTopMenuView : public QObject {
  Q_OBJECT
 public:
  ShowTopMenuView();

  void addCollectCurChannel();
  void removeCollectCurChannel();
  bool isCollectChannel(quint64 channelId);

 private:
  RoomManagerAgent* managers_ = nullptr;
  RoomAgent* rooms_ = nullptr;
};
