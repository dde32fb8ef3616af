/*
 * Turns a world into JSON text: the live objects are collected and sorted first, then one visitor
 * pass writes the frame, the time, the scene name and the objects, so the order of the visits is
 * the order of the keys. Writing to a file adds just the file step around the same text.
 */
#include "engine/data/StateDump.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/JsonIO.h"

namespace engine {

namespace {

// The path is stored beside the object, so the sort compares ready strings.
struct DumpedObject {
  std::string path;
  GameObject* object;
};

// Live objects in creation order, then stably by path: equal paths keep their creation order.
std::vector<DumpedObject> SortedObjects(const World& world) {
  std::vector<DumpedObject> objects;
  for (Transform* t : world.FindObjectsOfType<Transform>(/*includeInactive*/ true))
    objects.push_back({t->GetGameObject().Path(), &t->GetGameObject()});
  std::stable_sort(objects.begin(), objects.end(),
                   [](const DumpedObject& a, const DumpedObject& b) { return a.path < b.path; });
  return objects;
}

void ReflectObject(DumpedObject& entry, FieldVisitor& v) {
  GameObject& object = *entry.object;
  const Transform& t = object.GetTransform();
  bool active = object.ActiveSelf();
  Vec3 position = t.Position();
  float rotation = t.Rotation().ZDegrees();
  v("path", entry.path);
  v("active", active);
  v("position", position);
  v("rotation", rotation);

  // The Transform's pose is the object's own above.
  std::vector<Component*> components;
  for (const auto& c : object.Components())
    if (c.get() != &t) components.push_back(c.get());
  v.List(
      "components", components.size(), [](size_t) {},
      [&components](size_t i, FieldVisitor& cv) {
        // The type and the enabled flag go first, then the component's own fields into the same
        // JSON object.
        Component& c = *components[i];
        std::string type = c.TypeName();
        bool enabled = c.Enabled();
        cv("type", type);
        cv("enabled", enabled);
        c.Reflect(cv);
      });
}

}  // namespace

std::string StateDump::Write(const World& world) {
  std::vector<DumpedObject> objects = SortedObjects(world);
  // Clamped, not cast alone: past 4294967295 the dump keeps showing that number where a plain cast
  // would wrap round to a small one.
  auto frame =
      static_cast<uint32_t>(std::min<uint64_t>(Time::FrameCount(), std::numeric_limits<uint32_t>::max()));
  double time = Time::TimeSinceStart();
  std::vector<std::string> scenes;
  // Without an active scene the list is empty; it does not hold an empty name.
  if (!world.ActiveSceneName().empty()) scenes.push_back(world.ActiveSceneName());
  std::string text = WriteJsonFields(
      [&](FieldVisitor& v) {
        v("frame", frame);
        v("time", time);
        v("scenes", scenes);
        v.List(
            "objects", objects.size(), [](size_t) {},
            [&objects](size_t i, FieldVisitor& ov) { ReflectObject(objects[i], ov); });
      },
      JsonWriteOptions{});
  text += '\n';
  return text;
}

WriteResult StateDump::WriteFile(const World& world, const std::string& path) {
  return Files::WriteRegularFile(path, Write(world));
}

}  // namespace engine
