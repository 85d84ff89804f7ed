// The group chat window: the group's picture, name (cut to 200 pixels, the whole name in a tip
// over it), number, and the invite and group-menu buttons in the title area; the conversation in
// a transcript, the input with its tool row and send row on the left; on the right the group's
// notice and member panel, or the paged history. It works on the group's chat view, which the
// groups view keeps and several windows may share; without one (a group not known yet) the
// window is a shell that sends and asks nothing. Texts are shown as text: the name, its tip and
// the notice in plain-text widgets, messages through the transcript, own ones included. The
// window is always 600 x 508, or 791 x 508 with the history open. UI thread.
#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "dorvant/records/chat_history_records.h"
#include "dorvant/records/group_records.h"
#include "dorvant/records/skin_data.h"
#include "fronvel/chat/chat_window_parts.h"
#include "fronvel/chat/history_panel.h"
#include "fronvel/fronvel_export.h"
#include "kitvel/move_and_zoom_widget.h"
#include "paneva/group_ui_records.h"

class AudioRecorderWidget;
class ChatComposer;
class ChatFont;
class ChatTranscript;
class GroupBaseMenu;
class GroupChatView;
class GroupUsersWidget;
class QAction;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class RichTextEditEx;
class TipGrpChatMainGrpName;

class FRONVEL_EXPORT GroupChatMain : public MoveAndZoomWidget {
  Q_OBJECT

 public:
  // Made hidden; its manager shows it.
  GroupChatMain(quint64 groupId, QWidget* parent = nullptr);
  ~GroupChatMain() override;

  quint64 groupId() const { return groupId_; }
  // The title area and the notice: the group's picture (the client's own until the group's has
  // come), the name (cut to 200 pixels), the number when it is not 0, the notice ("无" when
  // empty).
  void setGroupInfo(QString name, quint64 number, QString avatar, QString notice);
  // Shows a received message of this window's group; anything else is ignored.
  void recvGroupMessage(RecvGroupMessage_UI msg);

  // A member's name in the group, as received messages are titled; empty while the members are
  // not known.
  QString memberName(quint64 userId) const;

  ChatTranscript* transcript() const { return webView_showMsg; }
  ChatTranscript* historyTranscript() const { return webView_chatLog; }
  TipGrpChatMainGrpName* nameTip() const { return nameTip_; }
  const HistoryPager& pager() const { return history_->pager(); }

  // The widest a shown name may be, in pixels.
  static constexpr int kNameWidth = 200;

 public slots:
  void setSkinData(SkinData skindata);

 signals:
  // The window was closed by its own buttons.
  void sig_closeGroupChatWidget(quint64 groupId);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void slot_minWidget();
  void slot_maxWidget();
  void slot_closeWidget();
  void slot_showInviteWidget();
  void slot_showSettingWidget();
  void slot_showFontAndEmoticonsWidget();
  void slot_showSoundRecordWidget();
  void slot_showOpenPictureDlg();
  void slot_showScreenCaptureWidget();
  void slot_showChatLogWidget();
  void slot_sendTextMessage();
  void slot_showSettingMenu();
  void slot_showSendModeMenu();
  void slot_firstPage();
  void slot_prevPage();
  void slot_nextPage();
  void slot_lastPage();
  void slot_shotPixmapToWindow(QWidget* target, QString path);
  void slot_settingMenu_Triggered(QAction* action);
  void slot_sendModeMenu_Triggered(QAction* action);
  void slot_onSendGroupMessage(GroupTextMessage_UI message);
  void slot_onSendGroupPicture(GroupPictureMessage_UI message);
  void slot_onSendGroupAudio(GroupAudioMessage_UI message);
  void slot_onGetDBMessageCount(int count, quint64 groupId);
  void slot_onGetDBMessages(QList<GroupMessageInfo> page);
  void slot_finishedRecord(QString filepath, QString filename, quint64 recorderId, quint64 duration);
  void slot_canceledRecord(quint64 recorderId);
  void slot_chatLogUrlFinished(bool isFinished);
  void slot_chatMsgUrlFinished(bool isFinished);
  void slot_skinChanged(QVariant vskindata);

 private:
  void buildForm();
  // A settings dialog of the group on the page (GroupSettingMain's numbering).
  void openSettings(int page);
  QWidget* buildTitleArea();
  QWidget* buildGroupPage(QWidget* parent);
  void buildMenus();
  void connectAll();
  // The own name in the group, as the group's history keeps it.
  QString ownName(quint64 ownId) const;
  void showHistoryRow(const GroupMessageInfo& row);
  void showNameTip();
  void showGroupPicture();

  // The form.
  QWidget* mainTop = nullptr;
  QWidget* topLeft = nullptr;
  QWidget* infos = nullptr;
  QPushButton* btn_headPic = nullptr;
  QPushButton* groupName = nullptr;
  QPushButton* groupNum = nullptr;
  QPushButton* btn_groupChat = nullptr;
  QPushButton* btn_groupInvite = nullptr;
  QPushButton* btn_groupSet = nullptr;
  QPushButton* btn_min = nullptr;
  QPushButton* btn_max = nullptr;
  QPushButton* btn_close = nullptr;
  ChatTranscript* webView_showMsg = nullptr;
  AudioRecorderWidget* widget_record = nullptr;
  QPushButton* btn_face = nullptr;
  QPushButton* btn_font = nullptr;
  ChatFont* widget_font = nullptr;
  QPushButton* btn_micphone = nullptr;
  QPushButton* btn_pic = nullptr;
  QPushButton* btn_screenCapture = nullptr;
  QPushButton* btn_record = nullptr;
  RichTextEditEx* textEdit_chat = nullptr;
  QPushButton* btn_chatClose = nullptr;
  QPushButton* btn_send = nullptr;
  QPushButton* btn_sendMenu = nullptr;
  QStackedWidget* stackedWidget_right = nullptr;
  QTextEdit* textEdit_notice = nullptr;
  GroupUsersWidget* usersContent = nullptr;
  QPushButton* btn_chatLogClose = nullptr;
  ChatTranscript* webView_chatLog = nullptr;
  QPushButton* btn_chatLog_first = nullptr;
  QPushButton* btn_chatLog_prev = nullptr;
  QPushButton* btn_chatLog_next = nullptr;
  QPushButton* btn_chatLog_last = nullptr;

  const quint64 groupId_;
  GroupChatView* const chatView_;  // the groups view's; null for a group it does not know
  ChatComposer* composer_ = nullptr;
  GroupBaseMenu* groupMenu_ = nullptr;
  QAction* viewInfo_ = nullptr;
  QAction* messageSettings_ = nullptr;
  QAction* createGroup_ = nullptr;
  GroupBaseMenu* sendModeMenu_ = nullptr;
  chat_window::SendKeys sendKeys_{};
  bool historyShown_ = false;
  std::unique_ptr<HistoryPanel> history_;
  QString groupName_;
  QString avatar_;  // the group picture's address, as the group holds it
  TipGrpChatMainGrpName* nameTip_ = nullptr;
};
