#pragma once
// Field reflection. Every data type lists its fields once in `void Reflect(FieldVisitor& v)`:
//   v("pullSpeedP", pullSpeedP);
//   v({"savedPlayerCharacterId", {"savedPlayerCharacterTypeId"}}, savedPlayerCharacterId);
// The same list reads and writes JSON (see JsonIO.h); defaults live only in member initialisers.
//
// Field types: bool, int32_t, uint32_t, float, double, std::string, Vec2/3/4, Quat, Color, Bool3,
// FloatCurve, lists of strings, floats, ints, Vec2 and Vec3; enums by name (see EnumName);
// LayerMask; Ref<T> and lists of them; AssetRef<T> and lists of them; TemplateRef; EditorEvent;
// nested records (a type with Reflect) and lists of them.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Bool3.h"
#include "engine/math/FloatCurve.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

class Object;
class DataAsset;
class EditorEventBase;
class LayerMask;
struct TemplateRef;

// One named value of an enum. An enum that is a field declares its names beside itself, as a
// function found by argument-dependent lookup, and data files then hold the names:
//   enum class TriggerEventType { Enter, Stay, Exit };
//   inline std::span<const engine::EnumName> EnumNames(TriggerEventType) {
//     static constexpr engine::EnumName kNames[] = {{TriggerEventType::Enter, "Enter"},
//                                                   {TriggerEventType::Stay, "Stay"},
//                                                   {TriggerEventType::Exit, "Exit"}};
//     return kNames;
//   }
// Reading takes a name or the value's number; anything else is an error listing the names.
// Writing gives the name.
struct EnumName {
  int32_t value;
  std::string_view name;
  template <class E>
  requires std::is_enum_v<E>
  constexpr EnumName(E e, std::string_view n) : value(static_cast<int32_t>(e)), name(n) {}
};

// An enum field as the visitor sees it: its value as a number and its names.
struct EnumField {
  int32_t& value;
  std::span<const EnumName> names;
};

// A field name and older names accepted when reading (never written).
struct FieldKey {
  std::string_view name;
  std::initializer_list<std::string_view> aliases{};
  FieldKey(const char* n) : name(n) {}
  FieldKey(std::string_view n) : name(n) {}
  FieldKey(std::string_view n, std::initializer_list<std::string_view> a) : name(n), aliases(a) {}
};

// A reference to a scene object or component, as data: {"object": "Path", "component": "Type"}.
struct RefField {
  Handle& handle;
  // True when the target must be a GameObject; otherwise a component accepted by `accepts`.
  bool wantsObject;
  bool (*accepts)(Object*);
};

// A shared data asset by path under assets/: {"asset": "data/engines/Main"}.
struct AssetField {
  std::shared_ptr<DataAsset>& asset;
  bool (*accepts)(const DataAsset*);
};

