/*
 * Turns JSON text into a read-only tree of values and writes such values back as compact text.
 * JsonDocument::Parse runs a recursive parser over the text, which reports scalars, keys and
 * container starts and ends to a builder. The builder collects the entries of open containers on
 * two stacks and, at each Close, copies the finished run into memory blocks that are not moved or
 * resized afterwards. Values hold plain pointers into those blocks, so they are cheap to copy but
 * valid only while the blocks live. Finish hands the blocks to the document and must come after
 * the last Close; if parsing fails it is not called and the document is reset to null.
 */
#include "engine/data/JsonDocument.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

namespace engine {

// ---- values

JsonValue JsonValue::Boolean(bool v) {
  JsonValue j;
  j.kind_ = Kind::Boolean;
  j.u_.boolean = v;
  return j;
}

// Stores the sign as given. The rule that non-negative integers are Unsigned is kept by
// JsonDocumentBuilder::Integer, so code that calls this directly with 5 gets a kind the parser
// would not produce for it.
JsonValue JsonValue::Integer(int64_t v) {
  JsonValue j;
  j.kind_ = Kind::Integer;
  j.u_.integer = v;
  return j;
}

JsonValue JsonValue::Unsigned(uint64_t v) {
  JsonValue j;
  j.kind_ = Kind::Unsigned;
  j.u_.unsigned_ = v;
  return j;
}

JsonValue JsonValue::Float(double v) {
  JsonValue j;
  j.kind_ = Kind::Float;
  j.u_.number = v;
  return j;
}

// Keeps only the pointer and the length; nothing is copied and no terminator is expected. The
// builder passes text it has already copied into its blocks.
JsonValue JsonValue::String(std::string_view text) {
  JsonValue j;
  j.kind_ = Kind::String;
  j.u_.text = text.data();
  j.count_ = static_cast<uint32_t>(text.size());
  return j;
}

JsonValue JsonValue::Array(std::span<const JsonValue> elements) {
  JsonValue j;
  j.kind_ = Kind::Array;
  j.u_.elements = elements.data();
  j.count_ = static_cast<uint32_t>(elements.size());
  return j;
}

JsonValue JsonValue::Object(std::span<const JsonMember> members) {
  JsonValue j;
  j.kind_ = Kind::Object;
  j.u_.members = members.data();
  j.count_ = static_cast<uint32_t>(members.size());
  return j;
}

// The kind is tested first because u_.number is the active union member only for a Float.
bool JsonValue::IsNonFinite() const { return kind_ == Kind::Float && !std::isfinite(u_.number); }

// Integers of magnitude above 2^53 may be rounded to a neighbouring double. A value that is not a
// number gives 0.
double JsonValue::AsDouble() const {
  switch (kind_) {
    case Kind::Integer:
      return static_cast<double>(u_.integer);
    case Kind::Unsigned:
      return static_cast<double>(u_.unsigned_);
    case Kind::Float:
      return u_.number;
    default:
      return 0;
  }
}

// The kind check keeps a scalar's payload from being read as a pointer; a wrong kind gives an
// empty span, so loops over it simply do nothing.
std::span<const JsonValue> JsonValue::Elements() const {
  if (!IsArray()) return {};
  return {u_.elements, count_};
}

std::span<const JsonMember> JsonValue::Members() const {
  if (!IsObject()) return {};
  return {u_.members, count_};
}

// A linear scan, so the cost grows with the member count. For other kinds Members() is empty and
// the result is a null pointer, which differs from a pointer to a value of kind Null. The pointer
// refers into the document's blocks.
const JsonValue* JsonValue::Find(std::string_view key) const {
  for (const JsonMember& m : Members())
    if (m.key == key) return &m.value;
  return nullptr;
}

namespace {

// Escapes only what JSON requires: quotes, backslashes and control characters. Other bytes, UTF-8
// sequences included, pass through unchanged.
void DumpString(std::string_view s, std::string& out) {
  out += '"';
  for (const char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[(c >> 4) & 0xf];
          out += kHex[c & 0xf];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// to_chars without a precision writes the shortest digits that read back to the same value,
// independent of the locale. 32 bytes are enough: a 64-bit integer needs at most 20 characters and
// a double at most 24.
template <class T>
void DumpNumber(T v, std::string& out) {
  char buffer[32];
  const auto res = std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, res.ptr);
}

}  // namespace

void JsonValue::DumpTo(std::string& out) const {
  switch (kind_) {
    case Kind::Null:
      out += "null";
      return;
    case Kind::Boolean:
      out += u_.boolean ? "true" : "false";
      return;
    case Kind::Integer:
      DumpNumber(u_.integer, out);
      return;
    case Kind::Unsigned:
      DumpNumber(u_.unsigned_, out);
      return;
    case Kind::Float: {
      // JSON has no spelling for infinities or NaN, so they become null and do not read back as
      // numbers.
      if (!std::isfinite(u_.number)) {
        out += "null";
        return;
      }
      // The search below starts here because `out` may already hold other values, whose dots or
      // letters would otherwise hide a missing fraction. 1e22 is written as "1e+22" and is left
      // alone because of its 'e'.
      const size_t start = out.size();
      DumpNumber(u_.number, out);
      // "3.0", not "3": read back, it must still be a number with a fraction.
      if (out.find_first_of(".e", start) == std::string::npos) out += ".0";
      return;
    }
    case Kind::String:
      DumpString(AsString(), out);
      return;
    case Kind::Array: {
      out += '[';
      bool first = true;
      for (const JsonValue& e : Elements()) {
        if (!first) out += ',';
        first = false;
        e.DumpTo(out);
      }
      out += ']';
      return;
    }
    case Kind::Object: {
      out += '{';
      bool first = true;
      for (const JsonMember& m : Members()) {
        if (!first) out += ',';
        first = false;
        DumpString(m.key, out);
        out += ':';
        m.value.DumpTo(out);
      }
      out += '}';
      return;
    }
  }
}

std::string JsonValue::Dump() const {
  std::string out;
  DumpTo(out);
  return out;
}

// ---- building

JsonDocumentBuilder::JsonDocumentBuilder(JsonDocument& document, int maxDepth)
    : document_(document), maxDepth_(maxDepth) {}

// Hands out memory from the current block and starts a new one when the rest is too small; that
// rest is then left unused. Blocks are freed only as a whole, so earlier addresses stay valid
// while later ones are handed out.
void* JsonDocumentBuilder::Allocate(size_t bytes) {
  // Containers need their values' alignment; strings are packed after them.
  constexpr size_t kAlign = alignof(JsonMember);
  // The outer remainder turns a full step into zero. With an alignment of 8, an address ending in
  // 5 gives (8 - 5) % 8 = 3, and an aligned one gives (8 - 0) % 8 = 0.
  const size_t pad = (kAlign - reinterpret_cast<uintptr_t>(free_) % kAlign) % kAlign;
  if (free_ == nullptr || pad + bytes > freeBytes_) {
    // A request larger than the planned block gets a block of exactly its size. Planned sizes
    // double from 16 KiB up to 1 MiB, so big documents need few blocks and small ones waste
    // little.
    const size_t size = std::max(bytes, nextBlock_);
    nextBlock_ = std::min<size_t>(nextBlock_ * 2, 1024 * 1024);
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
    free_ = blocks_.back().get();
    freeBytes_ = size;
    // No padding is needed at the start of a fresh block: array new of std::byte returns storage
    // aligned for any fundamental type.
    void* at = free_;
    free_ += bytes;
    freeBytes_ -= bytes;
    return at;
  }
  void* at = free_ + pad;
  free_ += pad + bytes;
  freeBytes_ -= pad + bytes;
  return at;
}

// Lets the caller's text go away or be overwritten after the call. Empty text takes no memory and
// gives a view with a null pointer and length 0.
std::string_view JsonDocumentBuilder::Copy(std::string_view text) {
  if (text.empty()) return {};
  char* at = static_cast<char*>(Allocate(text.size()));
  std::memcpy(at, text.data(), text.size());
  return {at, text.size()};
}

// Every value, a closed container included, enters its parent here. Outside any container it
// becomes the root, and a second one there would replace the first. Inside an object it takes the
// key last given to Key, so Key must be called before each member's value.
void JsonDocumentBuilder::Put(JsonValue value) {
  if (frames_.empty()) {
    root_ = value;
  } else if (frames_.back().object) {
    members_.push_back({frames_.back().key, value});
  } else {
    elements_.push_back(value);
  }
}

// With maxDepth 2, "[[1]]" is accepted and the third bracket of "[[[" is refused. The mark records
// the stack height at opening: nested containers remove their entries when they close, so
// everything above the mark at Close belongs to this container.
bool JsonDocumentBuilder::Open(bool object) {
  if (frames_.size() >= static_cast<size_t>(maxDepth_)) return false;
  frames_.push_back({object, object ? members_.size() : elements_.size(), {}});
  return true;
}

namespace {

// A key given twice keeps its last value (its earlier places are dropped), as the common JSON
// readers do; a reflected field then reads one value, and no duplicate counts as unknown. Each
// repeated key is added to `repeatedKeys` once.
void KeepLastOfRepeatedKeys(std::vector<JsonMember>& members, size_t mark,
                            std::vector<std::string_view>& repeatedKeys) {
  // Only members from `mark` on belong to the closing object; those below it are entries of
  // enclosing objects still open and must not be touched.
  const size_t n = members.size() - mark;
  if (n < 2) return;
  const auto key = [&members, mark](size_t i) { return members[mark + i].key; };
  // At most 120 pairs for 16 members, compared without allocating. Larger objects go straight to
  // the sort, which avoids quadratic work.
  if (n <= 16) {
    // A component's or an entry's handful of members: pair by pair, and mostly nothing to do.
    bool repeated = false;
    for (size_t i = 0; i < n && !repeated; ++i)
      for (size_t k = i + 1; k < n && !repeated; ++k) repeated = key(i) == key(k);
    if (!repeated) return;
  }
  // Ordered by key, the text's order kept among equal keys: every member followed by one of the
  // same key is an earlier place of that key.
  std::vector<size_t> byKey(n);
  for (size_t i = 0; i < n; ++i) byKey[i] = i;
  // Indices are sorted instead of members so that the text's order can be restored afterwards. The
  // sort must be stable: for keys a, b, a it gives 0, 2, 1, which marks place 0 as dropped and
  // keeps place 2, the later one.
  std::stable_sort(byKey.begin(), byKey.end(), [&key](size_t x, size_t y) { return key(x) < key(y); });
  std::vector<bool> dropped(n);
  bool any = false;
  for (size_t i = 0; i + 1 < n; ++i) {
    if (key(byKey[i]) != key(byKey[i + 1])) continue;
    // Reports a key only at the first of its run: for a, a, a both earlier places are dropped but
    // the key is added once. The views point into the builder's blocks, not into the member stack,
    // so they outlive the resize below.
    if (i == 0 || key(byKey[i - 1]) != key(byKey[i])) repeatedKeys.push_back(key(byKey[i]));
    dropped[byKey[i]] = true;
    any = true;
  }
  if (!any) return;
  // Compacts in place. `kept` never passes the place being read, so no member is overwritten
  // before it has been looked at. For a, b, a the result is b, a.
  size_t kept = mark;
  for (size_t i = 0; i < n; ++i)
    if (!dropped[i]) members[kept++] = members[mark + i];
  members.resize(kept);
}

}  // namespace

void JsonDocumentBuilder::Close() {
  // The frame is copied and popped before Put, so that the finished container goes to its parent
  // and not into itself. Calling this without an open container is not allowed.
  const Frame frame = frames_.back();
  frames_.pop_back();
  if (frame.object) {
    KeepLastOfRepeatedKeys(members_, frame.mark, repeatedKeys_);
    // Counted after the repeated keys are gone, so the stored array holds exactly the members that
    // remain.
    const size_t n = members_.size() - frame.mark;
    auto* at = n ? static_cast<JsonMember*>(Allocate(n * sizeof(JsonMember))) : nullptr;
    std::copy(members_.begin() + static_cast<std::ptrdiff_t>(frame.mark), members_.end(), at);
    // Cuts the stack back to the parent's entries; its capacity stays for the next object.
    members_.resize(frame.mark);
    Put(JsonValue::Object({at, n}));
  } else {
    const size_t n = elements_.size() - frame.mark;
    auto* at = n ? static_cast<JsonValue*>(Allocate(n * sizeof(JsonValue))) : nullptr;
    std::copy(elements_.begin() + static_cast<std::ptrdiff_t>(frame.mark), elements_.end(), at);
    elements_.resize(frame.mark);
    Put(JsonValue::Array({at, n}));
  }
}

void JsonDocumentBuilder::Finish() {
  // Moving the vector moves only the owning pointers, so the addresses held by the root, the
  // members and the repeated keys stay valid. What the document held before is freed here, which
  // invalidates values taken from it earlier.
  document_.blocks_ = std::move(blocks_);
  document_.repeatedKeys_ = std::move(repeatedKeys_);
  repeatedKeys_.clear();
  document_.root_ = root_;
  blocks_.clear();
  // The current block now belongs to the document; forgetting it makes a later Allocate start a
  // new block instead of writing into the document's memory.
  free_ = nullptr;
  freeBytes_ = 0;
}

// ---- the text parser

namespace {

// The length of the well-formed UTF-8 sequence at `p` (its lead byte >= 0x80), or 0.
size_t Utf8SequenceLength(const char* p, size_t available) {
  const auto b = [p](size_t i) { return static_cast<unsigned char>(p[i]); };
  const unsigned char lead = b(0);
  size_t length = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters;
  // leads above 0xF4 would go past U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // After 0xE0 a second byte below 0xA0 would encode something under U+0800, which fits in two
    // bytes. The limits for 0xF0 and 0xF4 below likewise exclude overlong forms and code points
    // past U+10FFFF.
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // The length is compared first, so a sequence cut off at the end of the text is refused without
  // reading past it.
  if (available < length || b(1) < lo || b(1) > hi) return 0;
  for (size_t i = 2; i < length; ++i)
    if (b(i) < 0x80 || b(i) > 0xBF) return 0;
  return length;
}

// Recursive descent over [p_, end_), one function per kind of value. Each starts with p_ on its
// first character and leaves it just past the last on success; on failure it returns false and
// every caller passes that up at once. The recursion is bounded because the builder refuses
// containers beyond its depth limit.
class TextParser final {
 public:
  TextParser(std::string_view text, JsonDocumentBuilder& builder, int maxDepth)
      : begin_(text.data()),
        p_(text.data()),
        end_(text.data() + text.size()),
        builder_(builder),
        maxDepth_(maxDepth) {}

