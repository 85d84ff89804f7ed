/*
 * Checks a JSON text by recursive descent with one cursor, at_, and records the byte positions its
 * caller needs to rewrite the text. The first byte of a value picks the routine that reads it;
 * objects and arrays call back for their members, one level deeper. A routine that fails has
 * already stored the error and offset, so its callers just pass false up. The keys of all open
 * objects share one stack and one buffer of decoded text, and each object cuts both back to their
 * earlier size when it closes.
 */
#include "strict_json.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

namespace json_values {

namespace {

constexpr int kNestingLimit = 1024;
// Below this length a number without an exponent is always inside a double's range.
constexpr int kAlwaysInRange = 300;
// Objects with more keys than this are checked for repeated keys by sorting them.
constexpr std::size_t kFewKeys = 16;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHighSurrogate(int unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool isLowSurrogate(int unit) { return unit >= 0xDC00 && unit < 0xE000; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The lead byte's high bits give the sequence length and each following byte carries six bits:
// U+20AC becomes E2 82 AC. The caller turns lone surrogates into U+FFFD first, so none is encoded
// here.
void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Holds raw pointers into the QByteArray, which must outlive the reader and stay unchanged
// meanwhile. One reader serves one call of read(), which moves the result out.
class Reader {
 public:
  explicit Reader(const QByteArray& text)
      : begin_(text.constData()), at_(text.constData()), end_(text.constData() + text.size()) {}

  StrictReading read() {
    // Only at_ skips the mark; offsets still count from begin_, so they index the text as it was
    // given.
    if (end_ - at_ >= 3 && std::memcmp(at_, "\xef\xbb\xbf", 3) == 0) at_ += 3;
    space();
    if (at_ == end_ || (*at_ != '{' && *at_ != '[')) {
      fail(QJsonParseError::IllegalValue);
    } else if (value(0)) {
      space();
      if (at_ != end_) fail(QJsonParseError::GarbageAtEnd);
    }
    return std::move(result_);
  }

 private:
  // A key as read: its bytes in the text when it holds no escape, else its decoded bytes in
  // decoded_; and where its member begins.
  struct Key {
    // An offset from begin_ or, when `decoded` is set, into decoded_. A pointer would dangle once
    // decoded_ grows and reallocates.
    int from;
    int length;
    bool decoded;
    // Offset of the key's opening quote, where a cut of this member starts.
    int member;
  };

  // Takes the offset from at_ as it stands, so a routine that wants to report an earlier byte
  // moves at_ back first.
  bool fail(QJsonParseError::ParseError error) {
    result_.error = error;
    result_.offset = static_cast<int>(at_ - begin_);
    return false;
  }
  int offset() const { return static_cast<int>(at_ - begin_); }
  void space() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }
  bool take(char c) {
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }

  // `depth` counts the containers open around this value, so the outermost object or array is read
  // at depth 1.
  bool value(int depth) {
    if (at_ == end_) return fail(QJsonParseError::IllegalValue);
    switch (*at_) {
      case '{': return object(depth + 1);
      case '[': return array(depth + 1);
      case '"': return string(nullptr);
      case 't': return literal("true", 4);
      case 'f': return literal("false", 5);
      case 'n': return literal("null", 4);
      default: return isDigit(*at_) || *at_ == '-' ? number() : fail(QJsonParseError::IllegalValue);
    }
  }

  // What follows the word is left to the caller: in [truex] the x fails as a missing separator.
  bool literal(const char* word, int length) {
    if (end_ - at_ < length || std::memcmp(at_, word, static_cast<std::size_t>(length)) != 0)
      return fail(QJsonParseError::IllegalValue);
    at_ += length;
    return true;
  }

  bool object(int depth) {
    if (depth > kNestingLimit) return fail(QJsonParseError::DeepNesting);
    ++at_;
    space();
    if (take('}')) return true;
    // Keys below this index belong to enclosing objects. Nested objects restore both sizes before
    // they return, so at the closing brace the keys from `first` on are this object's alone.
    const std::size_t first = keys_.size();
    const std::size_t decodedBefore = decoded_.size();
    for (;;) {
      if (at_ == end_) return fail(QJsonParseError::UnterminatedObject);
      if (*at_ != '"') return fail(QJsonParseError::IllegalValue);
      Key key{0, 0, false, offset()};
      if (!string(&key)) return false;
      keys_.push_back(key);
      space();
      if (!take(':')) return fail(QJsonParseError::MissingNameSeparator);
      space();
      if (!value(depth)) return false;
      space();
      if (take('}')) break;
      if (!take(','))
        return fail(at_ == end_ ? QJsonParseError::UnterminatedObject : QJsonParseError::MissingValueSeparator);
      space();
      // Refuses a comma before the closing brace, as in {"a":1,}, which would otherwise be
      // reported as an illegal value.
      if (at_ != end_ && *at_ == '}') return fail(QJsonParseError::MissingObject);
    }
    // Has to come before the two resizes, since it compares the keys and decoded text they
    // discard.
    noteReplaced(first);
    keys_.resize(first);
    decoded_.resize(decodedBefore);
    return true;
  }

  bool array(int depth) {
    if (depth > kNestingLimit) return fail(QJsonParseError::DeepNesting);
    ++at_;
    space();
    if (take(']')) return true;
    for (;;) {
      if (at_ == end_) return fail(QJsonParseError::UnterminatedArray);
      if (!value(depth)) return false;
      space();
      if (take(']')) return true;
      if (!take(','))
        return fail(at_ == end_ ? QJsonParseError::UnterminatedArray : QJsonParseError::MissingValueSeparator);
      space();
      if (at_ != end_ && *at_ == ']') return fail(QJsonParseError::MissingObject);
    }
  }

  // The view lasts only until decoded_ changes; noteReplaced compares keys while no string is
  // being read.
  std::string_view keyText(const Key& key) const {
    const char* base = key.decoded ? decoded_.data() : begin_;
    return {base + key.from, static_cast<std::size_t>(key.length)};
  }

  // Every member of the object's keys (from `first` on) that a later one of the same key replaces.
  void noteReplaced(std::size_t first) {
    const std::size_t count = keys_.size() - first;
    // The cut ends at the next key's opening quote and so takes the comma along: in
    // {"a":1,"b":2,"a":3} the range is 1 to 7, leaving {"b":2,"a":3}. A replaced member has a
    // later one after it, so index + 1 exists.
    const auto replace = [&](std::size_t index) {
      result_.replaced.emplace_back(keys_[index].member, keys_[index + 1].member);
    };
    // Comparing pairs needs no allocation and at most 120 comparisons for 16 keys; sorting keeps a
    // huge object from costing quadratic time.
    if (count <= kFewKeys) {
      for (std::size_t i = first; i + 1 < keys_.size(); ++i)
        for (std::size_t j = i + 1; j < keys_.size(); ++j)
          if (keyText(keys_[i]) == keyText(keys_[j])) {
            replace(i);
            // One later match is enough; going on would record the same range twice for a key
            // given three times.
            break;
          }
      return;
    }
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = first + i;
    // Stability keeps equal keys in the text's order; without it the member kept might not be the
    // last one given.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keyText(keys_[a]) < keyText(keys_[b]); });
    // In each run of one key, in the text's order, the last member stays.
    for (std::size_t i = 0; i + 1 < count; ++i)
      if (keyText(keys_[order[i]]) == keyText(keys_[order[i + 1]])) replace(order[i]);
  }

  // A string; for a key, where its text is (decoded only when it holds an escape).
  bool string(Key* key) {
    ++at_;
    // Only a mark right after the opening quote is noted. at_ stays put, so the loop below still
    // reads the mark as ordinary UTF-8 and it remains part of a key's compared text.
    if (end_ - at_ >= 3 && static_cast<unsigned char>(at_[0]) == 0xEF && std::memcmp(at_, "\xef\xbb\xbf", 3) == 0)
      result_.byteOrderMarks.push_back(offset());
    const char* run = at_;
    bool escaped = false;
    const std::size_t decodedFrom = decoded_.size();
    while (at_ != end_) {
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        if (key != nullptr) {
          if (escaped) {
            decoded_.append(run, static_cast<std::size_t>(at_ - run));
            *key = {static_cast<int>(decodedFrom), static_cast<int>(decoded_.size() - decodedFrom), true, key->member};
          } else {
            *key = {static_cast<int>(run - begin_), static_cast<int>(at_ - run), false, key->member};
          }
        }
        ++at_;
        return true;
      }
      if (c == '\\') {
        if (key != nullptr) decoded_.append(run, static_cast<std::size_t>(at_ - run));
        escaped = true;
        if (!escape(key != nullptr)) return false;
        run = at_;
      } else if (c < 0x20) {
        return fail(QJsonParseError::IllegalValue);
      } else if (c < 0x80) {
        ++at_;
      } else if (!utf8Sequence()) {
        return fail(QJsonParseError::IllegalUTF8String);
      }
    }
    return fail(QJsonParseError::UnterminatedString);
  }

  // One escape, at its backslash; its character goes to decoded_ when `keep`.
  bool escape(bool keep) {
    // Kept so that a bad escape or a lone surrogate is reported at its backslash.
    const char* backslash = at_;
    ++at_;
    if (at_ == end_) return fail(QJsonParseError::UnterminatedString);
    char32_t code = 0;
    switch (*at_) {
      case '"': code = '"'; break;
      case '\\': code = '\\'; break;
      case '/': code = '/'; break;
      case 'b': code = '\b'; break;
      case 'f': code = '\f'; break;
      case 'n': code = '\n'; break;
      case 'r': code = '\r'; break;
      case 't': code = '\t'; break;
      case 'u': {
        const int unit = hexAt(at_ + 1);
        if (unit < 0) {
          at_ = backslash;
          return fail(QJsonParseError::IllegalEscapeSequence);
        }
        at_ += 5;
        code = static_cast<char32_t>(unit);
        if (isHighSurrogate(unit) && end_ - at_ >= 2 && at_[0] == '\\' && at_[1] == 'u') {
          const int low = hexAt(at_ + 2);
          if (isLowSurrogate(low)) {
            at_ += 6;
            code = 0x10000 + ((code - 0xD800) << 10) + static_cast<char32_t>(low - 0xDC00);
          }
        }
        if (isHighSurrogate(static_cast<int>(code)) || isLowSurrogate(static_cast<int>(code))) {
          // Half a pair alone, which the grammar allows: it stands for no character, so it reads
          // as U+FFFD (Qt's reader would keep the half in the string as it is).
          code = 0xFFFD;
          result_.loneSurrogates.push_back(static_cast<int>(backslash - begin_));
        }
        if (keep) appendUtf8(decoded_, code);
        // at_ is already past the whole escape here; the step after the switch is for the
        // one-letter escapes.
        return true;
      }
      default: at_ = backslash; return fail(QJsonParseError::IllegalEscapeSequence);
    }
    ++at_;
    if (keep) decoded_ += static_cast<char>(code);
    return true;
  }

  // The four hex digits at `at`, or -1.
  int hexAt(const char* at) const {
    if (end_ - at < 4) return -1;
    int unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = hexValue(at[i]);
      if (digit < 0) return -1;
      unit = unit * 16 + digit;
    }
    return unit;
  }

