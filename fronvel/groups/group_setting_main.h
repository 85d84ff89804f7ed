// The settings dialog of one chat group: the group's picture (the owner may change it through
// the group's picker), and four pages in a stack: information, members, a member's card and the
// group's modes. It works on a snapshot of the cached group taken when it is made and sends
// changes through the group's settings view; without one it shows the pages and sends nothing.
//
// Only the owner edits the group: the others see its information and modes disabled, and Apply
// sends a request only for a value the owner changed (the information as a whole when one of
// its four texts changed; the join setting, message mode and talk mode each on its own). Texts
// are plain text, shown and compared as such. The user's own card is sent when he changed it.
// Each opening makes a new dialog without a parent; it deletes itself when closed. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"
#include "fronvel/groups/group_member_view_link.h"
#include "paneva/group_cache.h"
#include "paneva/group_ui_records.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class GroupSetCard;
class GroupSetInfo;
class GroupSetMode;
class GroupSetUsers;
class GroupSettingView;
class QLabel;
class QPushButton;
class QStackedWidget;

class FRONVEL_EXPORT GroupSettingMain : public QWidget {
  Q_OBJECT
 public:
  enum Page { kInformation = 1, kMembers = 2, kCard = 3, kModes = 4 };

  explicit GroupSettingMain(quint64 groupId, QWidget* parent = nullptr);

  // 1 information, 2 members, 3 card, 4 modes; any other value changes nothing.
  void setCurrentPage(int page);
  void setGroupCard(GetGroupCardResponse_UI card);

  quint64 groupId() const { return groupId_; }
  bool isOwner() const { return owner_; }
  QStackedWidget* pages() const { return stack_; }

 public slots:
  void slot_confirm();
  void slot_cancel();
  void slot_apply();
  void slot_changeHeadPic();
  void slot_headIconChanged(QString iconFilename, QPixmap pix, quint64 groupId);
  void slot_showGroupInfoPage();
  void slot_showGroupUsers();
  void slot_showGroupCard();
  void slot_showGroupMode();
  void slot_onUpdateGroupInfo(UpdateGroupInfoResponse_UI resp);
  void slot_onEditGroupHeadPic(quint64 groupId, QString avatar);

 private:
  void buildForm();
  void initAuthority(bool isOwner);
  void initConnect();
  void updateInfoPage();
  // The owner by his name in the group once the members are known, with his id; the id alone
  // until then.
  void showOwner();
  void updateModePage();
  void updateCardPage();
  void showHeadPicture();
  void applyInformation();
  void applyCard();
  void applyModes();

  const quint64 groupId_;
  QPointer<GroupSettingView> settingView_;
  GetGroupCardResponse_UI card_;
  CGroupInfo snapshot_;
  bool owner_ = false;
  bool pickerConnected_ = false;
  GroupMemberViewLink ownerName_;

  QLabel* headPic_ = nullptr;
  QPushButton* changeHeadPic_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  GroupSetInfo* infoPage_ = nullptr;
  GroupSetUsers* usersPage_ = nullptr;
  GroupSetCard* cardPage_ = nullptr;
  GroupSetMode* modePage_ = nullptr;
};
