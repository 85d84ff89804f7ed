// The skin chooser: one coloured tile per skin it is given, its name under it as plain text; a
// click marks the tile and emits sig_skinChosen(id). The caller hands in the skins and stores the
// choice. UI thread; created on first use, closing hides it.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QGridLayout;

struct SkinChoice {
  quint64 id = 0;
  QString name;
  QColor colour;
};

class SkinSelector : public QWidget {
  Q_OBJECT
 public:
  // The process's chooser, made on first use; another is for pictures of it.
  static SkinSelector* instance();
  explicit SkinSelector(QWidget* parent = nullptr);

  void setSkins(const QList<SkinChoice>& skins, quint64 currentId);
  quint64 currentId() const { return current_; }

 signals:
  void sig_skinChosen(quint64 id);

 private:
  void choose(quint64 id);

  QGridLayout* tiles_;
  QList<SkinChoice> skins_;
  quint64 current_ = 0;
};