  bool ParseAll(std::string& error) {
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
    SkipSpace();
    bool ok = Value();
    if (ok) {
      SkipSpace();
      // Exactly one value is allowed, so "1 2" fails here. So does "01", since a number ends after
      // a leading zero.
      if (p_ != end_) ok = Fail("unexpected '" + std::string(1, *p_) + "' after the value");
    }
    if (!ok) error = error_;
    return ok;
  }

 private:
  // Returns false so that callers can fail in one statement. The position is worked out only now,
  // by rescanning from the start, which spares the normal path any line counting. Columns count
  // bytes, not characters, from 1.
  bool Fail(const std::string& what) {
    if (!error_.empty()) return false;
    size_t line = 1, column = 1;
    for (const char* c = begin_; c < p_ && c < end_; ++c) {
      if (*c == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    error_ =
        "parse error at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
    return false;
  }
  bool FailDepth() {
    error_ = "nested deeper than " + std::to_string(maxDepth_) + " levels";
    return false;
  }

  void SkipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool Value() {
    if (p_ == end_) return Fail("unexpected end of input; expected a value");
    switch (*p_) {
      case '{':
        return ObjectValue();
      case '[':
        return ArrayValue();
      case '"': {
        std::string_view s;
        if (!StringToken(s)) return false;
        builder_.String(s);
        return true;
      }
      case 't':
        return Literal("true", [this] { builder_.Boolean(true); });
      case 'f':
        return Literal("false", [this] { builder_.Boolean(false); });
      case 'n':
        return Literal("null", [this] { builder_.Null(); });
      default:
        if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return Number();
        return Fail("unexpected '" + std::string(1, *p_) + "'; expected a value");
    }
  }

  template <class Emit>
  bool Literal(std::string_view word, Emit emit) {
    // The remaining length is tested before the view is made, so a text ending in "tru" is not
    // read past its end. Nothing is emitted unless the whole word matches.
    if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
      return Fail("invalid literal; expected " + std::string(word));
    p_ += word.size();
    emit();
    return true;
  }

  bool ArrayValue() {
    if (!builder_.OpenArray()) return FailDepth();
    ++p_;
    SkipSpace();
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      builder_.Close();
      return true;
    }
    for (;;) {
      SkipSpace();
      // After a comma a value must follow, so "[1,]" fails here on the ']'.
      if (!Value()) return false;
      SkipSpace();
      if (p_ == end_) return Fail("unexpected end of input; expected ',' or ']'");
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ == ']') {
        ++p_;
        builder_.Close();
        return true;
      }
      return Fail("unexpected '" + std::string(1, *p_) + "'; expected ',' or ']'");
    }
  }

