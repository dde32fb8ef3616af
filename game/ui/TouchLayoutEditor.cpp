/*
 * Lets the player drag touch buttons around and keeps their places. Start records each button with
 * its designed offset and then applies stored places. Begin raises a shared flag that silences the
 * buttons and lets Update follow pointers; Update picks a button, Drag moves it, and Store writes
 * its place when the pointer lifts. Reset deletes the stored places and falls back to the designed
 * offsets.
 */
#include "game/ui/TouchLayoutEditor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/data/Preferences.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PlayerInputButton.h"

bool TouchLayoutEditor::arranging_ = false;

void TouchLayoutEditor::Reflect(engine::FieldVisitor& v) {
  v("overlay", overlay);
  v("pausePanel", pausePanel);
  v("margin", margin);
}

std::string TouchLayoutEditor::Shape() {
  const engine::Renderer* renderer =
      engine::World::Exists() ? engine::World::Get().GetSubsystem<engine::Renderer>() : nullptr;
  // With no world or renderer a 1280 by 720 screen is assumed, which is Landscape; so is a square
  // one.
  const engine::Vec2 size = renderer ? renderer->ScreenSize() : engine::Vec2{1280, 720};
  return size.x >= size.y ? "Landscape" : "Portrait";
}

// The shape is looked up at each call, so the same button has separate places for the two shapes.
// Buttons are told apart by object name alone, so names must be unique below this object.
std::string TouchLayoutEditor::Key(const std::string& name, const char* axis) {
  return "TouchLayout." + Shape() + "." + name + "." + axis;
}

void TouchLayoutEditor::Start() {
  std::vector<PlayerInputButton*> found;
  GetGameObject().GetComponentsInChildren(found);
  // The designed offset must be recorded before ApplyStored overwrites it, or Reset would have
  // nothing to return to.
  for (PlayerInputButton* b : found)
    if (auto* rect = b->GetComponent<engine::RectTransform>())
      buttons_.push_back({engine::Ref<engine::RectTransform>(rect), b->GetGameObject().Name(), rect->offset});
  ApplyStored();
}

void TouchLayoutEditor::ApplyStored() {
  for (const Placed& p : buttons_) {
    engine::RectTransform* rect = p.rect.Get();
    if (!rect) continue;
    const std::string x = Key(p.name, "X"), y = Key(p.name, "Y");
    // Both axes must be stored; otherwise one would come from the player and the other from the
    // layout.
    rect->offset = engine::Preferences::HasKey(x) && engine::Preferences::HasKey(y)
                       ? engine::Vec2{static_cast<float>(engine::Preferences::GetInt(x)),
                                      static_cast<float>(engine::Preferences::GetInt(y))}
                       : p.designedOffset;
  }
}

void TouchLayoutEditor::Begin() {
  arranging_ = true;
  if (engine::GameObject* panel = pausePanel.Get()) panel->SetActive(false);
  if (engine::GameObject* o = overlay.Get()) o->SetActive(true);
}

void TouchLayoutEditor::Done() {
  arranging_ = false;
  // Frees the drag, so the next Begin can pick up a button again.
  dragPointer_ = -1;
  if (engine::GameObject* o = overlay.Get()) o->SetActive(false);
  if (engine::GameObject* panel = pausePanel.Get()) panel->SetActive(true);
}

void TouchLayoutEditor::Reset() {
  // The closing dot limits the prefix to this shape's keys; the other shape keeps its places. With
  // the keys gone, ApplyStored puts back the designed offsets.
  engine::Preferences::DeleteKeysStartingWith("TouchLayout." + Shape() + ".");
  dragPointer_ = -1;
  ApplyStored();
}

// The flag is static and outlives this object: left raised, it would keep touch buttons silent in
// the next scene too.
void TouchLayoutEditor::OnDisable() { arranging_ = false; }

void TouchLayoutEditor::Update() {
  if (!arranging_) return;
  for (const engine::PointerEvent& e : engine::Input::PointerEvents()) {
    // One pointer drags at a time. -1 means none, and further pointers going down during a drag
    // fail the id test below and are ignored.
    if (e.type == engine::PointerEventType::Down && dragPointer_ < 0) {
      // The topmost shown button under the pointer: the last one drawn.
      for (size_t i = buttons_.size(); i-- > 0;) {
        const engine::RectTransform* rect = buttons_[i].rect.Get();
        if (!rect || !rect->GetGameObject().ActiveInHierarchy() || !rect->ScreenRect().Contains(e.position))
          continue;
        dragPointer_ = e.id;
        dragged_ = i;
        lastPosition_ = e.position;
        break;
      }
    } else if (e.id == dragPointer_) {
      // Runs for the Up event too, so the final position counts before the place is stored.
      Drag(e.position);
      if (e.type == engine::PointerEventType::Up) {
        Store(buttons_[dragged_]);
        dragPointer_ = -1;
      }
    }
  }
}

void TouchLayoutEditor::Drag(engine::Vec2 position) {
  engine::RectTransform* rect = buttons_[dragged_].rect.Get();
  const engine::Renderer* renderer = engine::World::Get().GetSubsystem<engine::Renderer>();
  if (!rect || !renderer || rect->size.x <= 0) return;
  // With a button 120 units wide drawn 240 pixels wide, the scale is 2: a margin of 16 keeps 32
  // pixels free, and a drag of 10 pixels right and 6 down adds (5, -3) to the offset.
  const engine::UIRect now = rect->ScreenRect();
  // Screen pixels per reference unit, as the button was last laid out.
  const float scale = now.Size().x / rect->size.x;
  if (scale <= 0) return;
  const engine::Vec2 screen = renderer->ScreenSize();
  const float edge = margin * scale;
  // Where the rect goes, kept inside the screen less the margin.
  engine::Vec2 moved = position - lastPosition_;
  // The bounds are the room left on either side: on a 1280 pixel screen with an edge of 32, a
  // button ending at 1200 can move at most 48 to the right.
  moved.x = std::clamp(moved.x, edge - now.min.x, screen.x - edge - now.max.x);
  moved.y = std::clamp(moved.y, edge - now.min.y, screen.y - edge - now.max.y);
  // Keeps the pointer's real position, not the limited move, so a button held at the edge starts
  // back as soon as the pointer turns round.
  lastPosition_ = position;
  // Screen y runs down, reference y up.
  rect->offset += engine::Vec2{moved.x / scale, -moved.y / scale};
  // Updates the drawn rect along with the offset, so a second event in the same frame measures
  // from the new place.
  rect->SetScreenRect({now.min + moved, now.max + moved});
}

void TouchLayoutEditor::Store(const Placed& p) const {
  engine::RectTransform* rect = p.rect.Get();
  if (!rect) return;
  // Whole reference units, so the place shown is the place the next start restores.
  rect->offset = {std::round(rect->offset.x), std::round(rect->offset.y)};
  // Written in one call, as ApplyStored uses a place only when both axes are there.
  engine::Preferences::SetInts({{Key(p.name, "X"), static_cast<int>(rect->offset.x)},
                                {Key(p.name, "Y"), static_cast<int>(rect->offset.y)}});
}
