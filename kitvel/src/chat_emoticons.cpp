/*
 * Shows a grid of emoticon cells that animate while hovered and report a press with their picture
 * path and name. One name table drives everything: a name's place in it gives the number of its
 * GIF, and the lookups between name, number and path rest on that. The constructor fills the
 * names, grid shape, paths and cells in that order, since each step reads what earlier ones
 * stored. A press travels from the cell's signal through the panel's slot to the panel's own
 * signal.
 */
#include "kitvel/chat_emoticons.h"

#include <QGridLayout>
#include <QHash>
#include <QMouseEvent>
#include <QMovie>
#include <QPixmap>

namespace {

// The order matters: the name at index i belongs to picture i + 1, so moving an entry pairs names
// with the wrong pictures.
const char* const kNames[60] = {
    "大笑", "撇嘴", "发怒", "调皮", "惊讶", "呕吐", "难过", "耍酷", "口罩", "微笑", "色",   "偷笑",
    "流汗", "害怕", "傲慢", "困",   "白眼", "可爱", "大兵", "开心", "流泪", "奋斗", "疑问", "嘘",
    "晕",   "衰",   "拜拜", "敲打", "骷髅", "得意", "害羞", "闭嘴", "拥抱", "发呆", "睡觉", "猪头",
    "鼓掌", "亲亲", "抠鼻", "委屈", "阴脸", "可怜", "鄙视", "抓狂", "抱拳", "OK",   "赞",   "弱",
    "握手", "胜利", "玫瑰", "枯萎", "吻",   "心动", "心碎", "礼物", "闪电", "炸弹", "刀子", "粑粑",
};

QString gifPathOf(int number) {
  // Pads to two digits, so 7 gives "07.gif".
  return QStringLiteral(":/exp/Resources/exp/%1.gif").arg(number, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString kitvel::emoticonGifPath(const QString& name) {
  // Built once, on the first call; a name not in the table yields an empty path.
  static const QHash<QString, QString> paths = [] {
    QHash<QString, QString> byName;
    for (int i = 0; i < int(std::size(kNames)); ++i) byName.insert(QString::fromUtf8(kNames[i]), gifPathOf(i + 1));
    return byName;
  }();
  return paths.value(name);
}

QString kitvel::emoticonName(int number) {
  return number >= 1 && number <= int(std::size(kNames)) ? QString::fromUtf8(kNames[number - 1]) : QString();
}

// Every cell draws its right and bottom edges, and only the first column and row add left and top,
// so neighbours share a single line instead of a double one. Cell (0, 0) has all four edges, cell
// (1, 1) just two.
QString kitvel::emoticonCellStyleSheet(int row, int column) {
  const auto side = [](bool grey) { return grey ? QStringLiteral("rgb(127,127,127)") : QStringLiteral("transparent"); };
  const bool left = column == 0;
  const bool top = row == 0;
  return QStringLiteral(
             "QLabel{border-width:1px; border-style:solid; border-left-color:%1; "
             "border-bottom-color:%2; border-right-color:%2; border-top-color:%3;}")
      .arg(side(left), side(true), side(top));
}

ChatMovieGifLable::ChatMovieGifLable(QString gifPath, QString infoEx)
    : m_gifPath(std::move(gifPath)), m_infoEx(std::move(infoEx)) {
  setAlignment(Qt::AlignCenter);
  setMovieGif();
}

ChatMovieGifLable::~ChatMovieGifLable() { delete m_movie; }

void ChatMovieGifLable::changeMovieGif(QString gifPath, QString infoEx) {
  m_gifPath = std::move(gifPath);
  m_infoEx = std::move(infoEx);
  if (m_gifPath.isEmpty()) {
    // Nothing to show any more: drop the old picture, movie and tip with the old emoticon.
    clear();
    delete m_movie;
    m_movie = nullptr;
    setToolTip(QString());
    return;
  }
  setMovieGif();
}

void ChatMovieGifLable::setMovieGif() {
  if (m_gifPath.isEmpty()) return;
  clear();  // the label must not keep showing a movie about to be deleted
  delete m_movie;
  m_movie = new QMovie(m_gifPath);
  // A still picture stands in until the first hover, when startPlayGif swaps in the movie.
  setPixmap(QPixmap(m_gifPath));
  setToolTip(m_infoEx);
}

void ChatMovieGifLable::startPlayGif() {
  if (!m_movie) return;
  setMovie(m_movie);
  m_movie->start();
}

void ChatMovieGifLable::stopPlayGif() {
  if (m_movie) m_movie->stop();
}

void ChatMovieGifLable::enterEvent(QEvent*) { startPlayGif(); }

void ChatMovieGifLable::leaveEvent(QEvent*) { stopPlayGif(); }

void ChatMovieGifLable::mousePressEvent(QMouseEvent*) { emit sig_movieGifLabelClicked(m_gifPath, m_infoEx); }

ChatEmoticons::ChatEmoticons(QWidget* parent) : QWidget(parent), m_gridLayout(new QGridLayout(this)) {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("ChatEmoticons"));
  resize(474, 311);
  setAutoFillBackground(false);
  setStyleSheet(QString());
  setWindowTitle(QStringLiteral("表情"));
  m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
  m_gridLayout->setSpacing(0);
  m_gridLayout->setContentsMargins(15, 10, 15, 10);

  for (const char* name : kNames) m_infoExList.append(QString::fromUtf8(name));
  setRowAndColumn(5, 12);
  initGifFiles();
  initGifLabels();
  fillGifLabelsToWidget();
}

ChatEmoticons::~ChatEmoticons() {
  // Placed cells are children and go with the widget; cells beyond the grid's shape are not.
  for (ChatMovieGifLable* cell : qAsConst(m_gifLabelList)) {
    if (!cell->parent()) delete cell;
  }
}

void ChatEmoticons::setRowAndColumn(int row, int column) {
  m_row = row;
  m_column = column;
}

void ChatEmoticons::initGifFiles() {
  for (int n = 1; n <= 60; ++n) m_gifPathList.append(gifPathOf(n));
}

void ChatEmoticons::initGifLabels() {
  for (int i = 0; i < m_gifPathList.size(); ++i) {
    // Created without a parent; adding the cell to the grid gives it one. value(i) yields an empty
    // name if the name list is shorter than the path list.
    auto* cell = new ChatMovieGifLable(m_gifPathList.at(i), m_infoExList.value(i));
    connect(cell, &ChatMovieGifLable::sig_movieGifLabelClicked, this, &ChatEmoticons::slot_movieGifLabelClicked);
    m_gifLabelList.append(cell);
  }
}

void ChatEmoticons::fillGifLabelsToWidget() {
  for (int r = 0; r < m_row; ++r) {
    for (int c = 0; c < m_column; ++c) {
      // Row by row: with 12 columns, row 1, column 0 is index 12, the cell for "13.gif".
      const int index = r * m_column + c;
      if (index >= m_gifLabelList.size()) continue;
      ChatMovieGifLable* cell = m_gifLabelList.at(index);
      cell->setStyleSheet(kitvel::emoticonCellStyleSheet(r, c));
      m_gridLayout->addWidget(cell, r, c);
    }
  }
  update();
}

QString ChatEmoticons::getGifPathByInfoEx(QString infoEx) { return kitvel::emoticonGifPath(infoEx); }

QString ChatEmoticons::getInfoExByGifName(QString gifName) {
  bool ok = false;
  // Takes the bare number: "07" gives 7 and so "难过", while "07.gif" does not parse and gives an
  // empty string.
  const int n = gifName.toInt(&ok, 10);
  return ok ? kitvel::emoticonName(n) : QString();
}

void ChatEmoticons::slot_movieGifLabelClicked(QString gifPath, QString infoEx) {
  emit sig_movieGifLabelClicked(gifPath, infoEx);
}
