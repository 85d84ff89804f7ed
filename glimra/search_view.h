// The search window's page view. It is a web view, and the web engine maps some eighty shared
// objects: it lives in a module of its own (glimra_web), loaded when the search window is first
// made. The page goes only where `follows` lets it; each refused address is told to `refused`.
// UI thread.
#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

class SearchView {
 public:
  using Follows = std::function<bool(const QUrl& link)>;
  using Refused = std::function<void(const QUrl& link)>;

  // A view in `parent`, from the module; when the module cannot be loaded, a notice that the page
  // cannot be shown.
  static SearchView* make(QWidget* parent, Follows follows, Refused refused);

  virtual ~SearchView() = default;
  // The view's widget, for layouts; it owns the view.
  virtual QWidget* widget() = 0;
  virtual void load(const QUrl& page) = 0;
  // An empty page.
  virtual void clear() = 0;
};

// The module's door.
extern "C" {
using MakeSearchView = SearchView* (*)(QWidget* parent, const SearchView::Follows& follows,
                                       const SearchView::Refused& refused);
}
