#include "fronvel/chat/chat_window_parts.h"

#include "fronvel/chat/chat_web_view.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace chat_window {

namespace {

const QString kPictures = QStringLiteral(":/chatWindow/Resources/chatWindow/");

QString picturesRule(const QString& state, const QString& file, bool centred) {
  return centred ? QStringLiteral("QPushButton%1{image:url(%2%3);border:none;background:transparent;}")
                       .arg(state, kPictures, file)
                 : QStringLiteral("QPushButton%1{border-image:url(%2%3);border:none;}").arg(state, kPictures, file);
}

QPushButton* pagerButton(QWidget* parent, const char* name) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setFixedSize(24, 24);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QStringLiteral("QPushButton{border-image:url(%1%2.png);border:none;}"
                                       "QPushButton:hover{border-image:url(%1%2_hover.png);}")
                            .arg(kPictures, QLatin1String(name)));
  return button;
}

}  // namespace

QWidget* widget(QWidget* parent, const char* name) {
  auto* w = new QWidget(parent);
  w->setObjectName(QLatin1String(name));
  return w;
}

QVBoxLayout* vbox(QWidget* owner) {
  auto* layout = new QVBoxLayout(owner);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

QFrame* line(QWidget* parent, const char* name, Qt::Orientation orientation) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QLatin1String(name));
  frame->setFrameShape(QFrame::NoFrame);
  if (orientation == Qt::Horizontal)
    frame->setFixedHeight(1);
  else
    frame->setFixedWidth(1);
  frame->setStyleSheet(QStringLiteral("background-color:rgb(208,208,208);"));
  return frame;
}

QPushButton* pictureButton(QWidget* parent, const char* name, QRect geometry, bool centred, const char* picture) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(geometry);
  button->setFixedSize(geometry.size());
  button->setFlat(true);
  const QString base = QLatin1String(picture ? picture : name);
  setButtonPictures(button, base + QStringLiteral(".png"), base + QStringLiteral("_hover.png"),
                    base + QStringLiteral("_pressed.png"), centred);
  return button;
}

void setButtonPictures(QPushButton* button, const QString& normal, const QString& hover, const QString& pressed,
                       bool centred) {
  button->setStyleSheet(picturesRule(QString(), normal, centred) +
                        picturesRule(QStringLiteral(":hover"), hover, centred) +
                        picturesRule(QStringLiteral(":pressed"), pressed, centred));
}

QString inputStyleSheet() {
  return QStringLiteral(
      "QTextEdit{border:none;background:transparent;padding:4px;}"
      "QScrollBar:vertical{width:10px;background:#ffffff;margin:0px;}"
      "QScrollBar::handle:vertical{background:#d8dfe5;border-radius:5px;min-height:50px;}"
      "QScrollBar::handle:vertical:hover{background:#b8c0c6;}"
      "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}");
}

HistoryPage historyPage(QWidget* page) {
  HistoryPage parts{};
  auto* column = vbox(page);
  QWidget* header = widget(page, "widget_3");
  header->setFixedHeight(30);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(6, 0, 8, 0);
  auto* title = new QLabel(QStringLiteral("消息记录"), header);
  title->setObjectName(QStringLiteral("label"));
  title->setStyleSheet(QStringLiteral("color:#333333;"));
  parts.close = pictureButton(header, "btn_chatLogClose", {0, 0, 10, 9});
  headerRow->addWidget(title);
  headerRow->addStretch();
  headerRow->addWidget(parts.close);
  QWidget* holder = widget(page, "widget_5");
  parts.transcript = new ChatWebView(holder);
  parts.transcript->setObjectName(QStringLiteral("webView_chatLog"));
  vbox(holder)->addWidget(parts.transcript);
  QWidget* bar = widget(page, "widget_4");
  bar->setFixedHeight(40);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(6, 0, 6, 0);
  row->setSpacing(4);
  parts.first = pagerButton(bar, "btn_chatLog_first");
  parts.previous = pagerButton(bar, "btn_chatLog_prev");
  auto* at = new QLabel(QStringLiteral("第"), bar);
  at->setObjectName(QStringLiteral("label_2"));
  parts.spinBox = new QSpinBox(bar);
  parts.spinBox->setObjectName(QStringLiteral("spinBox"));
  parts.spinBox->setFixedWidth(52);
  parts.spinBox->setRange(0, INT_MAX);  // it shows the page; editing it turns none
  parts.total = new QLabel(QStringLiteral("页/共0页"), bar);
  parts.total->setObjectName(QStringLiteral("label_totalPage"));
  parts.total->setMinimumWidth(80);
  parts.next = pagerButton(bar, "btn_chatLog_next");
  parts.last = pagerButton(bar, "btn_chatLog_last");
  row->addStretch();
  for (QWidget* w : std::initializer_list<QWidget*>{parts.first, parts.previous, at, parts.spinBox, parts.total,
                                                    parts.next, parts.last})
    row->addWidget(w);
  row->addStretch();
  column->addWidget(header);
  column->addWidget(holder, 1);
  column->addWidget(bar);
  return parts;
}

QString screenshotPath(const QString& folder) {
  QString base = folder;
  base.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString stem = base + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
  QString path = stem + QStringLiteral(".jpg");
  for (int n = 1; QFileInfo::exists(path); ++n) path = QStringLiteral("%1_%2.jpg").arg(stem).arg(n);
  return path;
}

void refuseEmpty(QWidget* window) {
  auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("提示"), QStringLiteral("发送内容不能为空！"),
                              QMessageBox::Ok, window);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

}  // namespace chat_window
