/*
 * Turns reflected fields into JSON text and back. For writing, WriteJsonFields hands the caller's
 * reflect function a JsonFieldWriter, a visitor that encodes each field it is shown and stores it
 * under the field's name; nested structs and list elements get writers of their own that share the
 * style and reference root. For reading, ReadJsonFields parses the text and passes the document to
 * JsonFieldReader with the caller's options. ReadProjectSection wraps that read for one settings
 * section and turns a failure into a log line.
 */
#include "engine/data/JsonIO.h"

#include <nlohmann/json.hpp>

#include "engine/core/EditorEvent.h"
#include "engine/core/GameObject.h"
#include "engine/data/JsonCodecs.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

using codec::Encode;
using codec::OrderedJson;

// The path data files name `o` by: below `root` ("." for the root itself) when one is given.
std::string ObjectPath(const GameObject& o, const GameObject* root) {
  // Without a root the object's own full path is used. Otherwise names are joined while climbing
  // the parents: with root R, child A and grandchild B, B starts as "B", becomes "A/B", and the
  // climb stops at R, whose name is left out. An object that is not below `root` ends up with the
  // path from its topmost parent.
  if (!root) return o.Path();
  if (&o == root) return ".";
  std::string path = o.Name();
  for (const Transform* t = o.GetTransform().Parent(); t && &t->GetGameObject() != root; t = t->Parent())
    path = t->GetGameObject().Name() + "/" + path;
  return path;
}

// Visitor that fills one JSON object. It keeps a reference to the caller's value, so that value
// must outlive the writer. The Field overloads take mutable references because reading shares the
// interface; here the values are only encoded.
class JsonFieldWriter final : public FieldVisitor {
 public:
  JsonFieldWriter(OrderedJson& out, codec::WriteStyle style, const GameObject* referenceRoot)
      : out_(out), style_(style), referenceRoot_(referenceRoot) {
    // Starts as an object so that a type listing no fields is written as {} and not as null.
    out_ = OrderedJson::object();
  }

  void Field(const FieldKey& key, bool& value) override { Put(key, Encode(value, style_)); }
  void Field(const FieldKey& key, int32_t& value) override { Put(key, Encode(value, style_)); }
  void Field(const FieldKey& key, uint32_t& value) override { Put(key, Encode(value, style_)); }
  void Field(const FieldKey& key, float& value) override { Put(key, Encode(value, style_)); }
  void Field(const FieldKey& key, double& value) override { Put(key, Encode(value, style_)); }
  void Field(const FieldKey& key, std::string& value) override { Put(key, Encode(value, style_)); }
  void Field(const FieldKey& key, Vec2& value) override { Put(key, Encode(value, style_)); }
  void Field(const FieldKey& key, Vec3& value) override { Put(key, Encode(value, style_)); }
  void Field(const FieldKey& key, Vec4& value) override { Put(key, Encode(value, style_)); }
  void Field(const FieldKey& key, Quat& value) override { Put(key, Encode(value, style_)); }
  void Field(const FieldKey& key, Color& value) override { Put(key, Encode(value, style_)); }
  void Field(const FieldKey& key, Bool3& value) override { Put(key, Encode(value, style_)); }
  void Field(const FieldKey& key, FloatCurve& value) override { Put(key, Encode(value, style_)); }
  void Field(const FieldKey& key, EnumField value) override { Put(key, Encode(value, style_)); }
  void Field(const FieldKey& key, LayerMask& value) override { Put(key, Encode(value, style_)); }
  void Field(const FieldKey& key, TemplateRef& value) override { Put(key, Encode(value, style_)); }
  void Field(const FieldKey& key, std::vector<std::string>& value) override {
    Put(key, Encode(value, style_));
  }
  void Field(const FieldKey& key, std::vector<float>& value) override { Put(key, Encode(value, style_)); }
  void Field(const FieldKey& key, std::vector<int32_t>& value) override { Put(key, Encode(value, style_)); }
  void Field(const FieldKey& key, std::vector<Vec2>& value) override { Put(key, Encode(value, style_)); }
  void Field(const FieldKey& key, std::vector<Vec3>& value) override { Put(key, Encode(value, style_)); }
  void Field(const FieldKey& key, AssetField asset) override { Put(key, Encode(asset, style_)); }
  void Field(const FieldKey& key, RefField ref) override { Put(key, Ref(ref)); }
  // A binding whose target no longer resolves keeps its entry with a null "object", so component,
  // method and the order of the list survive.
  void Field(const FieldKey& key, EditorEventBase& event) override {
    OrderedJson list = OrderedJson::array();
    for (const EventBinding& b : event.Bindings()) {
      OrderedJson entry = OrderedJson::object();
      GameObject* target = b.target.Get();
      entry["object"] = target ? OrderedJson(ObjectPath(*target, referenceRoot_)) : OrderedJson(nullptr);
      entry["component"] = b.component;
      entry["method"] = b.method;
      // A component argument or no constant: nothing to write.
      if (OrderedJson arg = Encode(b.arg, style_); !arg.is_null()) entry["arg"] = std::move(arg);
      list.push_back(std::move(entry));
    }
    Put(key, std::move(list));
  }
  // The child is built completely in its own value and then moved in under `key`. Style and
  // reference root are passed on, so references inside nested structs use the same paths as those
  // outside.
  void Struct(const FieldKey& key, const std::function<void(FieldVisitor&)>& reflect) override {
    OrderedJson child;
    JsonFieldWriter w(child, style_, referenceRoot_);
    reflect(w);
    Put(key, std::move(child));
  }
  // Elements have no names; each becomes an object of its own in the array, in index order. The
  // resize callback serves reading only, as the size is already given here.
  void List(const FieldKey& key, size_t size, const std::function<void(size_t)>& /*resize*/,
            const std::function<void(size_t, FieldVisitor&)>& element) override {
    OrderedJson list = OrderedJson::array();
    for (size_t i = 0; i < size; ++i) {
      OrderedJson child;
      JsonFieldWriter w(child, style_, referenceRoot_);
      element(i, w);
      list.push_back(std::move(child));
    }
    Put(key, std::move(list));
  }
  // Elements go through Ref like single references, so a dead one is written as null and the later
  // ones keep their indices.
  void RefList(const FieldKey& key, size_t size, const std::function<void(size_t)>& /*resize*/,
               const std::function<RefField(size_t)>& element) override {
    OrderedJson list = OrderedJson::array();
    for (size_t i = 0; i < size; ++i) list.push_back(Ref(element(i)));
    Put(key, std::move(list));
  }
  void AssetList(const FieldKey& key, size_t size, const std::function<void(size_t)>& /*resize*/,
                 const std::function<AssetField(size_t)>& element) override {
    OrderedJson list = OrderedJson::array();
    for (size_t i = 0; i < size; ++i) list.push_back(Encode(element(i), style_));
    Put(key, std::move(list));
  }
  [[nodiscard]] bool IsReading() const override { return false; }

