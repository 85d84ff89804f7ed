// Sending a red packet into the room: the total, the number of shares and the wish. The wish is
// cut to the 255 bytes of UTF-8 the request holds, at a character boundary. UI thread.
#pragma once

#include "dorvant/records/room_requests.h"

#include <QDialog>

class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

class RedPacketDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMostWishBytes = 255;

  explicit RedPacketDialog(QWidget* parent = nullptr);

  // The packet as filled in; the window adds the sender and the room.
  SendRedPackInfo packet() const;

 private:
  QDoubleSpinBox* money_;
  QSpinBox* shares_;
  QLineEdit* wish_;
};
