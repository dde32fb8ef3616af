/*
 * Writes reflected fields as JSON text and reads them back. One reflect callback serves both
 * directions: WriteJsonFields passes it a writer that adds a member for each visited field, in the
 * order of the visits, while ReadJsonFields parses the text and passes the callback on to
 * JsonFieldReader. Nested structs and list entries get a writer of their own, whose finished
 * object is moved into the parent. Floats go through FloatValue for short output, and object
 * references are written as paths from the root of the hierarchy.
 */
#include "engine/core/JsonIO.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/DataAsset.h"
#include "engine/core/EditorEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFieldReader.h"

namespace engine {

namespace {

// Insertion order, so a written file lists fields the way their type does.
using ojson = nlohmann::ordered_json;

// The shortest decimal that reads back as the same float, so files stay readable (0.1, not
// 0.10000000149011612). Reading parses a double and narrows it; should that ever land on another
// float, the exact widened value is written instead.
ojson FloatValue(float f) {
  if (!std::isfinite(f)) return nullptr;  // JSON has no NaN or infinity
  char buffer[32];
  const auto res = std::to_chars(buffer, buffer + sizeof buffer, f);
  double d = static_cast<double>(f);
  // For 0.1f the buffer holds "0.1", which parses to the double 0.1 and narrows to the same float,
  // so 0.1 is written. If either conversion fails, `d` keeps the widened float.
  if (res.ec == std::errc()) {
    double shortest = 0;
    const auto back = std::from_chars(buffer, res.ptr, shortest);
    if (back.ec == std::errc() && static_cast<float>(shortest) == f) d = shortest;
  }
  return d;
}

// Infinite tangents are kept as strings because JSON has no number for them and null would lose
// the sign. NaN still becomes null through FloatValue.
ojson TangentValue(float f) {
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  return FloatValue(f);
}

// Walks up the parents and puts each name in front: a Hand under Arm under Body gives
// "Body/Arm/Hand". A root object is just its name.
std::string ObjectPath(const GameObject& o) {
  std::string path = o.Name();
  for (const Transform* t = o.GetTransform().Parent(); t; t = t->Parent())
    path = t->GetGameObject().Name() + "/" + path;
  return path;
}

// Fields arrive as mutable references because the reader shares this interface; the writer only
// reads them.
class JsonFieldWriter final : public FieldVisitor {
 public:
  explicit JsonFieldWriter(ojson& out, bool vectorsAsObjects) : out_(out), asObjects_(vectorsAsObjects) {
    // Made an object at once, so a type that visits no fields is written as {} and not as null.
    out_ = ojson::object();
  }

  void Field(const FieldKey& key, bool& value) override { Put(key, value); }
  void Field(const FieldKey& key, int32_t& value) override { Put(key, value); }
  void Field(const FieldKey& key, uint32_t& value) override { Put(key, value); }
  void Field(const FieldKey& key, float& value) override { Put(key, FloatValue(value)); }
  void Field(const FieldKey& key, double& value) override {
    Put(key, std::isfinite(value) ? ojson(value) : ojson(nullptr));
  }
  void Field(const FieldKey& key, std::string& value) override { Put(key, value); }
  void Field(const FieldKey& key, Vec2& value) override { Put(key, Vec(value)); }
  void Field(const FieldKey& key, Vec3& value) override { Put(key, Vec(value)); }
  void Field(const FieldKey& key, Vec4& value) override { Put(key, Vec(value)); }
  void Field(const FieldKey& key, Quat& value) override {
    Put(key, Floats({value.x, value.y, value.z, value.w}, "xyzw"));
  }
  void Field(const FieldKey& key, Color& value) override {
    Put(key, Floats({value.r, value.g, value.b, value.a}, "rgba"));
  }
  void Field(const FieldKey& key, FloatCurve& value) override {
    ojson keys = ojson::array();
    // Each key becomes an array of time, value, in tangent and out tangent, for example [0.0, 1.0,
    // 0.0, "Infinity"].
    for (const Keyframe& k : value.Keys())
      keys.push_back(
          {FloatValue(k.time), FloatValue(k.value), TangentValue(k.inTangent), TangentValue(k.outTangent)});
    Put(key, ojson{{"keys", std::move(keys)}});
  }
  void Field(const FieldKey& key, std::vector<std::string>& value) override { Put(key, value); }
  void Field(const FieldKey& key, std::vector<float>& value) override {
    ojson a = ojson::array();
    for (float f : value) a.push_back(FloatValue(f));
    Put(key, std::move(a));
  }
  void Field(const FieldKey& key, std::vector<int32_t>& value) override { Put(key, value); }
  void Field(const FieldKey& key, std::vector<Vec2>& value) override { PutVecs(key, value); }
  void Field(const FieldKey& key, std::vector<Vec3>& value) override { PutVecs(key, value); }
  void Field(const FieldKey& key, RefField ref) override { Put(key, Ref(ref)); }
  void Field(const FieldKey& key, AssetField asset) override {
    // An unset asset is written as null, so the key is still present in the file.
    Put(key, asset.asset ? ojson{{"asset", asset.asset->AssetPath()}} : ojson(nullptr));
  }
  void Field(const FieldKey& key, EditorEventBase& event) override {
    ojson list = ojson::array();
    for (const EventBinding& b : event.Bindings()) {
      ojson entry = ojson::object();
      GameObject* target = b.target.Get();
      // A binding whose target is gone is still written, with a null object, so its component,
      // method and argument are not lost.
      entry["object"] = target ? ojson(ObjectPath(*target)) : ojson(nullptr);
      entry["component"] = b.component;
      entry["method"] = b.method;
      std::visit(
          [&entry, this](const auto& arg) {
            using A = std::decay_t<decltype(arg)>;
            if constexpr (std::is_same_v<A, float>)
              entry["arg"] = FloatValue(arg);
            else if constexpr (std::is_same_v<A, Vec2>)
              entry["arg"] = Vec(arg);
            else if constexpr (std::is_same_v<A, bool> || std::is_same_v<A, int32_t> ||
                               std::is_same_v<A, std::string>)
              entry["arg"] = arg;
            // A component or no constant: nothing to write.
          },
          b.arg);
      list.push_back(std::move(entry));
    }
    Put(key, std::move(list));
  }
  void Struct(const FieldKey& key, const std::function<void(FieldVisitor&)>& reflect) override {
    // The writer fills `child` by reference, so it can only be moved into the parent after reflect
    // has returned.
    ojson child;
    JsonFieldWriter w(child, asObjects_);
    reflect(w);
    Put(key, std::move(child));
  }
  void List(const FieldKey& key, size_t size, const std::function<void(size_t)>& /*resize*/,
            const std::function<void(size_t, FieldVisitor&)>& element) override {
    ojson list = ojson::array();
    // The count comes from the caller, and the resize callback is left unused so that writing does
    // not alter the list.
    for (size_t i = 0; i < size; ++i) {
      ojson child;
      JsonFieldWriter w(child, asObjects_);
      element(i, w);
      list.push_back(std::move(child));
    }
    Put(key, std::move(list));
  }
  void RefList(const FieldKey& key, size_t size, const std::function<void(size_t)>& /*resize*/,
               const std::function<RefField(size_t)>& element) override {
    ojson list = ojson::array();
    // An empty or dead reference is written as null and keeps its place, so the others keep their
    // index.
    for (size_t i = 0; i < size; ++i) list.push_back(Ref(element(i)));
    Put(key, std::move(list));
  }
  [[nodiscard]] bool IsReading() const override { return false; }

