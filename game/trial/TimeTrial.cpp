/*
 * Records the current run as a GhostTrack, compares it with the best one at the end, and moves a
 * ghost object along a stored track. AfterSceneLoad decides whether the run starts afresh or
 * carries on, and creates the ghost's object for the new scene. AfterRoutines then drives each
 * frame: it notes chapter changes, samples the pose on a fixed time grid and poses the ghost,
 * until the level's end hands over to FinishRun. Recording and playback both read RunSeconds, so
 * the ghost and the player share one clock.
 */
#include "game/trial/TimeTrial.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/math/MathFunctions.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/CharacterData.h"
#include "game/core/GameController.h"
#include "game/core/GameInstance.h"
#include "game/core/GameSettings.h"
#include "game/player/PlayerCharacter.h"

namespace {

// 30 poses a second of run time: a sixtieth-of-a-second frame falls between two and is interpolated.
constexpr double kSampleSeconds = 1.0 / 30.0;
// Multiplies each sprite's own alpha: an opaque part ends at 0.45, one at 0.5 ends at 0.225.
constexpr float kGhostAlpha = 0.45f;

TimeTrial*& CurrentTrial() {
  static TimeTrial* current = nullptr;
  return current;
}

// Holds for rotations about z alone: z = w = 0.7071 gives 2 * 45 = 90 degrees.
float Degrees(engine::Quat q) { return 2.0f * std::atan2(q.z, q.w) * engine::kRad2Deg; }

std::string TemplateOf(const GameController& controller, const PlayerCharacter& character) {
  const CharacterData* data = controller.FindCharacterData(character.CharacterId());
  return data ? data->characterTemplate.AssetPath() : std::string();
}

}  // namespace

// A later trial takes over as the current one; `build_` is kept apart from the track because the
// track is emptied for each new run.
TimeTrial::TimeTrial(std::string build) : build_(std::move(build)) {
  track_.build = build_;
  CurrentTrial() = this;
}

TimeTrial::~TimeTrial() {
  // An older trial destroyed after a newer one was made must not clear the newer one's
  // registration.
  if (CurrentTrial() == this) CurrentTrial() = nullptr;
}

TimeTrial* TimeTrial::Current() { return CurrentTrial(); }

void TimeTrial::SetGhost(std::optional<GhostTrack> track) {
  ghost_ = std::move(track);
  // Marks the track as chosen explicitly: the ghost setting does not hide it, and a new best run
  // does not replace it.
  ghostFromBest_ = false;
}

void TimeTrial::KeepBestIn(std::string folder) {
  bestFolder_ = std::move(folder);
  best_ = BestTimes::Load(bestFolder_);
  // A ghost already set is left alone; the best run's ghost only fills an empty place.
  if (!ghost_ && GameSettings::Ghost()) {
    ghost_ = BestTimes::LoadGhost(bestFolder_, build_);
    ghostFromBest_ = ghost_.has_value();
  }
}

void TimeTrial::AfterSceneLoad() {
  GameController* controller = GameController::Instance();
  if (!controller) return;
  const GameInstance* game = GameInstance::HasInstance() ? GameInstance::Instance() : nullptr;
  const StartLevelMode mode = game ? game->StartLevelMode() : StartLevelMode::None;
  // When a counting run loads a level in any other mode, this block is skipped, so its track,
  // splits and next sample time carry on.
  if (mode == StartLevelMode::NewGame || !counting_) {
    // A new game starts the run afresh; anything else that did not follow one here plays uncounted.
    counting_ = mode == StartLevelMode::NewGame;
    nextSample_ = 0;
    finished_ = false;
    chapter_ = 0;
    track_ = {};
    track_.build = build_;
  }
  // No look is built for the new object yet; -1 matches no recorded index, so the first pose
  // builds one.
  ghostLook_ = -1;
  ghostObject_.Reset();
  const bool ghostWanted = !ghostFromBest_ || GameSettings::Ghost();
  if (ghost_ && ghostWanted && !ghost_->samples.empty()) {
    engine::GameObject& ghost = engine::World::Get().CreateObject("Ghost");
    ghostObject_ = &ghost;
    PoseGhost();
  }
}

double TimeTrial::RunSeconds() {
  return GameInstance::HasInstance() ? GameInstance::Instance()->RunSeconds() : 0;
}

void TimeTrial::AfterRoutines(float /*delta*/, float /*unscaledDelta*/) {
  GameController* controller = GameController::Instance();
  if (!controller || controller->Status() == GamePlayStatus::None || finished_) return;
  if (controller->Status() == GamePlayStatus::Ended) {
    // Set before anything else so that the end is handled once, though the status stays Ended in
    // later frames.
    finished_ = true;
    if (counting_) FinishRun();
    return;
  }
  const double now = RunSeconds();
  if (controller->CurrentChapterIndex() != chapter_) {
    // Updated even when there is no character to take a position from; that change then leaves no
    // split.
    chapter_ = controller->CurrentChapterIndex();
    if (const PlayerCharacter* character = controller->PlayerCharacter()) {
      const engine::Vec3 p = character->GetTransform().Position();
      track_.splits.push_back({chapter_, now, {p.x, p.y}});
    }
  }
  // On a fixed grid of run time, so frame lengths that do not divide it leave no drift.
  if (counting_ && now + 1e-9 >= nextSample_) {
    RecordPose();
    while (nextSample_ <= now + 1e-9) nextSample_ += kSampleSeconds;
  }
  PoseGhost();
}

