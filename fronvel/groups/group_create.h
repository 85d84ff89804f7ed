// The create-a-group dialog: the group's name, its introduction and who may join it. "创建" hands
// one request to the groups view and closes; the answer reaches the group page. The name stays
// below 64 bytes and the introduction below 256 bytes of UTF-8: a change that would reach the
// limit is undone whole. Keeps the whole application modal, deletes itself when closed.
// UI thread.
#pragma once

#include "fronvel/fronvel_export.h"
#include "fronvel/groups/group_text_limit.h"

#include <QWidget>

class QLineEdit;
class QRadioButton;
class QTextEdit;

class FRONVEL_EXPORT GroupCreate : public QWidget {
  Q_OBJECT
 public:
  explicit GroupCreate(QWidget* parent = nullptr);

 public slots:
  void slot_btn_create_clicked();
  void slot_lineEdit_groupName_textChanged(const QString& text);
  void slot_textEdit_intro_textChanged();

 private:
  void buildForm();

  Utf8Limit name_{group_limits::kName};
  Utf8Limit introduction_{group_limits::kIntroduction};
  QLineEdit* nameEdit_ = nullptr;
  QTextEdit* introEdit_ = nullptr;
  QRadioButton* verify_[3] = {};
};
