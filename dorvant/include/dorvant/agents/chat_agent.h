// One-to-one chat. Lives on the agent thread.
// Incomplete: so far it is only built and placed on the agent thread; it sends no
// requests and handles no answers yet.
#pragma once

#include "dorvant/export.h"

#include <QObject>

class DORVANT_EXPORT ChatAgent : public QObject {
  Q_OBJECT
 public:
  ChatAgent();
};