 private:
  // Only the main name is written, never an alias, so a file read through an old key comes out
  // under the current one. Putting the same key twice overwrites the first value.
  void Put(const FieldKey& key, ojson value) { out_[std::string(key.name)] = std::move(value); }

  // `names` needs one character per value, in the same order. The pair 1, 2 with "xy" gives {"x":
  // 1.0, "y": 2.0} or [1.0, 2.0], depending on asObjects_.
  ojson Floats(std::initializer_list<float> values, const char* names) const {
    ojson v = asObjects_ ? ojson::object() : ojson::array();
    size_t i = 0;
    for (float f : values) {
      if (asObjects_)
        v[std::string(1, names[i])] = FloatValue(f);
      else
        v.push_back(FloatValue(f));
      ++i;
    }
    return v;
  }
  ojson Vec(Vec2 v) const { return Floats({v.x, v.y}, "xy"); }
  ojson Vec(Vec3 v) const { return Floats({v.x, v.y, v.z}, "xyz"); }
  ojson Vec(Vec4 v) const { return Floats({v.x, v.y, v.z, v.w}, "xyzw"); }
  template <class V>
  void PutVecs(const FieldKey& key, const std::vector<V>& list) {
    ojson a = ojson::array();
    for (const V& v : list) a.push_back(Vec(v));
    Put(key, std::move(a));
  }

  // The target's path from its root, as a scene file names it; none (or a dead target) is null.
  static ojson Ref(const RefField& ref) {
    Object* o = Object::Resolve(ref.handle);
    if (!o) return nullptr;
    // A game object is named by its path alone; a component adds its type name to its owner's
    // path. An object of another kind has no such form and becomes null.
    if (auto* go = dynamic_cast<GameObject*>(o)) return ojson{{"object", ObjectPath(*go)}};
    if (auto* c = dynamic_cast<Component*>(o))
      return ojson{{"object", ObjectPath(c->GetGameObject())}, {"component", c->TypeName()}};
    return nullptr;
  }

  // Refers to the caller's value, which must outlive the writer.
  ojson& out_;
  bool asObjects_;
};

}  // namespace

bool ReadJsonFields(std::string_view text, const ReflectFn& reflect, const JsonReadOptions& options,
                    std::string& error) {
  // Cleared first, so an old message in the caller's string is not taken for a failure of this
  // read.
  error.clear();
  nlohmann::json root;
  if (!JsonFieldReader::Parse(text, options.fileName, root, error)) return false;
  JsonReadContext context;
  context.file = std::string(options.fileName);
  context.strict = options.strict;
  context.ignored = options.ignored;
  // No key is reserved here, so in strict mode a member that reflect does not ask for is an error.
  // In lenient mode the call can return true with some values refused; options.ignored lists them
  // if it was given.
  return JsonFieldReader::Read(root, reflect, context, options.objectPath, "", {}, error);
}

std::string WriteJsonFields(const ReflectFn& reflect, const JsonWriteOptions& options) {
  ojson root;
  JsonFieldWriter writer(root, options.vectorsAsObjects);
  // Fills `root` through the writer's reference, so it has to finish before the text is produced.
  reflect(writer);
  // Text that is not valid UTF-8 is replaced rather than thrown over.
  return root.dump(options.pretty ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
