// The room window's title bar: the channel's name and number and the anchor's name, as plain
// text whatever they hold, with the share and favourite buttons. It shows; the window decides.
// UI thread.
#pragma once

#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;

class RoomTitle : public QWidget {
  Q_OBJECT
 public:
  explicit RoomTitle(QWidget* parent = nullptr);

  // The channel's name and the number it is shown by (roomNumber in gearbin/common_fun.h).
  void setChannel(const QString& name, const QString& number);
  void setAnchor(const QString& name);
  // The anchor's level tip, on his name; empty for none.
  void setAnchorTip(const QString& tip);
  // The user's own level beside the buttons, its tip on it.
  void setOwnLevel(int level, const QString& tip);
  // The favourite button's state, without a signal.
  void setFavourite(bool favourite);
  bool isFavourite() const;
  // A menu button ("菜单") after the other buttons.
  void addMenu(QMenu* menu);

 signals:
  void sig_shareClicked();
  // The user pressed the favourite button: true to add the channel.
  void sig_favouriteClicked(bool add);

 private:
  QLabel* name_;
  QLabel* shortId_;
  QLabel* anchor_;
  QLabel* ownLevel_;
  QPushButton* favourite_;
};
