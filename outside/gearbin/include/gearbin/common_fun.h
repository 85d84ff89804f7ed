// Picture and file helpers. Callable from any thread except where QPixmap needs the GUI
// thread: the pixmap functions run on a thread that may create pixmaps (the UI thread,
// or any thread under the offscreen and minimal platforms).
#pragma once

#include <QPixmap>
#include <QString>

class HttpDownLoadInterface;

class CommonFun {
 public:
  // Picture kinds, each kept in its own folder of the picture cache.
  enum PictureKind { HeadPicture = 1, LargeHeadPicture = 5 };

  // Returns the picture kept from an earlier download of the URL at once (null when there
  // is none), and fetches it again; the handler, when given, hears how that ended.
  static QPixmap downloadPixmap(const QString& url, int kind, HttpDownLoadInterface* handler);

  // Loads a picture whose file name does not tell its format (or tells a wrong one);
  // null when the content is not a picture.
  static QPixmap getSuitablePixmap(const QString& path);

  // Fetches the URL into the folder under the name that ends the URL.
  static void downLoadFile(const QString& url, const QString& folder);

  // The folder that keeps pictures of one kind; ends with "/".
  static QString pictureFolder(int kind);
};
