// Byte limits of the texts the group windows send: the service keeps names, remarks,
// introductions, notices and cards in fixed byte fields, which the agent would otherwise cut,
// possibly inside a character. A change that would take a text to the limit or beyond is undone
// whole (the field gets its last accepted text back), never cut. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"

#include <QString>

class QLineEdit;
class QTextEdit;

// Sizes of the service's fields, terminating zero included: a text must stay below them.
namespace group_limits {
constexpr int kName = 64;
constexpr int kRemark = 64;
constexpr int kIntroduction = 256;
constexpr int kNotice = 256;
constexpr int kCardNickname = 64;
constexpr int kCardPhone = 20;
constexpr int kCardEmail = 32;
constexpr int kCardRemark = 500;
// An application to join, and the reason of a refusal or of an answer to an invitation.
constexpr int kApplication = 64;
constexpr int kReason = 128;
}  // namespace group_limits

class FRONVEL_EXPORT Utf8Limit {
 public:
  explicit Utf8Limit(int bytes) : bytes_(bytes) {}
  // True when the text's UTF-8 form is shorter than the limit; it is then the last accepted.
  bool accept(const QString& text);
  const QString& lastAccepted() const { return last_; }

 private:
  const int bytes_;
  QString last_;
};

// Keeps the field below the limit for its whole life (a QTextEdit by its plain text).
FRONVEL_EXPORT void limitUtf8(QLineEdit* edit, int bytes);
FRONVEL_EXPORT void limitUtf8(QTextEdit* edit, int bytes);
