/*
 * Shows local channel matches for a typed text as a list, or a hint button when there are none.
 * With matches, showSearchInfoList refills the model, sizes the popup to the rows and shows it;
 * the delegate paints each row from the SearchInfo stored on its item. A mouse release over a row
 * sends that record from the view through the widget's clickedItem to the outside, while a hint
 * button emits sigSearch. Hover colours come from the current skin and change with skinChanged.
 */
#include "fronvel/panel/search_result_widget.h"

#include "fronvel/pages/local_channel_list.h"
#include "gearbin/logger.h"
#include "poolrix/shared_view_sig_sender.h"
#include "stagery/skin_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 30;
// The item role that holds a row's whole SearchInfo. addSearchInfo writes it, and painting and
// clicks read it back, so they must all use the same role.
constexpr int kDataRole = Qt::UserRole + 1;

QString buttonStyle(const QString& hover) {
  return QStringLiteral(
             "QPushButton{border:none;text-align:left;padding-left:9px; font-size: 12px; color:#1c1c1c}"
             "QPushButton:hover{background-color:%1;}")
      .arg(hover);
}

}  // namespace

SearchResultListDelegate::SearchResultListDelegate(QObject* parent) : QStyledItemDelegate(parent) {
  if (SkinView::instance()->hasCurrentSkin()) applySkin(SkinView::instance()->getCurrentSkin());
}

void SearchResultListDelegate::applySkin(const SkinData& skin) {
  hover_ = QColor(skin.getBgHoverColorName());
  selected_ = skin.getBgSelColor();
}

void SearchResultListDelegate::slot_skinChanged(QVariant vskindata) {
  if (vskindata.canConvert<SkinData>()) applySkin(vskindata.value<SkinData>());
}

void SearchResultListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  painter->save();
  // Selection is tested before hover, so a selected row keeps its selection colour under the
  // mouse.
  if (option.state & QStyle::State_Selected)
    painter->fillRect(option.rect, selected_);
  else if (option.state & QStyle::State_MouseOver)
    painter->fillRect(option.rect, hover_);
  const QVariant value = index.data(kDataRole);
  // A row without a SearchInfo gets only its background; the base delegate's paint is not called,
  // so nothing else draws text for it.
  if (value.canConvert<SearchInfo>()) {
    const SearchInfo info = value.value<SearchInfo>();
    painter->setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
    const int x = option.rect.left() + leftMargin_;
    // Centres the 16-pixel picture in a 30-pixel row: (30 - 16) / 2 = 7. The caption starts 21
    // pixels right of the picture's left edge, so in a row that begins at 0 the picture is at 6
    // and the text at 27, with a gap of 5 between them.
    const int y = option.rect.top() + 7;
    if (!info.picture.isNull())
      painter->drawPixmap(x, y, info.picture.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    QFont font;
    font.setPointSize(8);
    painter->setFont(font);
    painter->setPen(QColor(QStringLiteral("#1c1c1c")));
    QString caption = painter->fontMetrics().elidedText(info.text, Qt::ElideRight, option.rect.width() - 21);
    caption.remove(QLatin1Char('\n'));
    painter->drawText(QRect(x + 21, y, option.rect.width() - 21, 16), Qt::AlignLeft | Qt::AlignVCenter, caption);
  }
  painter->restore();
}

SearchResultListView::SearchResultListView(QWidget* parent)
    : QListView(parent), model_(new QStandardItemModel(this)), delegate_(new SearchResultListDelegate()) {
  setModel(model_);
  setItemDelegateForColumn(0, delegate_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setMouseTracking(true);
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::skinChanged, delegate_,
          &SearchResultListDelegate::slot_skinChanged);
}

// The delegate has no parent: it goes with the view.
SearchResultListView::~SearchResultListView() { delete delegate_; }

// Keeps one row per key: when the map already knows the key, only the record on its item is
// replaced and the row stays where it is. QMap::value gives null for an unknown key, which starts
// a new row.
void SearchResultListView::addSearchInfo(const SearchInfo& info) {
  QStandardItem* item = items_.value(info.key);
  if (!item) {
    item = new QStandardItem();
    items_.insert(info.key, item);
    model_->appendRow(item);
    item->setSizeHint(QSize(0, kRowHeight));
  }
  item->setData(QVariant::fromValue(info), kDataRole);
}

void SearchResultListView::clearSearchInfo() {
  // Clearing the model deletes its items, so the map of pointers must be emptied with it;
  // otherwise the next addSearchInfo with an old key would write to a freed item.
  model_->clear();
  items_.clear();
}

int SearchResultListView::rowCount() const { return model_->rowCount(); }

