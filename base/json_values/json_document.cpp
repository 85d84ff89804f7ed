#include "json_document.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace json_values {

namespace {

// Qt's reader refuses deeper documents.
constexpr int kNestingLimit = 1024;

// Follows the structure of a JSON text, no stricter than Qt's reader (which still reads the text
// afterwards), and notes the byte ranges of the members that a later member of the same key
// replaces: from the member's key to the next member's key.
class RepeatedMembers {
 public:
  explicit RepeatedMembers(const QByteArray& text) : text_(text) {}

  bool scan() {
    if (text_.startsWith("\xef\xbb\xbf")) at_ = 3;
    space();
    if (!value(0)) return false;
    space();
    return at_ == text_.size();
  }
  int stoppedAt() const { return at_; }
  const std::vector<std::pair<int, int>>& ranges() const { return ranges_; }

 private:
  bool more() const { return at_ < text_.size(); }
  char peek() const { return text_.at(at_); }
  void space() {
    while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++at_;
  }
  bool take(char c) {
    if (!more() || peek() != c) return false;
    ++at_;
    return true;
  }

  bool value(int depth) {
    if (!more()) return false;
    switch (peek()) {
      case '{': return object(depth + 1);
      case '[': return array(depth + 1);
      case '"': return string(nullptr);
      default: return scalar();
    }
  }

  bool object(int depth) {
    if (depth > kNestingLimit) return false;
    ++at_;
    space();
    if (take('}')) return true;
    std::vector<int> starts;
    std::vector<int> replaced;  // indexes into starts
    QHash<QString, int> members;
    do {
      space();
      starts.push_back(at_);
      QString key;
      if (!string(&key)) return false;
      const auto earlier = members.find(key);
      if (earlier != members.end()) {
        replaced.push_back(earlier.value());
        earlier.value() = static_cast<int>(starts.size()) - 1;
      } else {
        members.insert(key, static_cast<int>(starts.size()) - 1);
      }
      space();
      if (!take(':')) return false;
      space();
      if (!value(depth)) return false;
      space();
    } while (take(','));
    if (!take('}')) return false;
    // A replaced member always has a later one: its range ends where the next member begins.
    for (const int index : replaced)
      ranges_.emplace_back(starts[static_cast<std::size_t>(index)], starts[static_cast<std::size_t>(index) + 1]);
    return true;
  }

  bool array(int depth) {
    if (depth > kNestingLimit) return false;
    ++at_;
    space();
    if (take(']')) return true;
    do {
      space();
      if (!value(depth)) return false;
      space();
    } while (take(','));
    return take(']');
  }

  // A string, decoded into `decoded` when given (keys are compared as Qt reads them, so that
  // "\u0061" and "a" are one key).
  bool string(QString* decoded) {
    ++at_;
    int run = at_;
    const auto flush = [&] {
      if (decoded != nullptr) decoded->append(QString::fromUtf8(text_.constData() + run, at_ - run));
    };
    while (more()) {
      const char c = peek();
      if (c == '"') {
        flush();
        ++at_;
        return true;
      }
      if (c != '\\') {
        ++at_;
        continue;
      }
      flush();
      ++at_;
      if (!more()) return false;
      const char escaped = peek();
      ++at_;
      QChar character;
      switch (escaped) {
        case '"': character = QLatin1Char('"'); break;
        case '\\': character = QLatin1Char('\\'); break;
        case '/': character = QLatin1Char('/'); break;
        case 'b': character = QLatin1Char('\b'); break;
        case 'f': character = QLatin1Char('\f'); break;
        case 'n': character = QLatin1Char('\n'); break;
        case 'r': character = QLatin1Char('\r'); break;
        case 't': character = QLatin1Char('\t'); break;
        case 'u': {
          if (at_ + 4 > text_.size()) return false;
          bool ok = false;
          const ushort code = text_.mid(at_, 4).toUShort(&ok, 16);
          if (!ok) return false;
          at_ += 4;
          character = QChar(code);
          break;
        }
        default: return false;
      }
      if (decoded != nullptr) decoded->append(character);
      run = at_;
    }
    return false;
  }

  bool scalar() {
    for (const char* word : {"true", "false", "null"}) {
      const int length = static_cast<int>(qstrlen(word));
      if (text_.mid(at_, length) == word) {
        at_ += length;
        return true;
      }
    }
    const int start = at_;
    while (more() && (std::isdigit(static_cast<unsigned char>(peek())) || peek() == '-' || peek() == '+' ||
                      peek() == '.' || peek() == 'e' || peek() == 'E'))
      ++at_;
    return at_ > start;
  }

  const QByteArray& text_;
  int at_ = 0;
  std::vector<std::pair<int, int>> ranges_;
};

// The text without the given ranges; nested ranges fall inside the range that holds them.
QByteArray without(const QByteArray& text, std::vector<std::pair<int, int>> ranges) {
  std::sort(ranges.begin(), ranges.end());
  QByteArray kept;
  kept.reserve(text.size());
  int from = 0;
  for (const auto& [start, end] : ranges) {
    if (start < from) continue;
    kept.append(text.constData() + from, start - from);
    from = end;
  }
  kept.append(text.constData() + from, text.size() - from);
  return kept;
}

}  // namespace

QJsonDocument documentOf(const QByteArray& json, QJsonParseError* error) {
  RepeatedMembers members(json);
  if (!members.scan()) {
    if (error != nullptr) {
      error->error = QJsonParseError::IllegalValue;
      error->offset = members.stoppedAt();
    }
    return QJsonDocument();
  }
  if (members.ranges().empty()) return QJsonDocument::fromJson(json, error);
  return QJsonDocument::fromJson(without(json, members.ranges()), error);
}

}  // namespace json_values
