// A flat icon-font glyph and label on a panel whose grey background fades in while the pointer is
// over it and out when it leaves; orange while pressed; clicked() on a left or middle release
// inside the panel. Its own enabled flag greys the panel and drops clicks. UI thread.
#pragma once

#include <QIcon>
#include <QWidget>

#include "kitvel/kitvel_export.h"

class QPushButton;
class QTimer;

class KITVEL_EXPORT CPushButtonIconEx : public QWidget {
  Q_OBJECT

 public:
  explicit CPushButtonIconEx(QWidget* parent = nullptr);

  // Shows the icon character, one space and the text in the icon font.
  void setText(const QString& icon, const QString& text);
  void setText(const QString& text);
  // 0: dark text for a light background; anything else: light text for a dark background.
  void setShowType(int type);
  void setEnabled(bool enabled);
  bool isEnabled() const;
  void setCheckable(bool checkable);
  void setChecked(bool checked);
  void setAutoDefault(bool autoDefault);
  void setDefault(bool isDefault);
  bool isCheckable() const;
  bool isChecked() const;
  void setFlat(bool flat);
  void setIcon(const QIcon& icon);
  void setIconFilepath(const QString& path);
  void setIconSize(const QSize& size);
  void setIconSizeEx(const int& width, const int& height);

 signals:
  void clicked();

 public slots:
  // One step of the running fade (the timer's tick, every 30 ms).
  void slot_FadeOnFadeOut();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setPanelAlpha(int alpha);

  QWidget* m_panel;
  QPushButton* m_iconBtn;
  QPushButton* m_pushButton;
  int m_alpha = 0;
  bool m_fadingOut = false;
  QTimer* m_fadeTimer;
  bool m_enabled = true;
  int m_showType = 0;
};
