// The room window's share box: the show's video and screen picture addresses as the service gave
// them, shown as plain text with a button each that copies the address. An address is never
// opened. Hidden until an answer arrives; an answer without addresses says so. UI thread.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

class SharePanel : public QWidget {
  Q_OBJECT
 public:
  explicit SharePanel(QWidget* parent = nullptr);

  void showAddresses(const QString& video, const QString& screenPicture);

 private:
  QLineEdit* video_;
  QLineEdit* screen_;
  QLabel* note_;
};
