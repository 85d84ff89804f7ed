// The live-start popups the host shows when an anchor the user follows goes live: the anchor's
// picture, a line of text and two ways out, cancelling the subscription or entering the
// channel. VyLiveNotify is the plain white one with a title bar, VyLiveNotifyEx the gold one.
// A popup never closes itself: every way out asks the host through sigCloseLiveNotify(anchor),
// and the host deletes it. The line is plain text. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"
#include "kitvel/vy_move_widget.h"

#include <QString>

class HttpDownLoadPictureInterface;
class QLabel;

class FRONVEL_EXPORT LiveNotifyPopup : public VyMoveWidget {
  Q_OBJECT
 public:
  struct LIVENOTIFY_INFO {
    quint64 anchorId = 0;
    quint64 channelId = 0;
    QString content;
    QString extraText;  // carried, not shown
  };

  void SetLiveNotifyInfo(LIVENOTIFY_INFO info);
  LIVENOTIFY_INFO notifyInfo() const { return info_; }
  // Where a popup of this size sits in the primary screen's free area: at its right edge, 35
  // pixels above its bottom (the taskbar may lie below), whatever other screens lie beside it.
  static QPoint placement(const QSize& size, const QRect& freeArea);

 signals:
  void sigCloseLiveNotify(qint64 anchorId);

 protected:
  explicit LiveNotifyPopup(QWidget* parent);
  // The subclass's form gives the three labels; the picture is rounded here.
  void setLabels(QLabel* picture, QLabel* tip, QLabel* content);
  void cancelSubscription();
  void enterChannel();
  void askToClose();
  void showEvent(QShowEvent* event) override;

 private slots:
  void UpdateAncPicsInfo(qint64 anchorId, QString picName);
  void slot_downloadHeadPic(bool bIsSucceed, QString strFilePath, quint64 userid);

 private:
  void showPicture(const QPixmap& picture);

  LIVENOTIFY_INFO info_;
  HttpDownLoadPictureInterface* downloader_ = nullptr;
  QLabel* picture_ = nullptr;
  QLabel* tip_ = nullptr;
  QLabel* content_ = nullptr;
};

class FRONVEL_EXPORT VyLiveNotify : public LiveNotifyPopup {
  Q_OBJECT
 public:
  explicit VyLiveNotify(QWidget* parent = nullptr);
};

class FRONVEL_EXPORT VyLiveNotifyEx : public LiveNotifyPopup {
  Q_OBJECT
 public:
  explicit VyLiveNotifyEx(QWidget* parent = nullptr);
};
