// The look this library's windows share (private to the library): frameless tool windows on
// white with a thin blue edge and a blue title line whose text is plain. UI thread.
#pragma once

#include <QString>

#include <initializer_list>

class QBoxLayout;
class QLabel;
class QWidget;

namespace glimra {

void frame(QWidget* window, const QString& objectName, bool deleteOnClose = true);
QLabel* titleLabel(const QString& text, QWidget* parent);
// A box's message: plain text, wrapped and centred.
QLabel* messageLabel(QWidget* parent);
// A box's buttons in a row of their own at the foot of layout, centred.
void addCentredButtons(QBoxLayout* layout, std::initializer_list<QWidget*> buttons);

}  // namespace glimra