void SearchResultListView::adjustHeight() {
  const int rows = model_->rowCount();
  // Three rows give 3 * 30 + 10 = 100 pixels. An empty list keeps its former height.
  if (rows > 0) setFixedHeight(rows * kRowHeight + 10);
}

void SearchResultListView::mouseReleaseEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->pos());
  // A release that hits no row gives an invalid index and sends nothing.
  if (!index.isValid() || index.row() >= model_->rowCount()) return;
  const QVariant value = index.data(kDataRole);
  if (value.canConvert<SearchInfo>()) emit sigClickedItem(value.value<SearchInfo>());
}

SearchResultWidget::SearchResultWidget(QWidget* parent) : RoundRectWidget(parent) {
  qRegisterMetaType<SearchInfo>("SearchInfo");
  setObjectName(QStringLiteral("SearchResultWidget"));
  resize(270, 110);
  setMinimumWidth(270);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  list_ = new SearchResultListView(this);
  list_->setObjectName(QStringLiteral("listView"));
  list_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  hint_ = new QWidget(this);
  hint_->setObjectName(QStringLiteral("hintWidget"));
  hint_->setFixedHeight(70);
  auto* hintLayout = new QVBoxLayout(hint_);
  hintLayout->setContentsMargins(1, 1, 1, 0);
  hintLayout->setSpacing(0);
  noResult_ = new QPushButton(QStringLiteral("无本地搜索结果"), hint_);
  noResult_->setObjectName(QStringLiteral("noResultButton"));
  about_ = new QPushButton(QStringLiteral("..."), hint_);
  about_->setObjectName(QStringLiteral("aboutButton"));
  for (QPushButton* button : {noResult_, about_}) {
    button->setFixedHeight(30);
    hintLayout->addWidget(button);
  }
  hintLayout->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  layout->addWidget(list_);
  layout->addWidget(hint_);
  // Connects the on_..._clicked slots by the children's object names, so both buttons must exist
  // and be named before this call. Renaming a button or its slot alone breaks the link without a
  // compile error.
  QMetaObject::connectSlotsByName(this);

  // A tool window that takes no focus: the search box keeps typing while it shows, and a click
  // into it reaches the rows before the box's editing ends.
  setWindowFlags(Qt::FramelessWindowHint | Qt::Tool | Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  applyHoverColour(SkinView::instance()->hasCurrentSkin() ? SkinView::instance()->getCurrentSkin().getBgHoverColorName()
                                                          : QStringLiteral("#E8D2DD"));
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::skinChanged, this,
          &SearchResultWidget::slot_skinChanged);
  connect(list_, &SearchResultListView::sigClickedItem, this, &SearchResultWidget::clickedItem);
}

void SearchResultWidget::applyHoverColour(const QString& colour) {
  noResult_->setStyleSheet(buttonStyle(colour));
  about_->setStyleSheet(buttonStyle(colour));
}

void SearchResultWidget::slot_skinChanged(QVariant vskindata) {
  if (vskindata.canConvert<SkinData>()) applyHoverColour(vskindata.value<SkinData>().getBgHoverColorName());
}

void SearchResultWidget::showSearchInfoList(QString text, bool searched) {
  // Remembered for the about button, which sends it later with sigSearch.
  searchText_ = text;
  if (searchType_ == e_searchChannel) {
    Logger::instance()->LogDebug(QStringLiteral("e_searchChannel: ") + text);
    QList<SearchInfo> rows;
    LocalChannelList::instance()->search(text, rows);
    if (!rows.isEmpty()) {
      // addSearchInfo only adds or updates rows, so without this the matches of the previous text
      // would remain.
      list_->clearSearchInfo();
      for (const SearchInfo& row : rows) list_->addSearchInfo(row);
      hint_->hide();
      list_->adjustHeight();
      list_->show();
      // Has to follow adjustHeight, which fixes the list height that the popup copies here.
      setFixedHeight(list_->height());
    } else {
      hint_->show();
      list_->hide();
      // A channel the local index lacks may still be one the service knows (by its id, say).
      noResult_->setText(searched ? QStringLiteral("没有找到该频道")
                                  : QStringLiteral("没有搜到本地结果，按回车搜索频道"));
      about_->hide();
      // The hint is 70 pixels high with room for two 30-pixel buttons; with the about button
      // hidden, 70 - 30 = 40 remain.
      setFixedHeight(hint_->height() - 30);
    }
  }
  showNormal();
}

void SearchResultWidget::clickedItem(SearchInfo searchInfo) { emit sigClickedItem(searchInfo); }

// Sends an empty text with the search type; the remembered text goes out only through the about
// button.
void SearchResultWidget::on_noResultButton_clicked() { emit sigSearch(QString(), searchType_); }

void SearchResultWidget::on_aboutButton_clicked() { emit sigSearch(searchText_, searchType_); }