 private:
  // Keys come out in the order they are first put, since OrderedJson keeps insertion order.
  // Putting a name twice replaces the value but leaves its first position.
  void Put(const FieldKey& key, OrderedJson value) { out_[std::string(key.name)] = std::move(value); }

  // The target's path from its root, as a scene file names it; none (or a dead target) is null.
  OrderedJson Ref(const RefField& ref) const {
    // The handle is resolved at the moment of writing. A game object is named by its path alone, a
    // component by its owner's path plus its type name, and an object of another kind becomes
    // null.
    Object* o = Object::Resolve(ref.handle);
    if (!o) return nullptr;
    if (auto* go = dynamic_cast<GameObject*>(o))
      return OrderedJson{{"object", ObjectPath(*go, referenceRoot_)}};
    if (auto* c = dynamic_cast<Component*>(o))
      return OrderedJson{{"object", ObjectPath(c->GetGameObject(), referenceRoot_)},
                         {"component", c->TypeName()}};
    return nullptr;
  }

  OrderedJson& out_;
  codec::WriteStyle style_;
  const GameObject* referenceRoot_;
};

}  // namespace

std::string JsonWhere(std::string_view file, std::string_view objectPath, std::string_view key) {
  return JsonFieldReader::Where(file, objectPath, key);
}

// Parses first, then reads: text that fails to parse returns before `reflect` is used, so the
// fields are untouched.
bool ReadJsonFields(std::string_view text, const ReflectFn& reflect, const JsonReadOptions& options,
                    std::string& error) {
  error.clear();
  JsonDocument root;
  if (!JsonFieldReader::Parse(text, options.fileName, root, error)) return false;
  // The names are copied because `root` dies with this call. They are appended, so entries already
  // in the caller's list stay, and they are reported even when the read below fails.
  if (options.repeated)
    for (std::string_view key : root.RepeatedKeys()) options.repeated->emplace_back(key);
  JsonReadContext context;
  context.file = std::string(options.fileName);
  context.strict = options.strict;
  context.ignored = options.ignored;
  return JsonFieldReader::Read(root.Root(), reflect, context, options.objectPath, "", {}, error);
}

std::string WriteJsonFields(const ReflectFn& reflect, const JsonWriteOptions& options) {
  OrderedJson root;
  JsonFieldWriter writer(root, {.vectorsAsObjects = options.vectorsAsObjects}, options.referenceRoot);
  reflect(writer);
  // Text that is not valid UTF-8 is replaced rather than thrown over.
  return root.dump(options.pretty ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// `json` is the section's own object, not the whole project file; `section` only labels messages.
// The options keep their strict default, so an unknown key makes the section fail.
bool ReadProjectSection(std::string_view json, std::string_view section, const ReflectFn& reflect) {
  if (json.empty()) return true;
  JsonReadOptions options;
  options.fileName = "project.json";
  options.objectPath = section;
  std::string error;
  if (ReadJsonFields(json, reflect, options, error)) return true;
  error.append("; the default ");
  error.append(section);
  error.append(" settings are used");
  Log::Error(error);
  return false;
}

}  // namespace engine
