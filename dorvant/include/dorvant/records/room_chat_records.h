// The room chat's request and answer records: public messages to the room's message group in
// their two forms, and the answer of the show form.
#pragma once

#include "dorvant/records/room_requests.h"

#include <QMetaType>
#include <QString>

// A public message in the chat form: no answer is reported for it.
struct SendGroupMsgRequest {
  quint64 senderId = 0;
  quint64 groupId = 0;
  GroupType groupType = CompereGroup;
  int length = 0;  // bytes of the text's UTF-8 to send; more than the text holds sends the text
  QString text;
};

// A public message in the show form: the second text goes out first, then the first.
struct Vy_SendShowGroupMessage {
  quint64 senderId = 0;
  quint64 groupNumber = 0;
  QString firstText;
  QString secondText;
};

struct Vy_Response_SendShowGroupMessage {
  quint64 senderId = 0;
  quint64 groupNumber = 0;
  QString firstText;
  QString secondText;
  int code = 0;
  QString text;  // "success" for code 0, else the server's text
};

Q_DECLARE_METATYPE(SendGroupMsgRequest)
Q_DECLARE_METATYPE(Vy_SendShowGroupMessage)
Q_DECLARE_METATYPE(Vy_Response_SendShowGroupMessage)