  // One UTF-8 sequence of two to four bytes, in the shortest form and of a code point that is no
  // surrogate and not above U+10FFFF.
  bool utf8Sequence() {
    // Past the end this gives 0, which is no continuation byte, so a sequence cut short by the end
    // of the text fails without a length check of its own.
    const auto byte = [&](std::ptrdiff_t i) { return at_ + i < end_ ? static_cast<unsigned char>(at_[i]) : 0; };
    const auto continuation = [&](std::ptrdiff_t i) { return (byte(i) & 0xC0) == 0x80; };
    const unsigned char lead = byte(0);
    const unsigned char second = byte(1);
    int length = 0;
    // C0 and C1 are left out, since they could only begin overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      // The second byte settles the bounds: after E0, anything below A0 is overlong; after ED, A0
      // and above would be a surrogate.
      const bool fits = lead == 0xE0 ? second >= 0xA0 : lead == 0xED ? second < 0xA0 : true;
      if (!fits) return false;
      length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      // After F0, a second byte below 90 is overlong; after F4, 90 and above passes U+10FFFF.
      const bool fits = lead == 0xF0 ? second >= 0x90 : lead == 0xF4 ? second < 0x90 : true;
      if (!fits) return false;
      length = 4;
    } else {
      return false;
    }
    for (int i = 1; i < length; ++i)
      if (!continuation(i)) return false;
    at_ += length;
    return true;
  }

