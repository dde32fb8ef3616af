#pragma once
// Reads reflected fields from a parsed JSON object. Private to the data-reading sources (JsonIO,
// SceneLoader, Assets, ProjectSettings); everything else goes through JsonIO.h.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/JsonIO.h"

namespace engine {

// A reference read from data. The reader cannot look paths up (the tree it points into may not
// exist yet), so it records the slot to fill; the scene or template builder resolves it.
struct PendingRef {
  Handle* slot = nullptr;
  bool wantsObject = true;
  bool (*accepts)(Object*) = nullptr;
  std::string path;       // relative to the scene or template root
  std::string component;  // registered type name, "" for none
  // Set for a designer binding, checked once its target is known.
  EditorEventBase* event = nullptr;
  size_t bindingIndex = 0;
  // "<file>: <object path>: <key>" of the reference, for error messages.
  std::string where;
};

// The data file version this build reads and writes.
inline constexpr int kDataVersion = 1;

struct JsonReadContext {
  std::string file;
  bool strict = true;
  // Where references go; null outside a scene or template build, where a path is an error.
  std::vector<PendingRef>* pending = nullptr;
  // Lenient reads: "<key>: <reason>" of each value that was not read (JsonReadOptions::ignored).
  std::vector<std::string>* ignored = nullptr;
};

class JsonFieldReader final : public FieldVisitor {
 public:
  // Parses `text`, refusing texts over kMaxJsonBytes or nested deeper than kMaxJsonDepth (one
  // guard for every JSON reader: scenes, templates, assets, project, saves, preferences). A number
  // beyond the double range parses as an infinity, which the field readers report as "not a
  // finite number" with its file, object and key.
  // On failure returns false with "<file>: <reason>" in `error`.
  [[nodiscard]] static bool Parse(std::string_view text, std::string_view file, JsonDocument& out,
                                  std::string& error);

  // Parses one CBOR value from the start of `bytes` (trailing bytes are ignored), under the same
  // size and depth limits as Parse.
  [[nodiscard]] static bool ParseCbor(std::string_view bytes, std::string_view file, JsonDocument& out,
                                      std::string& error);
  // Reads and parses a whole file (refused beyond kMaxJsonBytes). Errors start with the path.
  [[nodiscard]] static bool ParseFile(const std::string& path, JsonDocument& out, std::string& error);
  // A data file's "version": present, a number, and one this build reads (kDataVersion).
  [[nodiscard]] static bool CheckVersion(const JsonValue& root, std::string_view file, std::string& error);

  // Reads the fields `reflect` lists from `object`. `reserved` keys belong to the caller and are
  // neither read nor reported as unknown. `keyPrefix` ("CheckPoint.") starts every key named in
  // an error. On failure (strict mode, or a non-object) returns false with the error.
  [[nodiscard]] static bool Read(const JsonValue& object, const ReflectFn& reflect, JsonReadContext& context,
                                 std::string_view objectPath, std::string_view keyPrefix,
                                 std::initializer_list<std::string_view> reserved, std::string& error);

  // "a: b: c" from the parts that are not empty.
  [[nodiscard]] static std::string Where(std::string_view file, std::string_view objectPath,
                                         std::string_view key);
  // A short name of a JSON value's type ("a string", "null").
  [[nodiscard]] static const char* KindName(const JsonValue& value);

  // `objectPath` and `keyPrefix` are only viewed: they must outlive the reader.
  JsonFieldReader(const JsonValue& object, JsonReadContext& context, std::string_view objectPath,
                  std::string_view keyPrefix);
  ~JsonFieldReader() override;
  JsonFieldReader(const JsonFieldReader&) = delete;
  JsonFieldReader& operator=(const JsonFieldReader&) = delete;

