// The small windows of the friend-request flows, each about one other user (his name as plain
// text, the remark before the nickname, and his id): a request accepted, refused or waiting, a
// verification message to write, a question to answer, and another user's verification message
// to accept or refuse. Callers make them without parent and show them; all but the question tip
// delete themselves when closed. UI thread.
#pragma once

#include "dorvant/records/im_records.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QHBoxLayout;

class FriendTipWidget : public QWidget {
  Q_OBJECT
 public:
  Vy_FriendBaseInfoData friendInfo() const { return friend_; }

 protected:
  FriendTipWidget(const QString& objectName, const QString& title, bool deleteOnClose, QWidget* parent);
  void setFriend(const Vy_FriendBaseInfoData& friendInfo);
  void setMessage(const QString& text);
  QLineEdit* addInput(const QString& objectName);
  QPushButton* addButton(const QString& objectName, const QString& text);

  Vy_FriendBaseInfoData friend_;

 private:
  QLabel* name_;
  QLabel* message_;
  QHBoxLayout* buttons_;
};

// The other user accepted (or is now a friend); "发起会话" asks for a chat with him.
class AllowFriendTipWidget : public FriendTipWidget {
  Q_OBJECT
 public:
  explicit AllowFriendTipWidget(QWidget* parent = nullptr);
  void setFriendInfo(const Vy_FriendBaseInfoData& friendInfo);
  void setTipText(const QString& text);

 signals:
  void sig_startChat(quint64 friendId);
};

class RejectFriendTipWidget : public FriendTipWidget {
  Q_OBJECT
 public:
  explicit RejectFriendTipWidget(QWidget* parent = nullptr);
  void setFriendInfo(const Vy_FriendBaseInfoData& friendInfo);
};

class VerifyWaitWidget : public FriendTipWidget {
  Q_OBJECT
 public:
  explicit VerifyWaitWidget(QWidget* parent = nullptr);
  void setFriendInfo(const Vy_FriendBaseInfoData& friendInfo);
};

// The other user wants a verification message; "发送" hands it on.
class VeryFriendIdTipWidget : public FriendTipWidget {
  Q_OBJECT
 public:
  explicit VeryFriendIdTipWidget(QWidget* parent = nullptr);
  void setFriendInfo(const Vy_FriendBaseInfoData& friendInfo);

 signals:
  void sig_veryfyAnswer(QString text, Vy_FriendBaseInfoData friendInfo);

 private:
  QLineEdit* input_;
};

// The other user asks a question (by its kind); "确定" hands the answer on and hides the tip,
// which its caller keeps and shows again with the result line after a wrong answer.
class AnswerFriendQuestionTipWidget : public FriendTipWidget {
  Q_OBJECT
 public:
  explicit AnswerFriendQuestionTipWidget(QWidget* parent = nullptr);
  void setFriendInfo(const Vy_FriendBaseInfoData& friendInfo, int questionType);
  void hideAnswerResult();
  void showAnswerResult();

 signals:
  void sig_answerFinish(int questionType, QString answer, Vy_FriendBaseInfoData friendInfo);

 private:
  int questionType_ = 0;
  QLineEdit* input_;
  QLabel* result_;
};

// Another user asks to become a friend with a message: "同意" answers 1, "拒绝" 0 with the
// reason typed.
class VeryfyReplyTipWidget : public FriendTipWidget {
  Q_OBJECT
 public:
  explicit VeryfyReplyTipWidget(QWidget* parent = nullptr);
  void setFriendInfo(const Vy_FriendBaseInfoData& friendInfo, const QString& text);

 signals:
  void sig_veryfyIdentifyReply(int result, QString reason, quint64 friendId);

 private:
  QLineEdit* reason_;
};