  bool ObjectValue() {
    if (!builder_.OpenObject()) return FailDepth();
    ++p_;
    SkipSpace();
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      builder_.Close();
      return true;
    }
    for (;;) {
      SkipSpace();
      // Also reached after a comma, so a trailing comma before '}' is an error.
      if (p_ == end_ || *p_ != '"')
        return Fail(p_ == end_ ? "unexpected end of input; expected a key"
                               : "expected a key in double quotes");
      std::string_view key;
      if (!StringToken(key)) return false;
      // Copied by the builder at once. This is needed because `key` may view scratch_, which the
      // member's value can overwrite.
      builder_.Key(key);
      SkipSpace();
      if (p_ == end_ || *p_ != ':') return Fail("expected ':' after a key");
      ++p_;
      SkipSpace();
      if (!Value()) return false;
      SkipSpace();
      if (p_ == end_) return Fail("unexpected end of input; expected ',' or '}'");
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ == '}') {
        ++p_;
        builder_.Close();
        return true;
      }
      return Fail("unexpected '" + std::string(1, *p_) + "'; expected ',' or '}'");
    }
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  bool Number() {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || !IsDigit(*p_)) return Fail("invalid number; expected a digit");
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    bool integral = true;
    if (p_ < end_ && *p_ == '.') {
      integral = false;
      ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return Fail("invalid number; expected a digit after '.'");
      while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      integral = false;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return Fail("invalid number; expected a digit in the exponent");
      while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    if (integral) {
      uint64_t v = 0;
      bool overflow = false;
      for (const char* d = start + (negative ? 1 : 0); d < p_; ++d) {
        const auto digit = static_cast<uint64_t>(*d - '0');
        // Tests whether v * 10 + digit would exceed the maximum, without computing it. At v =
        // 1844674407370955161 a digit 5 gives the largest uint64_t and passes; a digit 6 lowers
        // the limit to ...160 and counts as overflow.
        if (v > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
          overflow = true;
          break;
        }
        v = v * 10 + digit;
      }
      constexpr uint64_t kMostNegative = uint64_t{1} << 63;
      if (!overflow && !negative) {
        builder_.Unsigned(v);
        return true;
      }
      if (!overflow && v <= kMostNegative) {
        // 2^63 has no positive int64_t counterpart to negate, so the smallest value is given
        // directly. "-0" arrives as 0, which the builder stores as Unsigned.
        builder_.Integer(v == kMostNegative ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(v));
        return true;
      }
      // Integers beyond 64 bits read as the nearest double.
    }
    double d = 0;
    const auto res = std::from_chars(start, p_, d);
    // from_chars leaves d untouched in this case, so it would stay 0 for "1e999" as well. strtod
    // needs a terminated string, hence the copy of the token.
    if (res.ec == std::errc::result_out_of_range) {
      // Beyond the double range: an infinity (overflow) or the nearest tiny value (underflow).
      const std::string token(start, p_);
      d = std::strtod(token.c_str(), nullptr);
    }
    builder_.Float(d);
    return true;
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Four hex digits after "\u"; p_ is at the first.
  bool Hex4(uint32_t& out) {
    // p_ moves only after all four digits are read, so an error position refers to the first of
    // them.
    if (end_ - p_ < 4) return Fail("unexpected end of input in a \\u escape");
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = HexDigit(p_[i]);
      if (h < 0) return Fail("expected four hex digits after \\u");
      out = out * 16 + static_cast<uint32_t>(h);
    }
    p_ += 4;
    return true;
  }

