// The main panel's middle and bottom. MainBody: four tab buttons (ArrowPushButton: a coloured
// block with a centred picture and, under the selected one, a small arrow, in the skin's colours)
// over the channel, friend, group and application pages; it opens on the channel page.
// MainBottom: the main menu button, the settings button (the settings window's hot keys go on to
// the shared hub) and the search button (the service's friend search). UI thread.
#pragma once

#include "dorvant/records/skin_data.h"
#include "fronvel/fronvel_export.h"

#include <QColor>
#include <QPointer>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

class MainAppWidget;
class MainChannelWidget;
class MainFriendWidget;
class MainGroupWidget;
class QStackedWidget;
#include "glimra/system_setting_widget.h"
class VyLinkButton;
class VyMenu;

class FRONVEL_EXPORT ArrowPushButton : public QPushButton {
  Q_OBJECT
 public:
  explicit ArrowPushButton(QWidget* parent = nullptr);

  void setIconPath(const QString& path);
  void selectState();
  void resetState();
  void applySkin(const SkinData& skin);
  bool isSelected() const { return selected_; }
  QColor currentColour() const { return current_; }

 public slots:
  void slot_skinChanged(QVariant variant);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor selectedColour_{QStringLiteral("#8C3C63")};
  QColor hoverColour_{QStringLiteral("#E8D2DD")};
  QColor normalColour_{QStringLiteral("#B16B90")};
  QColor current_ = normalColour_;
  bool selected_ = false;
  QString picture_ = QStringLiteral(":/icon_home_press.png");
};

class FRONVEL_EXPORT MainBody : public QWidget {
  Q_OBJECT
 public:
  explicit MainBody(QWidget* parent = nullptr);

  QStackedWidget* stack() const { return stack_; }
  MainChannelWidget* channelPage() const { return channelPage_; }
  MainFriendWidget* friendPage() const { return friendPage_; }
  MainGroupWidget* groupPage() const { return groupPage_; }
  // Shows the page that holds the widget as a click on its tab would; nothing for another widget.
  void bringToFront(QWidget* widget);

 public slots:
  void on_channelButton_clicked();
  void on_friendButton_clicked();
  void on_groupButton_clicked();
  void on_appButton_clicked();

 private:
  void select(QWidget* page, ArrowPushButton* button);

  ArrowPushButton* buttons_[4];
  QStackedWidget* stack_;
  MainChannelWidget* channelPage_;
  MainFriendWidget* friendPage_;
  MainGroupWidget* groupPage_;
  MainAppWidget* appPage_;
};

class FRONVEL_EXPORT MainBottom : public QWidget {
  Q_OBJECT
 public:
  explicit MainBottom(QWidget* parent = nullptr);
  ~MainBottom() override;

  SystemSettingWidget* settingsWindow() const { return settings_; }
  VyMenu* menu() const { return menu_; }
  // Hidden unless the panel shows on it what waits at a desktop without a tray.
  QPushButton* noticeButton() const { return notices_; }
  // The friend-search page the search button opens.
  static QString searchPage();

 public slots:
  void slot_openSystemSettingWidget();
  void slot_openSearchWidget();
  void slot_closeChannel();
  void slot_channelOpened(quint64 channelId, QString channelInfo);
  void slot_channelClosed();

 private:
  QPointer<SystemSettingWidget> settings_;
  VyMenu* menu_;
  VyLinkButton* channelCaption_;
  QPushButton* exit_;
  QPushButton* notices_;
};
