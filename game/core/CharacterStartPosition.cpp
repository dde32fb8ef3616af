/*
 * Looks up start markers by tag, hides the editing marker when play starts, and draws the spawn
 * point and its direction as gizmos.
 */
#include "game/core/CharacterStartPosition.h"

#include "engine/core/World.h"
#include "engine/render/Gizmos.h"

void CharacterStartPosition::Reflect(engine::FieldVisitor& v) { v("visual", visual); }

CharacterStartPosition* CharacterStartPosition::GetStartPos() {
  engine::GameObject* tagged = engine::World::Get().FindWithTag(Tag);
  // Only the one object found is examined: without the component the answer is null, even if
  // another tagged object has it.
  return tagged ? tagged->GetComponent<CharacterStartPosition>() : nullptr;
}

std::vector<CharacterStartPosition*> CharacterStartPosition::GetStartPositions() {
  std::vector<CharacterStartPosition*> out;
  for (engine::GameObject* tagged : engine::World::Get().FindAllWithTag(Tag))
    out.push_back(tagged->GetComponent<CharacterStartPosition>());
  return out;
}

void CharacterStartPosition::Start() {
  if (visual) visual->SetActive(false);
}

void CharacterStartPosition::OnDrawGizmos() {
  const engine::Vec3 at = GetTransform().Position();
  engine::Gizmos::SetColor({1, 1, 1, 1});  // the default colour, whatever was drawn before
  engine::Gizmos::DrawWireSphere(at, 1);
  engine::Gizmos::DrawRay(at, GetTransform().Right());
}
