#include "game/level/LayerTrigger2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Gizmos.h"

namespace VantleUtils {

void LayerTrigger2D::Reflect(engine::FieldVisitor& v) {
  v("triggerLayer", triggerLayer);
  v("requiredTag", requiredTag);
  v.List(
      "events", events.size(),
      [this](size_t n) {
        // Growing the list adds null pointers, which must be filled before the element visitor
        // below dereferences them.
        events.resize(n);
        for (auto& entry : events)
          if (!entry) entry = std::make_unique<TriggerEventEntrance>();
      },
      [this](size_t i, engine::FieldVisitor& entry) { events[i]->Reflect(entry); });
  v("oneWay", oneWay);
}

void LayerTrigger2D::AddEvent(std::unique_ptr<TriggerEventEntrance> eventToAdd) {
  if (eventToAdd) events.push_back(std::move(eventToAdd));
}

void LayerTrigger2D::RunPhase(TriggerEventType type, engine::Collider2D& col) {
  const engine::GameObject& object = col.GetGameObject();
  if (oneWay && GetTransform().InverseTransformPoint(object.GetTransform().Position()).y < 0) return;
  if (!triggerLayer.Contains(object.Layer())) return;
  if (!requiredTag.empty() && !object.CompareTag(requiredTag)) return;
  // By index over the entries there were at the start: a bound call may add entries, which wait
  // for the next phase, so one that adds to its own list cannot loop.
  const size_t count = events.size();
  for (size_t i = 0; i < count; ++i)
    if (events[i]->eventType == type) events[i]->boundEvent.Invoke(col);
}

// Draws the local up direction of a one-way zone, which is the side it accepts.
void LayerTrigger2D::OnDrawGizmos() {
  if (!oneWay) return;
  const engine::Transform& t = GetTransform();
  const engine::Vec3 at = t.Position();
  const engine::Vec3 up = t.Up();
  const engine::Vec3 right = t.Right();
  engine::Gizmos::DrawLine(at, at + up);
  engine::Gizmos::DrawLine(at, at + (up + right) * 0.5f);
  engine::Gizmos::DrawLine(at, at + (up - right) * 0.5f);
}

}  // namespace VantleUtils
