// The look this library's windows share (private to the library): frameless tool windows on
// white with a thin blue edge and a blue title line whose text is plain. UI thread.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace glimra {

void frame(QWidget* window, const QString& objectName, bool deleteOnClose = true);
QLabel* titleLabel(const QString& text, QWidget* parent);

}  // namespace glimra
