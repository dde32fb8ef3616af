#include "game/save/CheckPoint.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathFunctions.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "game/core/GameController.h"
#include "game/core/GameInstance.h"
#include "game/player/PlayerCharacter.h"

namespace {

// Degrees between two rotations; 0 when they are as good as equal.
float AngleBetween(engine::Quat a, engine::Quat b) {
  // A quaternion and its negative are the same rotation; without fabs a dot of -1 would read as
  // 360 degrees.
  const float dot = std::fabs(engine::Quat::Dot(a, b));
  // For unit quaternions this cuts off at about 0.16 degrees.
  if (dot > 0.999999f) return 0;
  return 2 * std::acos(std::min(dot, 1.0f)) * engine::kRad2Deg;
}

// Keeps a body weightless while at least one pull holds it (two colliders of one character can
// start two pulls), and gives back its own gravity scale when the last one ends.
class WeightlessHold final {
 public:
  explicit WeightlessHold(engine::Rigidbody2D& body) : body_(&body) {
    Entry* e = Find(body);
    if (!e) {
      // The scale is stored before it is zeroed, and just once per body: a second hold reading it
      // again would remember 0.
      Held().push_back({body_, body.GravityScale(), 0});
      e = &Held().back();
      body.SetGravityScale(0);
    }
    ++e->holders;
  }
  ~WeightlessHold() {
    auto& held = Held();
    for (size_t i = 0; i < held.size(); ++i) {
      if (held[i].body != body_) continue;
      // With two pulls the first to end lowers the count from 2 to 1 and gravity stays off; the
      // second reaches 0 and restores it.
      if (--held[i].holders > 0) return;
      // The body may be gone by now; its entry is erased all the same.
      if (engine::Rigidbody2D* body = held[i].body.Get()) body->SetGravityScale(held[i].gravityScale);
      held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
  WeightlessHold(const WeightlessHold&) = delete;
  WeightlessHold& operator=(const WeightlessHold&) = delete;

 private:
  struct Entry {
    engine::Ref<engine::Rigidbody2D> body;
    float gravityScale;
    int holders;
  };
  static std::vector<Entry>& Held() {
    static std::vector<Entry> held;
    return held;
  }
  static Entry* Find(engine::Rigidbody2D& body) {
    for (Entry& e : Held())
      if (e.body == &body) return &e;
    return nullptr;
  }
  engine::Ref<engine::Rigidbody2D> body_;
};

// Notes whether any engine of a character has fired since the watch began. The flag is shared with
// the listeners, so an engine outliving the watch (or one destroyed first) is harmless either way.
class ShotWatch final {
 public:
  explicit ShotWatch(PlayerCharacter& character) {
    for (const engine::Ref<EngineController>& engine : character.Engines())
      if (EngineController* e = engine.Get())
        watched_.emplace_back(engine,
                              e->onShootOnce.AddListener([fired = fired_](engine::Vec2) { *fired = true; }));
  }
  ~ShotWatch() {
    for (auto& [engine, token] : watched_)
      if (EngineController* e = engine.Get()) e->onShootOnce.RemoveListener(token);
  }
  ShotWatch(const ShotWatch&) = delete;
  ShotWatch& operator=(const ShotWatch&) = delete;

  [[nodiscard]] bool Fired() const { return *fired_; }

 private:
  std::shared_ptr<bool> fired_ = std::make_shared<bool>(false);
  std::vector<std::pair<engine::Ref<EngineController>, engine::ListenerToken>> watched_;
};

}  // namespace

void CheckPoint::Reflect(engine::FieldVisitor& v) {
  v("pullSpeedP", pullSpeedP);
  v("pullSpeedR", pullSpeedR);
  v("doPull", doPull);
}

bool CheckPoint::Save() {
  const auto write = SaveInBackground();
  return write && write->Wait().ok;
}

std::shared_ptr<const engine::BackgroundWriter::Pending> CheckPoint::SaveInBackground() {
  GameInstance* game = GameInstance::Instance();
  if (!game || !game->GameSave()) {
    engine::Log::Error("CheckPoint \"" + GetGameObject().Name() +
                       "\": no game instance with a save; nothing saved");
    return nullptr;
  }
  game->GameSave()->UpdateSavedData(*this);
  return game->SaveToFileInBackground();
}

engine::Routine CheckPoint::SaveAndConfirm() {
  BeforeSave();
  const auto write = SaveInBackground();
  while (write && !write->Done()) co_await engine::NextFrame{};
  if (!write || !write->Wait().ok) {
    // The record in memory keeps the progress; the next checkpoint tries the file again.
    engine::Log::Error("CheckPoint \"" + GetGameObject().Name() + "\": the game was not saved");
    co_return;
  }
  AfterSave();
}

void CheckPoint::OnTriggerEnter(engine::Collider2D& other) {
  if (!other.GetGameObject().CompareTag("Player")) return;
  // Goes through the attached body, so a child collider tagged "Player" still finds the character
  // on the body's object.
  engine::Rigidbody2D* body = other.AttachedRigidbody();
  PlayerCharacter* character = body ? body->GetComponent<PlayerCharacter>() : nullptr;
  if (character) StartRoutine(PullCharacter(*character));
}

engine::Routine CheckPoint::PullCharacter(PlayerCharacter& pulled) {
  const engine::Ref<PlayerCharacter> character = &pulled;
  const engine::Ref<engine::Rigidbody2D> body = pulled.GetComponent<engine::Rigidbody2D>();
  if (!doPull) {
    co_await SaveAndConfirm();
    co_return;
  }
  if (!body) co_return;
  {
    // Weightless for the pull alone: the wait for the disk after it is the character's own time.
    const WeightlessHold hold(*body);
    // A player who fires during the pull has taken the keeper back: weightless and pulled at 2
    // units a second it would otherwise be carried off by every shot and never arrive. The flag is
    // reached all the same, and the save holds the checkpoint's pose, never the keeper's, so it
    // saves at once. Anything else that keeps the keeper from arriving meets the same end after
    // kLongestPull.
    const ShotWatch shots(pulled);
    float pulledFor = 0;
    while (!shots.Fired() && pulledFor < kLongestPull) {
      // A character switched or destroyed meanwhile is not this pull's any more.
      GameController* controller = GameController::Instance();
      if (!character || !body || !controller || controller->PlayerCharacter() != character.Get()) co_return;
      engine::Transform& from = character->GetTransform();
      const engine::Vec3 target = GetTransform().Position();
      const engine::Quat targetRotation = GetTransform().Rotation();
      const engine::Vec3 at = from.Position();
      const engine::Vec2 gap{target.x - at.x, target.y - at.y};
      const float angle = AngleBetween(from.Rotation(), targetRotation);
      if (gap.Length() <= Threshold && angle <= Threshold) break;

      const float dt = engine::Time::DeltaTime();
      pulledFor += dt;
      body->SetVelocity(body->Velocity() * 0.95f);
      const float reach = pullSpeedP * dt;
      const engine::Vec2 step = gap.Length() <= reach ? gap : gap.Normalized() * reach;
      from.SetPosition({at.x + step.x, at.y + step.y, 0});
      body->SetAngularVelocity(body->AngularVelocity() * 0.95f);
      from.SetRotation(angle == 0 ? targetRotation
                                  : engine::Quat::Slerp(from.Rotation(), targetRotation,
                                                        std::min(1.0f, pullSpeedR * dt / angle)));
      co_await engine::NextFrame{};
    }
  }
  // Still this pull's character? A switch or a destruction during the last frame ends it unsaved.
  GameController* controller = GameController::Instance();
  if (!character || !controller || controller->PlayerCharacter() != character.Get()) co_return;
  co_await SaveAndConfirm();
}