void TimeTrial::FinishRun() {
  // The last pose is taken off the grid, so the track reaches the moment the run ended.
  RecordPose();
  track_.end = RunSeconds();
  const GameController* controller = GameController::Instance();
  const GameInstance* game = GameInstance::HasInstance() ? GameInstance::Instance() : nullptr;
  Result result;
  result.run = BestRecord::FromRun(track_, controller ? controller->Token() : 0, game ? game->RunDeaths() : 0);
  // Copied before `best_` can change below, so the result still shows the best this run was up
  // against.
  result.best = best_;
  // Equalling the best total is not a new best.
  result.newBest = !best_ || result.run.total < best_->total;
  if (result.newBest && !bestFolder_.empty()) {
    if (const engine::WriteResult written = BestTimes::Save(bestFolder_, result.run, track_); !written) {
      engine::Log::Error("The best run was not kept: " + written.error);
    } else {
      // Reached only once the files are written: after a failed save the earlier best and its
      // ghost stay in use, although the result still says new best.
      best_ = result.run;
      if (!ghost_ || ghostFromBest_) {
        // AfterRoutines poses no ghost once the run is finished, so this track is first flown
        // after a later scene load.
        ghost_ = track_;
        ghostFromBest_ = true;
      }
    }
  }
  lastResult_ = std::move(result);
}

void TimeTrial::RecordPose() {
  const GameController* controller = GameController::Instance();
  PlayerCharacter* character = controller ? controller->PlayerCharacter() : nullptr;
  if (!character) return;
  // Looked up once per character, not for every pose.
  if (recordedCharacter_.Get() != character) {
    recordedCharacter_ = character;
    recordedTemplate_ = TemplateOf(*controller, *character);
  }
  const engine::Transform& t = character->GetTransform();
  track_.Add(RunSeconds(), {t.Position().x, t.Position().y}, Degrees(t.Rotation()), chapter_, recordedTemplate_);
}

void TimeTrial::PoseGhost() {
  engine::GameObject* ghost = ghostObject_.Get();
  if (!ghost || !ghost_) return;
  GhostTrack::Sample between;
  // The pose may point into the track or at `between`, so it is good only while both live and the
  // track is unchanged.
  const GhostTrack::Sample* pose = ghost_->At(RunSeconds(), between);
  if (!pose) return;
  if (pose->character != ghostLook_) BuildGhostLook(pose->character);
  ghost->GetTransform().SetPositionAndRotation({pose->position.x, pose->position.y, 0},
                                               engine::Quat::Euler(0, 0, pose->degrees));
}

void TimeTrial::BuildGhostLook(int character) {
  engine::GameObject* ghost = ghostObject_.Get();
  // Noted before building, so a template that fails to build is not tried again every frame.
  ghostLook_ = character;
  // Walks a copy of the child list, so destroying children cannot disturb the loop.
  for (engine::Transform* child : std::vector<engine::Transform*>(ghost->GetTransform().Children()))
    engine::World::Get().Destroy(child->GetGameObject());
  if (character < 0 || static_cast<size_t>(character) >= ghost_->characters.size()) return;
  // The character's own template, built but never woken, lends its sprites' look and places; its
  // body, colliders and behaviours go with it, so the ghost touches nothing.
  std::vector<engine::GameObject*> built;
  std::string error;
  if (!engine::SceneLoader::BuildTemplate(ghost_->characters[static_cast<size_t>(character)], nullptr, built,
                                          error)) {
    engine::Log::Warning("The ghost has no look: " + error);
    return;
  }
  const engine::Transform& root = built[0]->GetTransform();
  std::vector<engine::SpriteRenderer*> sprites;
  built[0]->GetComponentsInChildren<engine::SpriteRenderer>(sprites, false);
  for (const engine::SpriteRenderer* s : sprites) {
    const engine::Transform& at = s->GetTransform();
    engine::GameObject& part = engine::World::Get().CreateObject("Ghost " + at.GetGameObject().Name(),
                                                                 &ghost->GetTransform());
    // Places are taken relative to the template's root, so the parts keep their arrangement
    // wherever the ghost moves. Angles likewise: a part at 75 under a root at 30 gets 45.
    part.GetTransform().SetLocalPosition(root.InverseTransformPoint(at.Position()));
    part.GetTransform().SetLocalRotation(engine::Quat::Euler(0, 0, Degrees(at.Rotation()) - Degrees(root.Rotation())));
    auto& copy = part.AddComponent<engine::SpriteRenderer>();
    copy.shape = s->shape;
    copy.sprite = s->sprite;
    copy.size = s->size;
    copy.points = s->points;
    copy.color = {s->color.r * 0.8f, s->color.g * 0.9f, s->color.b, s->color.a * kGhostAlpha};
    // Behind the player's own keeper.
    copy.sortingOrder = s->sortingOrder - 1;
  }
  // Comes last because the sprites read above belong to these objects.
  engine::SceneLoader::DestroyBuilt(built);
}
