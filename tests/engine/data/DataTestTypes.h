/*
 * Gives tests a small set of components and assets whose Reflect methods name the fields that JSON
 * can set. RegisterTestTypes has to run before a file that names one of these types is loaded.
 * Probe holds one field of many kinds, and its events can be bound to the methods registered for
 * Receiver, which keeps what it was given. Awake and OnEnable append a line to the one list behind
 * Hooks(), so tests can compare what was woken and in which order.
 */
#pragma once
// Test-only component and data asset types shared by the data-file tests.
#include <string>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/core/EditorEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/Assets.h"
#include "engine/data/DataAsset.h"
#include "engine/data/LayerMask.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/TemplateRef.h"

namespace datatest {

using namespace engine;

// Every hook that matters to "nothing was woken" lands here.
inline std::vector<std::string>& Hooks() {
  // A static local of an inline function is one object for the whole program, so lines from an
  // earlier test stay until someone clears them.
  static std::vector<std::string> hooks;
  return hooks;
}

class TestTuning final : public DataAsset {
 public:
  float force = 1;
  std::vector<std::string> names;
  FloatCurve curve;
  AssetRef<TestTuning> next;
  int loadedCalls = 0;
  // loadedCalls is left out on purpose of the visit: it is neither read from a file nor written to
  // one, so only OnLoaded changes it.
  void Reflect(FieldVisitor& v) override {
    v("force", force);
    v("names", names);
    v("curve", curve);
    v("next", next);
  }
  void OnLoaded() override { ++loadedCalls; }
};

// Has no fields; it serves as the wrong type when a TestTuning is asked for.
class OtherAsset final : public DataAsset {};

class Receiver final : public Component {
 public:
  float value = 0;
  int pings = 0;
  std::string label;
  const std::string* labelGiven = nullptr;  // where SetLabel's argument lived
  Component* taken = nullptr;
  void SetValue(float v) { value = v; }
  void Ping() { ++pings; }
  void SetLabel(const std::string& s) {
    label = s;
    // Only the address is of use later, for comparing; the string itself may be gone once the call
    // returns.
    labelGiven = &s;
  }
  void Take(Receiver* r) { taken = r; }

 protected:
  void Awake() override { Hooks().push_back("awake " + GetGameObject().Name() + " Receiver"); }
};

enum class ProbeMode { Idle, Run, Stop };
// The parameter has no name because only its type matters: it picks this overload for ProbeMode.
// The table is static, so the returned span stays valid after the call.
inline std::span<const EnumName> EnumNames(ProbeMode) {
  static constexpr EnumName kNames[] = {
      {ProbeMode::Idle, "Idle"}, {ProbeMode::Run, "Run"}, {ProbeMode::Stop, "Stop"}};
  return kNames;
}

class Probe final : public Component {
 public:
  float speed = 1;
  int32_t count = 0;
  Ref<GameObject> target;
  Ref<GameObject> self;
  Ref<Receiver> receiver;
  std::vector<Ref<GameObject>> others;
  AssetRef<TestTuning> tuning;
  AssetRef<OtherAsset> other;
  EditorEvent<Probe> onPoke;
  EditorEvent<Probe, float> onValue;
  EditorEvent<Probe, Receiver*> onHit;
  void Poke() { onPoke.Invoke(); }
  void SendValue(float value) { onValue.Invoke(value); }
  void Hit(Receiver* hit) { onHit.Invoke(hit); }
  ProbeMode mode = ProbeMode::Idle;
  LayerMask hits = LayerMask::Everything();
  TemplateRef spawn;
  std::vector<AssetRef<TestTuning>> tunings;

  // The strings are the JSON keys, and fields are written in this order.
  void Reflect(FieldVisitor& v) override {
    v("speed", speed);
    v("count", count);
    v("target", target);
    v("self", self);
    v("receiver", receiver);
    v("others", others);
    v("tuning", tuning);
    v("other", other);
    v("onPoke", onPoke);
    v("onValue", onValue);
    v("onHit", onHit);
    v("mode", mode);
    v("hits", hits);
    v("spawn", spawn);
    v("tunings", tunings);
  }

 protected:
  void Awake() override { Hooks().push_back("awake " + GetGameObject().Name() + " Probe"); }
  void OnEnable() override { Hooks().push_back("enable " + GetGameObject().Name() + " Probe"); }
};

inline void RegisterTestTypes() {
  // Running this again before every test is fine, since registering the same type under the same
  // name changes nothing.
  RegisterCoreTypes();
  auto& r = TypeRegistry::Get();
  r.Component<Probe>("Probe");
  r.Component<Receiver>("Receiver")
      .Method("SetValue", &Receiver::SetValue)
      .Method("Ping", &Receiver::Ping)
      .Method("SetLabel", &Receiver::SetLabel)
      .Method("Take", &Receiver::Take);
  r.Asset<TestTuning>("TestTuning");
  r.Asset<OtherAsset>("OtherAsset");
}

inline std::string FixtureRoot() { return std::string(NOZZLE_TEST_FIXTURES) + "/data"; }

// The layer and tag the fixture folder's project.json declares.
inline ProjectSettings FixtureSettings() {
  ProjectSettings settings;
  // Index 4 makes Water bit 0x10 in a layer mask.
  settings.layers[4] = "Water";
  settings.tags.push_back("Token");
  return settings;
}

}  // namespace datatest
