/*
 * Fills the two arrow addresses into a fixed list of QMenu rules and joins the list into one
 * string ready for setStyleSheet.
 */
#include "menu_style.h"

#include <QStringList>

namespace kitvel {

QString menuStyleSheet(const QString& arrow, const QString& hoveredArrow) {
  const QStringList rules = {
      QStringLiteral("QMenu{background:white;border:1px solid lightgray;border-radius:5px;}"),
      QStringLiteral("QMenu::item{padding:3px 28px 3px 28px;margin:1px 2px 1px 2px;}"),
      QStringLiteral("QMenu::item:selected:enabled{background:rgb(143,219,253);color: white;}"),
      QStringLiteral("QMenu::item:selected:!enabled{background:transparent;}"),
      QStringLiteral("QMenu::separator{height:1px;background-color:rgb(230,238,243);margin:2px 0px 2px 0px;}"),
      QStringLiteral("QMenu::icon{padding:6px 6px 6px;}"),
      QStringLiteral("QMenu::right-arrow{image: url(%1);}").arg(arrow),
      QStringLiteral("QMenu::right-arrow:selected:enabled{image: url(%1);}").arg(hoveredArrow),
  };
  // The separator is plain white space, which a style sheet ignores between rules, so an entry has
  // to carry its own selector and closing brace.
  return rules.join(QStringLiteral("\t\t\t\t  "));
}

}  // namespace kitvel
