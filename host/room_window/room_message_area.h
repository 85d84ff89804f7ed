// The room's message area: the gift, shout and nobility lines (GiftAreaView's HTML), newest last.
// The lines carry other users' names and texts, escaped by the line makers; the area is a reader
// that follows no link and loads no picture but our own: qrc resources and the files inside the
// user's gift, car and shared-picture folders (downloaded pictures). Any other picture, a file
// elsewhere, a link out of those folders or an address on the network, shows nothing. It keeps
// the latest kMostLines lines. UI thread.
#pragma once

#include <QStringList>
#include <QTextBrowser>

class RoomMessageArea : public QTextBrowser {
  Q_OBJECT
 public:
  static constexpr int kMostLines = 500;

  // `pictureFolders`: where the pictures of lines may lie; each ends with "/".
  explicit RoomMessageArea(QStringList pictureFolders, QWidget* parent = nullptr);

  void appendLine(const QString& html);
  // How high the area is when it shows `lines` lines, each with a picture, without scrolling.
  int heightForLines(int lines) const;

 protected:
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  bool insideOurFolders(const QString& path) const;

  QStringList folders_;  // canonical, each ending with "/"
};