  // The first byte carries the length and the top bits, each later byte six more bits. U+00E9
  // becomes 0xC3 0xA9. Surrogates must be combined or refused by the caller; they are not checked
  // here.
  static void AppendUtf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  bool Utf8Sequence() {
    const size_t n = Utf8SequenceLength(p_, static_cast<size_t>(end_ - p_));
    if (n == 0) return Fail("invalid UTF-8 in a string");
    p_ += n;
    return true;
  }

  // A string at p_ (its opening quote). `out` views the text itself when it holds no escape, or
  // the parser's scratch buffer: either way only until the next token.
  bool StringToken(std::string_view& out) {
    ++p_;
    const char* start = p_;
    while (p_ < end_) {
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        out = {start, static_cast<size_t>(p_ - start)};
        ++p_;
        return true;
      }
      // The first escape ends the fast path. What was read so far is copied to scratch_ below and
      // decoding goes on there, with p_ still on the backslash.
      if (c == '\\') break;
      if (c < 0x20) return Fail("control character in a string; it must be escaped");
      if (c >= 0x80) {
        if (!Utf8Sequence()) return false;
      } else {
        ++p_;
      }
    }
    if (p_ == end_) return Fail("unexpected end of input in a string");
    scratch_.assign(start, p_);
    while (p_ < end_) {
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        out = scratch_;
        return true;
      }
      if (c < 0x20) return Fail("control character in a string; it must be escaped");
      if (c >= 0x80) {
        const char* from = p_;
        if (!Utf8Sequence()) return false;
        scratch_.append(from, p_);
        continue;
      }
      if (c != '\\') {
        scratch_ += static_cast<char>(c);
        ++p_;
        continue;
      }
      ++p_;
      if (p_ == end_) break;
      const char e = *p_++;
      switch (e) {
        case '"':
        case '\\':
        case '/':
          scratch_ += e;
          break;
        case 'b':
          scratch_ += '\b';
          break;
        case 'f':
          scratch_ += '\f';
          break;
        case 'n':
          scratch_ += '\n';
          break;
        case 'r':
          scratch_ += '\r';
          break;
        case 't':
          scratch_ += '\t';
          break;
        case 'u': {
          uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return Fail("a low surrogate without a high one in a \\u escape");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
              return Fail("a high surrogate without a low one in a \\u escape");
            p_ += 2;
            if (!Hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF)
              return Fail("a high surrogate without a low one in a \\u escape");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(cp, scratch_);
          break;
        }
        default:
          // Steps back so that the reported column is that of the character after the backslash.
          --p_;
          return Fail("invalid escape '\\" + std::string(1, e) + "' in a string");
      }
    }
    return Fail("unexpected end of input in a string");
  }

  // Kept at the start of the text so that Fail can count lines and columns.
  const char* begin_;
  const char* p_;
  const char* end_;
  JsonDocumentBuilder& builder_;
  // Used only for the error message; the builder enforces the limit, so both must be given the
  // same number.
  int maxDepth_;
  // Reused by each string with escapes, which keeps its capacity but ends the life of views
  // returned earlier.
  std::string scratch_;
  std::string error_;
};

}  // namespace

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t n = Utf8SequenceLength(text.data() + i, text.size() - i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

bool JsonDocument::Parse(std::string_view text, int maxDepth, std::string& error) {
  // Strings are copied into the builder's blocks, so `text` may be released once this returns.
  JsonDocumentBuilder builder(*this, maxDepth);
  TextParser parser(text, builder, maxDepth);
  if (!parser.ParseAll(error)) {
    // The builder has not touched the document yet, so this drops the content of an earlier Parse.
    // The root must be reset along with the blocks, or it would point into freed memory.
    blocks_.clear();
    repeatedKeys_.clear();
    root_ = JsonValue();
    return false;
  }
  builder.Finish();
  return true;
}

}  // namespace engine
