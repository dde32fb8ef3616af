/*
 * Describes a component's reflected fields for an inspector by reflecting it twice. The first pass
 * runs a KindVisitor, which notes the key and widget kind of what Reflect hands it, in call order.
 * The second goes through the JSON writer, and its parsed output supplies the values. The two are
 * joined by key, so the order comes from the first pass and the text from the second.
 */
#include "engine/editor/InspectorFields.h"

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/data/JsonIO.h"

namespace engine {
namespace {

// Learns each key's kind; the values come from the JSON writer, which writes them as files do.
class KindVisitor final : public FieldVisitor {
 public:
  // Enum handling reaches back to the last element, so entries are appended and not sorted or
  // inserted.
  std::vector<InspectorField> fields;

  void Field(const FieldKey& k, bool&) override { Add(k, InspectorField::Kind::Flag); }
  void Field(const FieldKey& k, int32_t&) override { Add(k, InspectorField::Kind::Number); }
  void Field(const FieldKey& k, uint32_t&) override { Add(k, InspectorField::Kind::Number); }
  void Field(const FieldKey& k, float&) override { Add(k, InspectorField::Kind::Number); }
  void Field(const FieldKey& k, double&) override { Add(k, InspectorField::Kind::Number); }
  void Field(const FieldKey& k, std::string&) override { Add(k, InspectorField::Kind::Text); }
  void Field(const FieldKey& k, Vec2&) override { Add(k, InspectorField::Kind::Vector); }
  void Field(const FieldKey& k, Vec3&) override { Add(k, InspectorField::Kind::Vector); }
  void Field(const FieldKey& k, Vec4&) override { Add(k, InspectorField::Kind::Vector); }
  void Field(const FieldKey& k, Quat&) override { Add(k, InspectorField::Kind::Vector); }
  void Field(const FieldKey& k, Color&) override { Add(k, InspectorField::Kind::Vector); }
  void Field(const FieldKey& k, Bool3&) override { Add(k, InspectorField::Kind::Vector); }
  void Field(const FieldKey& k, FloatCurve&) override { Add(k, InspectorField::Kind::Other); }
  // Add must come first: the names go to fields.back(), which is the entry Add has just pushed.
  void Field(const FieldKey& k, EnumField value) override {
    Add(k, InspectorField::Kind::Enum);
    for (const EnumName& n : value.names) fields.back().names.emplace_back(n.name);
  }
  void Field(const FieldKey& k, LayerMask&) override { Add(k, InspectorField::Kind::Other); }
  void Field(const FieldKey& k, TemplateRef&) override { Add(k, InspectorField::Kind::Other); }
  void Field(const FieldKey& k, std::vector<std::string>&) override { Add(k, InspectorField::Kind::Other); }
  // A list of floats shares its kind with Vec2 or Color, so the kind alone does not tell how many
  // numbers the value holds.
  void Field(const FieldKey& k, std::vector<float>&) override { Add(k, InspectorField::Kind::Vector); }
  void Field(const FieldKey& k, std::vector<int32_t>&) override { Add(k, InspectorField::Kind::Vector); }
  void Field(const FieldKey& k, std::vector<Vec2>&) override { Add(k, InspectorField::Kind::Other); }
  void Field(const FieldKey& k, std::vector<Vec3>&) override { Add(k, InspectorField::Kind::Other); }
  void Field(const FieldKey& k, RefField) override { Add(k, InspectorField::Kind::Other); }
  void Field(const FieldKey& k, AssetField) override { Add(k, InspectorField::Kind::Other); }
  void Field(const FieldKey& k, EditorEventBase&) override { Add(k, InspectorField::Kind::Other); }
  // The callback that would visit the members is not called, so a struct is one entry and its
  // inner keys do not show up beside the outer ones.
  void Struct(const FieldKey& k, const std::function<void(FieldVisitor&)>&) override {
    Add(k, InspectorField::Kind::Other);
  }
  void List(const FieldKey& k, size_t, const std::function<void(size_t)>&,
            const std::function<void(size_t, FieldVisitor&)>&) override {
    Add(k, InspectorField::Kind::Other);
  }
  void RefList(const FieldKey& k, size_t, const std::function<void(size_t)>&,
               const std::function<RefField(size_t)>&) override {
    Add(k, InspectorField::Kind::Other);
  }
  void AssetList(const FieldKey& k, size_t, const std::function<void(size_t)>&,
                 const std::function<AssetField(size_t)>&) override {
    Add(k, InspectorField::Kind::Other);
  }
  [[nodiscard]] bool IsReading() const override { return false; }

 private:
  // Copies the key's text so the entry does not depend on the FieldKey; the value stays empty
  // until InspectorFieldsOf fills it in.
  void Add(const FieldKey& k, InspectorField::Kind kind) {
    InspectorField f;
    f.key = std::string(k.name);
    f.kind = kind;
    fields.push_back(std::move(f));
  }
};

}  // namespace

std::vector<InspectorField> InspectorFieldsOf(Component& component) {
  KindVisitor kinds;
  component.Reflect(kinds);
  JsonWriteOptions options;
  options.pretty = false;
  // With exceptions turned off, text that does not parse gives a discarded value; is_object()
  // below is then false and the values stay empty.
  const auto values = nlohmann::ordered_json::parse(
      WriteJsonFields([&component](FieldVisitor& v) { component.Reflect(v); }, options), nullptr, false);
  // A key missing from the written JSON keeps an empty value. A field holding an empty string
  // differs from that, as dump() gives it two quote characters.
  for (InspectorField& f : kinds.fields)
    if (values.is_object() && values.contains(f.key)) f.value = values[f.key].dump();
  return kinds.fields;
}

}  // namespace engine
