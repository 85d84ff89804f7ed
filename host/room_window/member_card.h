// A user's card in the room: nickname, user number, levels and role, signature, gender, age,
// home and the other profile fields the card holds, each as plain text whatever it says, with the
// head picture when one arrives. One window, a pop-up of the room's (room_popup.h), shows one user
// at a time; showing another replaces it. UI thread.
#pragma once

#include "room_popup.h"
#include "service_records/user_info_datas_def.h"

class QFormLayout;
class QLabel;

class MemberCard : public RoomPopup {
  Q_OBJECT
 public:
  explicit MemberCard(QWidget* parent = nullptr);

  quint64 userId() const { return userId_; }
  // Fills the card from the record, every field as plain text; empty fields are left out.
  void showUser(const SHOW_USER_INFO& user);
  // The user's head picture, when it is this card's user's.
  void showHead(const QPixmap& picture, quint64 userId);
  // The field shown under the caption, or empty.
  QString field(const QString& caption) const;

 private:
  void addField(const QString& caption, const QString& value);

  quint64 userId_ = 0;
  QLabel* head_;
  QLabel* name_;
  QFormLayout* fields_;
};