  void Field(const FieldKey& key, bool& value) override;
  void Field(const FieldKey& key, int32_t& value) override;
  void Field(const FieldKey& key, uint32_t& value) override;
  void Field(const FieldKey& key, float& value) override;
  void Field(const FieldKey& key, double& value) override;
  void Field(const FieldKey& key, std::string& value) override;
  void Field(const FieldKey& key, Vec2& value) override;
  void Field(const FieldKey& key, Vec3& value) override;
  void Field(const FieldKey& key, Vec4& value) override;
  void Field(const FieldKey& key, Quat& value) override;
  void Field(const FieldKey& key, Color& value) override;
  void Field(const FieldKey& key, Bool3& value) override;
  void Field(const FieldKey& key, FloatCurve& value) override;
  void Field(const FieldKey& key, EnumField value) override;
  void Field(const FieldKey& key, LayerMask& value) override;
  void Field(const FieldKey& key, TemplateRef& value) override;
  void Field(const FieldKey& key, std::vector<std::string>& value) override;
  void Field(const FieldKey& key, std::vector<float>& value) override;
  void Field(const FieldKey& key, std::vector<int32_t>& value) override;
  void Field(const FieldKey& key, std::vector<Vec2>& value) override;
  void Field(const FieldKey& key, std::vector<Vec3>& value) override;
  void Field(const FieldKey& key, RefField ref) override;
  void Field(const FieldKey& key, AssetField asset) override;
  void Field(const FieldKey& key, EditorEventBase& event) override;
  void Struct(const FieldKey& key, const std::function<void(FieldVisitor&)>& reflect) override;
  void List(const FieldKey& key, size_t size, const std::function<void(size_t)>& resize,
            const std::function<void(size_t, FieldVisitor&)>& element) override;
  void RefList(const FieldKey& key, size_t size, const std::function<void(size_t)>& resize,
               const std::function<RefField(size_t)>& element) override;
  void AssetList(const FieldKey& key, size_t size, const std::function<void(size_t)>& resize,
                 const std::function<AssetField(size_t)>& element) override;
  [[nodiscard]] bool IsReading() const override { return true; }

  // After the fields were visited: reports the first key no field claimed (strict mode).
  void CheckUnknownKeys(std::initializer_list<std::string_view> reserved);
  [[nodiscard]] bool Failed() const { return !error_.empty(); }
  [[nodiscard]] const std::string& Error() const { return error_; }

 private:
  // The value for a key (or the first alias present), null when absent or after an error.
  // `name` receives the key that was found, for messages.
  const JsonValue* Find(const FieldKey& key, std::string_view& name);
  // The member `key` (null when absent), claimed as read.
  const JsonValue* Member(std::string_view key);
  // Decodes the key's value (see JsonCodecs.h) into a copy and keeps it when it reads.
  template <class T>
  void ReadValue(const FieldKey& key, T& value);
  // Records a wrongly typed or out-of-range value: an error when strict, ignored when lenient.
  void Fail(std::string_view key, std::string_view reason);
  // An error in either mode (structural faults such as a reference outside a scene).
  void HardFail(std::string_view key, std::string_view reason);
  [[nodiscard]] std::string KeyPath(std::string_view key) const;
  bool ReadRef(const JsonValue& j, std::string_view key, const RefField& ref, std::string& reason);

  const JsonValue& object_;
  JsonReadContext& context_;
  std::string_view objectPath_;
  std::string_view keyPrefix_;
  // Claimed members by their index in the object, so that unknown keys are reported in the
  // object's own order.
  std::span<const JsonMember> members_;
  uint64_t claimedBits_ = 0;         // objects of up to 64 members
  std::vector<bool> claimedBeyond_;  // larger ones
  // The field names asked for so far (string literals of the reflect functions), the first
  // kAskedKept of them: what an unknown key's message suggests instead.
  static constexpr size_t kAskedKept = 64;
  std::array<std::string_view, kAskedKept> asked_{};
  size_t askedCount_ = 0;
  std::string error_;
};

}  // namespace engine
