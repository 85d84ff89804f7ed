/*
 * Keeps videos and live channels as items of one standard item model and paints them as tiles. The
 * two adders store a whole record on an item, under a role that tells its kind; the mouse handler
 * and the delegate read that role back and choose by the type of the variant found there. Two maps
 * lead from an id to its item, but the model owns the items, so maps and model have to be emptied
 * together. The delegate takes its pictures from a cache that repaints the view when one arrives.
 */
#include "fronvel/pages/recommend_list_view.h"

#include "gearbin/common_fun.h"
#include "gearbin/logger.h"
#include "poolrix/shared_view_sig_sender.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QUrl>

namespace {

constexpr int kTileWidth = 92;
constexpr int kTileHeight = 68;
constexpr int kCaptionHeight = 18;
constexpr int kCaptionPixels = 11;
constexpr int kCaptionPadding = 3;

// A title as the tile's tip shows it: the whole of it as text, whatever markup it holds.
QString plainTip(QString title) {
  // The tip keeps white space as it stands, so a newline would split it. Escaping makes a title
  // such as "<b>A</b>" appear with its tags as typed.
  title.remove(QLatin1Char('\n'));
  return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(title.toHtmlEscaped());
}

// Only web pages leave the client: a file or another program's scheme is never handed to the
// desktop (a video's link is the service's, not the user's).
void openVideoLink(const QString& link) {
  const QUrl url(link, QUrl::TolerantMode);
  if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
      !url.host().isEmpty()) {
    QDesktopServices::openUrl(url);
    return;
  }
  Logger::instance()->LogError(QStringLiteral("video link not opened: \"%1\"").arg(link.left(200)));
}

}  // namespace

RecommendListView::RecommendListView(QWidget* parent) : QListView(parent) {
  qRegisterMetaType<MovieDemandInfo>("MovieDemandInfo");
  qRegisterMetaType<LiveRecommendInfo>("LiveRecommendInfo");
  initView();
}

void RecommendListView::initView() {
  setFlow(QListView::LeftToRight);
  setSpacing(2);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The view must be the delegate's parent: that is where the picture cache looks for the view to
  // repaint.
  setItemDelegate(new RecommendListDelegate(this));
  setMouseTracking(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  model_ = new QStandardItemModel(this);
  setModel(model_);
}

// A null pointer is what the maps give for an unknown id, and it leads to a new tile at the end of
// the strip. The model takes ownership of the appended item.
QStandardItem* RecommendListView::itemFor(QStandardItem* known) {
  if (known != nullptr) return known;
  auto* item = new QStandardItem();
  item->setSizeHint(QSize(kTileWidth, kTileHeight));
  model_->appendRow(item);
  return item;
}

// A known id gets its new record on the same item, so the tile keeps its place. Videos and live
// channels have separate maps, so video 7 and channel 7 are two tiles.
void RecommendListView::addMovieDemand(const MovieDemandInfo& info) {
  if (model_ == nullptr) return;
  QStandardItem* item = itemFor(movies_.value(info.id));
  movies_.insert(info.id, item);
  item->setData(QVariant::fromValue(info), kMovieRole);
  item->setData(plainTip(info.title), Qt::ToolTipRole);
}

void RecommendListView::addLiveRecommend(const LiveRecommendInfo& info) {
  if (model_ == nullptr) return;
  QStandardItem* item = itemFor(lives_.value(info.channelId));
  lives_.insert(info.channelId, item);
  item->setData(QVariant::fromValue(info), kLiveRole);
  item->setData(plainTip(info.title), Qt::ToolTipRole);
}

// Removing the rows deletes the items. The maps must be cleared with them, or adding a known id
// again would write through a dangling pointer.
void RecommendListView::clearList() {
  if (model_ != nullptr) model_->removeRows(0, model_->rowCount());
  movies_.clear();
  lives_.clear();
}

// The tile under the pointer at release counts. Between tiles the index is invalid, both variants
// come back empty and neither type test matches.
void RecommendListView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QModelIndex index = indexAt(event->pos());
    const QVariant movie = index.data(kMovieRole);
    const QVariant live = index.data(kLiveRole);
    if (movie.userType() == qMetaTypeId<MovieDemandInfo>())
      openVideoLink(movie.value<MovieDemandInfo>().url);
    else if (live.userType() == qMetaTypeId<LiveRecommendInfo>())
      emit SharedViewSigSender::instance()->sig_openChannel(live.value<LiveRecommendInfo>().channelId);
  }
  QListView::mouseReleaseEvent(event);
}

QFont RecommendListDelegate::captionFont(QFont base) {
  base.setPixelSize(kCaptionPixels);
  return base;
}

int RecommendListDelegate::captionWidth() { return kTileWidth - 2 * kCaptionPadding; }

RecommendListDelegate::RecommendListDelegate(QObject* parent) : QStyledItemDelegate(parent) {
  pictures_.repaintViewOf(this);
}

// Draws the tile without the base class. The order matters: the hover shade goes over the picture
// but under the band, so the title keeps its brightness.
void RecommendListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  painter->save();
  QString title;
  QString pictureName;
  const QVariant movie = index.data(RecommendListView::kMovieRole);
  const QVariant live = index.data(RecommendListView::kLiveRole);
  if (movie.userType() == qMetaTypeId<MovieDemandInfo>()) {
    title = movie.value<MovieDemandInfo>().title;
    pictureName = movie.value<MovieDemandInfo>().picture;
  } else if (live.userType() == qMetaTypeId<LiveRecommendInfo>()) {
    title = live.value<LiveRecommendInfo>().title;
    pictureName = live.value<LiveRecommendInfo>().picture;
  }
  const QRect r = option.rect;
  RowPictures::Look look;
  look.size = r.size();
  // The picture is stretched to fill the tile exactly, whatever its own proportions.
  look.aspect = Qt::IgnoreAspectRatio;
  look.transform = Qt::FastTransformation;
  const QPixmap picture = pictures_.picture(pictureName, CommonFun::RecommendPicture, look);
  if (!picture.isNull()) painter->drawPixmap(r, picture);
  if (option.state & QStyle::State_MouseOver)
    painter->fillRect(r, QBrush(QColor(QStringLiteral("#667E7F7F")), Qt::SolidPattern));
  // The name is on the tile from the start, on a band of its own under the picture's colours.
  const QRect band(r.x(), r.bottom() + 1 - kCaptionHeight, r.width(), kCaptionHeight);
  painter->fillRect(band, QColor(0, 0, 0, 140));
  painter->setFont(captionFont(painter->font()));
  painter->setPen(QColor(QStringLiteral("#ffffff")));
  title.remove(QLatin1Char('\n'));
  const QRect text = band.adjusted(kCaptionPadding, 0, -kCaptionPadding, 0);
  painter->drawText(text, Qt::AlignCenter, painter->fontMetrics().elidedText(title, Qt::ElideRight, text.width()));
  painter->restore();
}
