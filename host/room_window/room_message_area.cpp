#include "room_message_area.h"

#include "gearbin/room_chat_html.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>
#include <QtMath>

namespace {

constexpr int kPictureHeight = 28;

// The icons the line makers name in our resources, drawn here.
QImage noticeIcon() {
  QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(0xf0, 0x8a, 0x24));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QRectF(1, 1, 14, 14));
  painter.setPen(QPen(Qt::white, 2));
  painter.drawLine(QPointF(8, 4), QPointF(8, 9.5));
  painter.drawPoint(QPointF(8, 12));
  return icon;
}

QImage flowerIcon() {
  QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xe8, 0x4f, 0x86));
  for (int petal = 0; petal < 5; ++petal) {
    painter.save();
    painter.translate(8, 8);
    painter.rotate(petal * 72);
    painter.drawEllipse(QRectF(-2.5, -7, 5, 6));
    painter.restore();
  }
  painter.setBrush(QColor(0xff, 0xd2, 0x4a));
  painter.drawEllipse(QRectF(6, 6, 4, 4));
  return icon;
}

}  // namespace

RoomMessageArea::RoomMessageArea(QStringList pictureFolders, QWidget* parent) : QTextBrowser(parent) {
  setObjectName(QStringLiteral("txt_roomMessages"));
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setUndoRedoEnabled(false);
  document()->setMaximumBlockCount(kMostLines);
  // The lines' classes, in our colours; the lines' own italics are not ours.
  document()->setDefaultStyleSheet(
      QStringLiteral("i{font-style:normal;} .colname{color:#2a6fc9;} .colself{color:#2e8b57;}"
                     " .noble{color:#b8860b;font-weight:bold;} .level{color:#e0679a;}"
                     " .col00425e{color:#00425e;}"));
  for (const QString& folder : pictureFolders) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (!canonical.isEmpty()) folders_ << canonical + QLatin1Char('/');
  }
  document()->addResource(QTextDocument::ImageResource,
                          QUrl(QStringLiteral("qrc:/showChat/Resources/showChat/ico_title!.png")), noticeIcon());
  document()->addResource(QTextDocument::ImageResource,
                          QUrl(QStringLiteral("qrc:/showChat/Resources/showChat/flower.png")), flowerIcon());
}

void RoomMessageArea::appendLine(const QString& html) {
  QScrollBar* bar = verticalScrollBar();
  const bool atEnd = bar->value() == bar->maximum();
  append(html);
  if (atEnd) bar->setValue(bar->maximum());
}

// Measured on lines made and laid out as the area's own, with a picture of the largest it shows.
int RoomMessageArea::heightForLines(int lines) const {
  QTextEdit probe;
  QTextDocument* laid = probe.document();
  laid->setDefaultFont(document()->defaultFont());
  laid->setDefaultStyleSheet(document()->defaultStyleSheet());
  laid->setDocumentMargin(document()->documentMargin());
  QImage picture(kPictureHeight, kPictureHeight, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  laid->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("probe:gift")), picture);
  for (int line = 0; line < lines; ++line)
    probe.append(room_chat_html::noticeLine(QStringLiteral("<img src=\"probe:gift\"/> 礼物 Gift")));
  laid->setTextWidth(1000);
  return qCeil(laid->size().height()) + 2 * frameWidth();
}

bool RoomMessageArea::insideOurFolders(const QString& path) const {
  // The real file, after links: a link inside a folder may lead anywhere.
  const QString canonical = QFileInfo(path).canonicalFilePath();
  if (canonical.isEmpty()) return false;
  for (const QString& folder : folders_)
    if (canonical.startsWith(folder)) return true;
  return false;
}

// A picture that is not ours, or not there, is an empty one: nothing shows, not even Qt's sign of
// a missing picture.
QVariant RoomMessageArea::loadResource(int type, const QUrl& name) {
  if (type != QTextDocument::ImageResource) return QVariant();
  if (name.scheme() == QLatin1String("qrc")) return QTextBrowser::loadResource(type, name);
  QImage nothing(1, 1, QImage::Format_ARGB32);
  nothing.fill(Qt::transparent);
  if (!name.isLocalFile() || !insideOurFolders(name.toLocalFile())) return nothing;
  QFile file(name.toLocalFile());
  const QImage picture = file.open(QIODevice::ReadOnly) ? QImage::fromData(file.readAll()) : QImage();
  if (picture.isNull()) return nothing;
  // A line is one line high: larger pictures are shown smaller.
  return picture.height() > kPictureHeight ? picture.scaledToHeight(kPictureHeight, Qt::SmoothTransformation) : picture;
}
