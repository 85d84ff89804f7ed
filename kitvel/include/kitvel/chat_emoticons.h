// The client's 60 animated emoticons: their table (number, name, resource picture), the token
// that carries one in chat text ("[" + name + "]"), and the picker grid that shows them. The
// pictures lie in the resource bundle of the main-window library (resources/chat/chat.qrc).
// UI thread.
#pragma once

#include <QLabel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "kitvel/kitvel_export.h"

class QGridLayout;
class QMovie;

// One cell of the picker: shows the first frame, plays while the pointer is over it and reports
// any press with its picture's path and the emoticon's name.
class KITVEL_EXPORT ChatMovieGifLable : public QLabel {
  Q_OBJECT

 public:
  ChatMovieGifLable(QString gifPath, QString infoEx);
  ~ChatMovieGifLable() override;

  // Shows and tells the new emoticon, as the constructor does.
  void changeMovieGif(QString gifPath, QString infoEx);

 signals:
  void sig_movieGifLabelClicked(QString gifPath, QString infoEx);

 protected:
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void setMovieGif();
  void startPlayGif();
  void stopPlayGif();

  QString m_gifPath;
  QString m_infoEx;
  QMovie* m_movie = nullptr;  // owned; no Qt parent
};

class KITVEL_EXPORT ChatEmoticons : public QWidget {
  Q_OBJECT

 public:
  explicit ChatEmoticons(QWidget* parent = nullptr);
  ~ChatEmoticons() override;

  void setRowAndColumn(int row, int column);
  void initGifFiles();
  void initGifLabels();
  void fillGifLabelsToWidget();

  // The path of the emoticon named exactly `infoEx`; empty when none is.
  QString getGifPathByInfoEx(QString infoEx);
  // The name of the emoticon whose number is the decimal value of `gifName` ("01" or "1");
  // empty outside 1 to 60.
  QString getInfoExByGifName(QString gifName);

 signals:
  void sig_movieGifLabelClicked(QString gifPath, QString infoEx);

 private slots:
  void slot_movieGifLabelClicked(QString gifPath, QString infoEx);

 private:
  QGridLayout* m_gridLayout;
  QStringList m_infoExList;
  QStringList m_gifPathList;
  QList<ChatMovieGifLable*> m_gifLabelList;
  int m_row = 0;
  int m_column = 0;
};

namespace kitvel {

// The border style sheet of the picker cell at (row, column): neighbours share one grey line.
QString KITVEL_EXPORT emoticonCellStyleSheet(int row, int column);

// The table itself, for code that has no picker: the resource path of the emoticon named exactly
// `name` (":/exp/Resources/exp/NN.gif"), empty when none is; the name of emoticon `number` (1 to
// 60), empty outside.
QString KITVEL_EXPORT emoticonGifPath(const QString& name);
QString KITVEL_EXPORT emoticonName(int number);

}  // namespace kitvel
