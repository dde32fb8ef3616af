// Feeds arbitrary text to the scene builder with every type of the program registered and every
// standard subsystem attached: it must fail cleanly or build, wake and step, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/RegisterAllTypes.h"
#include "engine/core/EditorEvent.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/Preferences.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/setup/StandardSubsystems.h"
#include "fuzz/FuzzScratchDir.h"

namespace {

// A little of every kind of field, so the fuzzer reaches the readers and the reference resolver
// even without knowing the game's field names.
class FuzzTarget final : public engine::Component {
 public:
  float speed = 0;
  int32_t count = 0;
  engine::Vec3 offset;
  engine::FloatCurve curve;
  engine::Ref<engine::GameObject> other;
  std::vector<engine::Ref<engine::GameObject>> others;
  engine::EditorEvent<FuzzTarget, float> onValue;
  void SendValue(float value) { onValue.Invoke(value); }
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

// Saves and preferences of the run; emptied before each input, so no input leaves state for the
// next.
const std::string& DataFolder() {
  static const std::string folder = FuzzScratchDir() + "/data";
  return folder;
}

void SetUpOnce() {
  engine::Log::SetPrinting(false);
  // The game's own content, so templates and data assets named by an input are really read.
  engine::Paths::SetDataPath(NOZZLE_SOURCE_ASSETS);
  engine::Assets::SetRoot(NOZZLE_SOURCE_ASSETS);
  engine::Paths::SetPersistentDataPath(DataFolder());
  std::optional<engine::ProjectSettings> settings =
      engine::ProjectSettings::Load(std::string(NOZZLE_SOURCE_ASSETS) + "/project.json");
  engine::ProjectSettings::SetCurrent(settings ? std::move(*settings) : engine::ProjectSettings{});
  // A type registered twice is a fault of the build, not of an input.
  if (!RegisterAllTypes()) std::abort();
  engine::TypeRegistry::Get().Component<FuzzTarget>("FuzzTarget").Method("SetSpeed", &FuzzTarget::SetSpeed);
  engine::Application::SetHeadless(true);
  engine::Time::SetFixedDeltaTime(engine::ProjectSettings::Current().fixedTimestep);
  engine::Time::SetMaximumDeltaTime(engine::ProjectSettings::Current().maximumDeltaTime);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    SetUpOnce();
    return true;
  }();
  (void)ready;
  // A fresh world and data folder per input, exactly as the program builds them, so no input
  // depends on another.
  std::error_code ec;
  std::filesystem::remove_all(DataFolder(), ec);
  std::filesystem::create_directory(DataFolder(), ec);
  engine::Preferences::Reload();
  engine::World world;
  (void)engine::AttachStandardSubsystems(world, {});
  std::vector<engine::GameObject*> created;
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (engine::SceneLoader::BuildSceneFromText(text, "fuzz.json", created, error)) {
    world.WakeObjects(created);
    for (engine::GameObject* o : created)
      if (auto* t = o->GetComponent<FuzzTarget>()) t->SendValue(1.0f);
    // Two frames: starts, fixed steps with contacts and triggers, updates and a render.
    world.RunFrame(1.0f / 30.0f);
    world.RunFrame(1.0f / 30.0f);
  }
  return 0;
}
