// The head-picture picker of a chat group: a grid of the service's ready-made group pictures
// (names on the image host, each under 10 characters, so that a caller can tell them from a
// file) and "选择文件…", which asks for a picture file (the full path it names). A choice is
// told with sig_headIconChanged and the picker hides. One picker per group, made on first use
// and kept (closing hides it). UI thread.
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class ChangeHeadIcon : public QWidget {
  Q_OBJECT
 public:
  static ChangeHeadIcon* groupIconInstance(quint64 groupId);

  // The ready-made pictures' names, in the grid's order.
  static QStringList readyMadeNames();
  // How the picker asks for a picture file: a full path, empty when none was chosen. Tests and
  // the driven client replace the file dialog.
  using FileAsker = std::function<QString(QWidget* parent)>;
  static void setFileAsker(FileAsker asker);

  quint64 groupId() const { return groupId_; }
  // What a click on a ready-made picture and "选择文件…" do.
  void chooseReadyMade(const QString& name);
  void chooseFile();

 signals:
  // fileName: a ready-made picture's name, or the chosen file's full path.
  void sig_headIconChanged(QString fileName, QPixmap picture, quint64 groupId);

 private:
  explicit ChangeHeadIcon(quint64 groupId);
  void refreshPictures();

  const quint64 groupId_;
  QList<class QPushButton*> tiles_;
};
