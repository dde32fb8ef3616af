// Feeds arbitrary text to the scene builder: it must fail cleanly or build, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/EditorEvent.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace {

// A little of every kind of field, so the fuzzer reaches the readers and the reference resolver.
class FuzzTarget final : public engine::Component {
 public:
  float speed = 0;
  int32_t count = 0;
  engine::Vec3 offset;
  engine::FloatCurve curve;
  engine::Ref<engine::GameObject> other;
  std::vector<engine::Ref<engine::GameObject>> others;
  engine::EditorEvent<float> onValue;
  void SetSpeed(float s) { speed = s; }
  void Reflect(engine::FieldVisitor& v) override {
    v("speed", speed);
    v("count", count);
    v("offset", offset);
    v("curve", curve);
    v("other", other);
    v("others", others);
    v("onValue", onValue);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    engine::RegisterCoreTypes();
    engine::TypeRegistry::Get().Component<FuzzTarget>("FuzzTarget").Method("SetSpeed", &FuzzTarget::SetSpeed);
    // No templates or assets: a path in the input reads nothing from disk.
    engine::Assets::SetRoot("/nonexistent/nozzle-fuzz");
    return true;
  }();
  (void)registered;
  engine::World world;
  std::vector<engine::GameObject*> created;
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (engine::SceneLoader::BuildSceneFromText(text, "fuzz.json", created, error)) {
    world.WakeObjects(created);
    for (engine::GameObject* o : created)
      if (auto* t = o->GetComponent<FuzzTarget>()) t->onValue.Invoke(1.0f);
  }
  return 0;
}
