// The room window's small windows of its own (a member's card, the rank lists): a pop-up with its
// title and a close button of its own, closed too by Escape and by a click anywhere outside it, as
// a card over the room is expected to; no window manager frames or places it, so it opens exactly
// where it hides none of the room's title and column (beside_window.h), and keeps that place when
// it grows. UI thread.
#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

class RoomPopup : public QWidget {
  Q_OBJECT
 public:
  RoomPopup(const QString& title, QWidget* parent);

  // Shows it, placed by the room of `column` (its right-hand column) when it was hidden, and raises it.
  void open(const QWidget* column);

 protected:
  // What it holds, under its title.
  QVBoxLayout* body() const { return body_; }

  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QVBoxLayout* body_;
  QPointer<const QWidget> column_;
};
