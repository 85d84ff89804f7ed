// The one-to-one chat window: the friend's name, signature and head in the title area, the
// conversation in a transcript, the input with its tool row (emoticons and font, voice, picture,
// screenshot, history) and send row, and on the right a decorative panel it swaps for the paged
// history. It works on a chat view of its own, which sends, stores and reads back the messages.
// Peer texts are shown as text: the friend's name and signature in plain-text widgets, messages
// through the transcript. UI thread.
#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "dorvant/records/chat_history_records.h"
#include "dorvant/records/im_records.h"
#include "dorvant/records/skin_data.h"
#include "fronvel/chat/chat_window_parts.h"
#include "fronvel/chat/history_panel.h"
#include "fronvel/fronvel_export.h"
#include "gearbin/chat_content.h"
#include "kitvel/move_and_zoom_widget.h"

class AudioRecorderWidget;
class BuddyChatBaseMenu;
class ChatComposer;
class ChatFont;
class ChatView;
class ChatTranscript;
class QAction;
class QHeadEllipseBtn;
class QLabel;
class QPushButton;
class QStackedWidget;
class RichTextEditEx;

class FRONVEL_EXPORT BuddyChatMain : public MoveAndZoomWidget {
  Q_OBJECT

 public:
  BuddyChatMain(quint64 friendId, QWidget* parent = nullptr);
  ~BuddyChatMain() override;

  quint64 friendId() const { return friendId_; }
  // Shows a received message of this window's friend; anything else is ignored.
  void recvFriendMsg(const Vy_RecvMsgData& msg);
  // Answers the friend once with the next automatic reply, when the user has them on; the input
  // keeps what the user is typing.
  void autoReply();

  ChatTranscript* transcript() const { return webView_showMsg; }
  ChatTranscript* historyTranscript() const { return webView_chatLog; }
  const HistoryPager& pager() const { return history_->pager(); }

 public slots:
  void setSkinData(SkinData skindata);

 signals:
  void sigClose(quint64 buddyId);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void slot_minWidget();
  void slot_maxWidget();
  void slot_closeWidget();
  void slot_showFontAndEmoticonsWidget();
  void slot_showSoundRecordWidget();
  void slot_showOpenPictureDlg();
  void slot_showScreenCaptureWidget();
  void slot_showChatLogWidget();
  void slot_sendTextMessage();
  void slot_showSendModeMenu();
  void slot_firstPage();
  void slot_prevPage();
  void slot_nextPage();
  void slot_lastPage();
  void slot_shotPixmapToWindow(QWidget* target, QString path);
  void slot_sendModeMenu_Triggered(QAction* action);
  void slot_onSendTextMsg(ChatContentInfo info);
  void slot_onSendPictureMsg(ChatPicInfo pic);
  void slot_onSendSoundMsg(ChatVoiceInfo voice);
  void slot_onSendMsgFailed(Vy_ChatResult result, Vy_SendMsgRequest request);
  void slot_onGetDBMessageCount(int count, quint64 friendId);
  void slot_onGetDBMessages(QList<MessageInfo> page);
  void slot_finishedRecord(QString filepath, QString filename, quint64 recorderId, quint64 duration);
  void slot_canceledRecord(quint64 recorderId);
  void slot_chatLogUrlFinished(bool isFinished);
  void slot_chatMsgUrlFinished(bool isFinished);
  void slot_skinChanged(QVariant vskindata);

 private:
  void buildForm();
  void buildMenus();
  void connectAll();
  void fillTitleArea();
  void setHeadPicture(const QString& address, int onlineState);
  void setRightPanelWidth(int width);
  void showHistoryRow(const MessageInfo& row);
  QString displayName(const Vy_FriendBaseInfoData& info) const;

  // The form.
  QWidget* skinWidget = nullptr;
  QWidget* mainTop = nullptr;
  QHeadEllipseBtn* btn_headPic = nullptr;
  QPushButton* btn_buddyName = nullptr;
  QLabel* lbl_buddyNickname = nullptr;
  QPushButton* btn_min = nullptr;
  QPushButton* btn_max = nullptr;
  QPushButton* btn_close = nullptr;
  QWidget* leftArea = nullptr;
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
  QPushButton* btn_chatLogClose = nullptr;
  ChatTranscript* webView_chatLog = nullptr;
  QPushButton* btn_chatLog_first = nullptr;
  QPushButton* btn_chatLog_prev = nullptr;
  QPushButton* btn_chatLog_next = nullptr;
  QPushButton* btn_chatLog_last = nullptr;

  const quint64 friendId_;
  ChatView* chatView_;
  ChatComposer* composer_ = nullptr;
  BuddyChatBaseMenu* sendModeMenu_ = nullptr;
  chat_window::SendKeys sendKeys_{};
  bool historyShown_ = false;
  std::unique_ptr<HistoryPanel> history_;
  QString headAddress_;
  int headState_ = 0;
};
