// Says in an item view that it has nothing to show: a grey note in the middle of the view while
// its model holds no rows, gone with the first row and back with the last one's leaving. The note
// (object name "emptyNote") lets clicks through. UI thread.
#pragma once

#include <QString>

class QAbstractItemView;

void showWhenEmpty(QAbstractItemView* view, const QString& note);
