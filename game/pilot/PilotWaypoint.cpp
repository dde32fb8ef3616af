/*
 * Exposes the waypoint's settings by name and draws its reach in the editor; no flying logic runs
 * here.
 */
#include "game/pilot/PilotWaypoint.h"

#include "engine/core/GameObject.h"
#include "engine/render/Gizmos.h"

void PilotWaypoint::Reflect(engine::FieldVisitor& v) {
  v("order", order);
  v("radius", radius);
  v("collect", collect);
  v("end", end);
  v("holdSeconds", holdSeconds);
}

// `end` is tested first, so a waypoint with both flags is drawn red.
void PilotWaypoint::OnDrawGizmos() {
  // Spark pick-ups yellow, the end red, the rest cyan.
  engine::Gizmos::SetColor(end       ? engine::Color{1, 0.2f, 0.2f, 1}
                           : collect ? engine::Color{1, 0.9f, 0.2f, 1}
                                     : engine::Color{0.2f, 0.9f, 1, 1});
  engine::Gizmos::DrawWireSphere(GetTransform().Position(), radius);
}