template <class T>
class AssetRef;

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Field(const FieldKey& key, bool& value) = 0;
  virtual void Field(const FieldKey& key, int32_t& value) = 0;
  virtual void Field(const FieldKey& key, uint32_t& value) = 0;
  virtual void Field(const FieldKey& key, float& value) = 0;
  virtual void Field(const FieldKey& key, double& value) = 0;
  virtual void Field(const FieldKey& key, std::string& value) = 0;
  virtual void Field(const FieldKey& key, Vec2& value) = 0;
  virtual void Field(const FieldKey& key, Vec3& value) = 0;
  virtual void Field(const FieldKey& key, Vec4& value) = 0;
  virtual void Field(const FieldKey& key, Quat& value) = 0;
  virtual void Field(const FieldKey& key, Color& value) = 0;
  virtual void Field(const FieldKey& key, Bool3& value) = 0;
  virtual void Field(const FieldKey& key, FloatCurve& value) = 0;
  virtual void Field(const FieldKey& key, EnumField value) = 0;
  virtual void Field(const FieldKey& key, LayerMask& value) = 0;
  virtual void Field(const FieldKey& key, TemplateRef& value) = 0;
  virtual void Field(const FieldKey& key, std::vector<std::string>& value) = 0;
  virtual void Field(const FieldKey& key, std::vector<float>& value) = 0;
  virtual void Field(const FieldKey& key, std::vector<int32_t>& value) = 0;
  virtual void Field(const FieldKey& key, std::vector<Vec2>& value) = 0;
  virtual void Field(const FieldKey& key, std::vector<Vec3>& value) = 0;
  virtual void Field(const FieldKey& key, RefField ref) = 0;
  virtual void Field(const FieldKey& key, AssetField asset) = 0;
  virtual void Field(const FieldKey& key, EditorEventBase& event) = 0;
  // A nested record: {"key": {...}}.
  virtual void Struct(const FieldKey& key, const std::function<void(FieldVisitor&)>& reflect) = 0;
  // A list of nested records: {"key": [{...}, ...]}. `resize` is called once when reading.
  virtual void List(const FieldKey& key, size_t size, const std::function<void(size_t)>& resize,
                    const std::function<void(size_t, FieldVisitor&)>& element) = 0;
  // A list of references: {"key": [{"object": ...}, ...]}.
  virtual void RefList(const FieldKey& key, size_t size, const std::function<void(size_t)>& resize,
                       const std::function<RefField(size_t)>& element) = 0;
  // A list of data assets: {"key": [{"asset": "data/characters/Single01"}, ...]}.
  virtual void AssetList(const FieldKey& key, size_t size, const std::function<void(size_t)>& resize,
                         const std::function<AssetField(size_t)>& element) = 0;

  // True while reading data into the fields (false while writing them out).
  [[nodiscard]] virtual bool IsReading() const = 0;

  template <class T>
  void operator()(const FieldKey& key, T& value) {
    if constexpr (std::is_enum_v<T>) {
      static_assert(
          requires { EnumNames(value); },
          "declare std::span<const engine::EnumName> EnumNames(E) beside the enum (see EnumName)");
      auto raw = static_cast<int32_t>(value);
      Field(key, EnumField{raw, EnumNames(value)});
      value = static_cast<T>(raw);
    } else if constexpr (requires(FieldVisitor & v) { value.Reflect(v); }) {
      Struct(key, [&value](FieldVisitor& v) { value.Reflect(v); });
    } else {
      Field(key, value);
    }
  }

  template <class T>
  void operator()(const FieldKey& key,
                  std::vector<T>& list) requires(requires(T& t, FieldVisitor& v) { t.Reflect(v); }) {
    List(
        key, list.size(), [&list](size_t n) { list.resize(n); },
        [&list](size_t i, FieldVisitor& v) { list[i].Reflect(v); });
  }

  template <class T>
  void operator()(const FieldKey& key, Ref<T>& ref) {
    Field(key, MakeRefField(ref));
  }

  template <class T>
  void operator()(const FieldKey& key, std::vector<Ref<T>>& list) {
    RefList(
        key, list.size(), [&list](size_t n) { list.resize(n); },
        [&list](size_t i) { return MakeRefField(list[i]); });
  }

  template <class T>
  void operator()(const FieldKey& key, AssetRef<T>& ref);

  template <class T>
  void operator()(const FieldKey& key, std::vector<AssetRef<T>>& list);

  template <class T>
  static RefField MakeRefField(Ref<T>& ref);
};

// A typed handle to a shared data asset. Assets outlive scenes; holding one keeps it loaded.
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(std::shared_ptr<DataAsset> a) : asset_(std::move(a)) {}
  [[nodiscard]] T* Get() const { return static_cast<T*>(asset_.get()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return asset_ != nullptr; }
  std::shared_ptr<DataAsset>& Slot() { return asset_; }

 private:
  std::shared_ptr<DataAsset> asset_;
};

template <class T>
void FieldVisitor::operator()(const FieldKey& key, AssetRef<T>& ref) {
  Field(key, AssetField{ref.Slot(), [](const DataAsset* a) { return dynamic_cast<const T*>(a) != nullptr; }});
}

template <class T>
void FieldVisitor::operator()(const FieldKey& key, std::vector<AssetRef<T>>& list) {
  AssetList(
      key, list.size(), [&list](size_t n) { list.resize(n); },
      [&list](size_t i) {
        return AssetField{list[i].Slot(),
                          [](const DataAsset* a) { return dynamic_cast<const T*>(a) != nullptr; }};
      });
}

class GameObject;

template <class T>
RefField FieldVisitor::MakeRefField(Ref<T>& ref) {
  if constexpr (std::is_same_v<T, GameObject>) {
    return RefField{ref.HandleSlot(), true, [](Object* o) { return o != nullptr; }};
  } else {
    return RefField{ref.HandleSlot(), false, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; }};
  }
}

}  // namespace engine
