#pragma once
// A parsed JSON value that is only read: every value, member and string of one text lives in the
// document's own blocks, so parsing allocates a handful of times and freeing is one pass over
// the blocks. Private to the data-reading sources of engine/core (JsonFieldReader, JsonCodecs,
// SceneLoader, Assets, ProjectSettings, Preferences) and the save reader; nothing here includes a
// JSON library.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct JsonMember;

// One value of a document: 16 bytes, pointing into the document that made it (valid while that
// document lives). A default value is null.
class JsonValue final {
 public:
  // Integers read as Unsigned when not negative and as Integer when negative; numbers with a
  // fraction or an exponent, and integers beyond 64 bits, as Float. A number beyond the double
  // range is a Float holding an infinity: the readers report it as "not a finite number".
  enum class Kind : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

  JsonValue() = default;
  static JsonValue Boolean(bool v);
  static JsonValue Integer(int64_t v);
  static JsonValue Unsigned(uint64_t v);
  static JsonValue Float(double v);
  // `text`, `elements` and `members` must live as long as the value (the builder's blocks).
  static JsonValue String(std::string_view text);
  static JsonValue Array(std::span<const JsonValue> elements);
  static JsonValue Object(std::span<const JsonMember> members);

  [[nodiscard]] Kind GetKind() const { return kind_; }
  [[nodiscard]] bool IsNull() const { return kind_ == Kind::Null; }
  [[nodiscard]] bool IsBoolean() const { return kind_ == Kind::Boolean; }
  [[nodiscard]] bool IsNumber() const {
    return kind_ == Kind::Integer || kind_ == Kind::Unsigned || kind_ == Kind::Float;
  }
  // Integer or Unsigned.
  [[nodiscard]] bool IsIntegral() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }
  [[nodiscard]] bool IsUnsigned() const { return kind_ == Kind::Unsigned; }
  [[nodiscard]] bool IsString() const { return kind_ == Kind::String; }
  [[nodiscard]] bool IsArray() const { return kind_ == Kind::Array; }
  [[nodiscard]] bool IsObject() const { return kind_ == Kind::Object; }
  // A Float that is an infinity or NaN (only an overflowing number parses to one).
  [[nodiscard]] bool IsNonFinite() const;

  // Each accessor expects its kind (checked by the caller); AsDouble converts any number.
  [[nodiscard]] bool AsBool() const { return u_.boolean; }
  [[nodiscard]] int64_t AsInteger() const { return u_.integer; }
  [[nodiscard]] uint64_t AsUnsigned() const { return u_.unsigned_; }
  [[nodiscard]] double AsDouble() const;
  [[nodiscard]] std::string_view AsString() const { return {u_.text, count_}; }
  [[nodiscard]] std::string AsStdString() const { return std::string(AsString()); }

  // Elements of an array or members of an object (empty for other kinds).
  [[nodiscard]] size_t Size() const { return IsArray() || IsObject() ? count_ : 0; }
  [[nodiscard]] std::span<const JsonValue> Elements() const;
  [[nodiscard]] const JsonValue& operator[](size_t i) const { return u_.elements[i]; }
  // Members in the text's order; a key given twice keeps its last value only.
  [[nodiscard]] std::span<const JsonMember> Members() const;
  // The member's value, or null when this is no object or has no such key.
  [[nodiscard]] const JsonValue* Find(std::string_view key) const;

  // Compact JSON text of the value (numbers read back to the same value).
  [[nodiscard]] std::string Dump() const;

 private:
  void DumpTo(std::string& out) const;

  Kind kind_ = Kind::Null;
  uint32_t count_ = 0;  // string length, element or member count
  union Payload {
    bool boolean;
    int64_t integer;
    uint64_t unsigned_;
    double number;
    const char* text;
    const JsonValue* elements;
    const JsonMember* members;
  } u_{.integer = 0};
};

struct JsonMember {
  std::string_view key;
  JsonValue value;
};

// True when `text` is well-formed UTF-8 (no surrogates, no overlong forms).
[[nodiscard]] bool IsUtf8(std::string_view text);

// Owns the blocks a parsed text's values live in. Movable; values stay valid across a move.
class JsonDocument final {
 public:
  JsonDocument() = default;
  JsonDocument(JsonDocument&&) noexcept = default;
  JsonDocument& operator=(JsonDocument&&) noexcept = default;
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;

  [[nodiscard]] const JsonValue& Root() const { return root_; }

  // Parses one JSON value (RFC 8259; a UTF-8 byte order mark first is skipped) nested at most
  // `maxDepth` containers deep. On failure returns false, leaves the document null and sets
  // `error` to "parse error at line L, column C: <what>" or "nested deeper than N levels".
  [[nodiscard]] bool Parse(std::string_view text, int maxDepth, std::string& error);
  // Each key that some object gave more than once (once per object, in the order the objects
  // closed): only its last value is in the document. Views into the document.
  [[nodiscard]] const std::vector<std::string_view>& RepeatedKeys() const { return repeatedKeys_; }

 private:
  friend class JsonDocumentBuilder;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::vector<std::string_view> repeatedKeys_;
  JsonValue root_;
};

// Builds a document from a stream of values (a parser's events): scalars, then containers opened,
// filled and closed. Used by the text parser and by readers of other encodings.
class JsonDocumentBuilder final {
 public:
  // Fills `document` (replacing what it held) once Finish is called.
  JsonDocumentBuilder(JsonDocument& document, int maxDepth);
  JsonDocumentBuilder(const JsonDocumentBuilder&) = delete;
  JsonDocumentBuilder& operator=(const JsonDocumentBuilder&) = delete;

  void Null() { Put(JsonValue()); }
  void Boolean(bool v) { Put(JsonValue::Boolean(v)); }
  void Integer(int64_t v) {
    Put(v < 0 ? JsonValue::Integer(v) : JsonValue::Unsigned(static_cast<uint64_t>(v)));
  }
  void Unsigned(uint64_t v) { Put(JsonValue::Unsigned(v)); }
  void Float(double v) { Put(JsonValue::Float(v)); }
  void String(std::string_view text) { Put(JsonValue::String(Copy(text))); }
  // The next value of the open object goes under `key`.
  void Key(std::string_view key) { frames_.back().key = Copy(key); }
  // False (and nothing opened) when the container would be nested deeper than maxDepth.
  [[nodiscard]] bool OpenArray() { return Open(false); }
  [[nodiscard]] bool OpenObject() { return Open(true); }
  void Close();
  // Moves the finished value into the document.
  void Finish();

 private:
  struct Frame {
    bool object = false;
    size_t mark = 0;  // where this container's entries start on the element or member stack
    std::string_view key;
  };

  void Put(JsonValue value);
  bool Open(bool object);
  std::string_view Copy(std::string_view text);
  void* Allocate(size_t bytes);

  JsonDocument& document_;
  int maxDepth_;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::byte* free_ = nullptr;
  size_t freeBytes_ = 0;
  size_t nextBlock_ = 16 * 1024;
  std::vector<Frame> frames_;
  std::vector<JsonValue> elements_;
  std::vector<JsonMember> members_;
  std::vector<std::string_view> repeatedKeys_;
  JsonValue root_;
};

}  // namespace engine