  bool number() {
    const char* start = at_;
    // Moves back to the number's first byte, so the offset reported is where it starts, not where
    // it went wrong.
    const auto refuse = [&] {
      at_ = start;
      return fail(QJsonParseError::IllegalNumber);
    };
    take('-');
    if (take('0')) {
      // A leading zero must stand alone: 0 and 0.5 pass, 01 does not.
      if (at_ != end_ && isDigit(*at_)) return refuse();
    } else if (at_ != end_ && isDigit(*at_)) {
      while (at_ != end_ && isDigit(*at_)) ++at_;
    } else {
      return refuse();
    }
    if (take('.')) {
      if (at_ == end_ || !isDigit(*at_)) return refuse();
      while (at_ != end_ && isDigit(*at_)) ++at_;
    }
    bool exponent = false;
    if (take('e') || take('E')) {
      if (!take('+')) take('-');
      if (at_ == end_ || !isDigit(*at_)) return refuse();
      while (at_ != end_ && isDigit(*at_)) ++at_;
      exponent = true;
    }
    // The conversion serves only as a range check and its value is dropped: 1e400 fits the grammar
    // above but is refused here.
    if (exponent || at_ - start > kAlwaysInRange) {
      // Qt's reader refuses a number that overflows a double or underflows it to zero.
      double number = 0;
      if (std::from_chars(start, at_, number).ec != std::errc()) return refuse();
    }
    return true;
  }

  const char* const begin_;
  const char* at_;
  const char* const end_;
  std::vector<Key> keys_;  // of the objects being read, outermost first
  std::string decoded_;    // the decoded keys of those objects
  StrictReading result_;
};

}  // namespace

StrictReading readStrictly(const QByteArray& text) { return Reader(text).read(); }

}  // namespace json_values
