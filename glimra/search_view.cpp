#include "search_view.h"

#include "module_loader/module_loader.h"

#include <QLabel>
#include <QObject>

namespace {

// In place of the page view when the module is missing: the window says so.
class MissingSearchView : public SearchView {
 public:
  explicit MissingSearchView(QWidget* parent)
      : label_(new QLabel(QStringLiteral("无法显示查找页面：缺少网页组件"), parent)) {
    label_->setAlignment(Qt::AlignCenter);
    QObject::connect(label_, &QObject::destroyed, [this] { delete this; });
  }
  QWidget* widget() override { return label_; }
  void load(const QUrl&) override {}
  void clear() override {}

 private:
  QLabel* label_;
};

// Tells the loader which library this is, so that it looks for the module beside it.
const char kAnchor = 0;

}  // namespace

SearchView* SearchView::make(QWidget* parent, Follows follows, Refused refused) {
  static const auto makeInModule = reinterpret_cast<MakeSearchView>(
      module_loader::resolve(QStringLiteral(VY_GLIMRA_WEB_MODULE), "vy_make_search_view", &kAnchor));
  if (makeInModule != nullptr) return makeInModule(parent, follows, refused);
  return new MissingSearchView(parent);
}
