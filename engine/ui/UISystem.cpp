#include "engine/ui/UISystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Assets.h"
#include "engine/input/Input.h"
#include "engine/math/MathFunctions.h"
#include "engine/platform/Log.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

struct UISystem::Walk {
  enum class Mode { Layout, Draw, Raycast, Collect };
  Mode mode = Mode::Layout;
  float scale = 1;
  UIDrawContext* draw = nullptr;
  Vec2 point{};
  GameObject* hit = nullptr;
  std::vector<UIButton*>* collected = nullptr;

  void Visit(Transform& t, const UIRect& parentRect, float alpha, bool blocks, bool isRoot) {
    GameObject& o = t.GetGameObject();
    if (!o.ActiveSelf() || o.IsDestroyPending()) return;
    UIRect rect = parentRect;
    if (!isRoot) {
      // A nested canvas is drawn as a root of its own.
      if (auto* nested = o.GetComponent<Canvas>(); nested && nested->Enabled()) return;
      if (auto* rt = o.GetComponent<RectTransform>()) {
        rect = rt->Layout(parentRect, scale);
        rt->SetScreenRect(rect);
      }
    } else if (auto* rt = o.GetComponent<RectTransform>()) {
      rt->SetScreenRect(rect);
    }
    if (auto* g = o.GetComponent<CanvasGroup>(); g && g->Enabled()) {
      alpha *= Clamp01(g->alpha);
      blocks = blocks && g->blocksRaycasts;
    }
    UIButton* button = o.GetComponent<UIButton>();
    if (mode == Mode::Draw) {
      for (const auto& c : o.Components())
        if (auto* graphic = dynamic_cast<UIGraphic*>(c.get()); graphic && graphic->Enabled())
          graphic->DrawUI(*draw, rect, alpha);
      if (button && button->IsSelected()) DrawSelection(rect, alpha);
    } else if (mode == Mode::Collect) {
      if (button && button->Enabled() && button->interactable && button->selectable && blocks)
        collected->push_back(button);
    } else if (mode == Mode::Raycast && blocks && rect.Contains(point)) {
      for (const auto& c : o.Components()) {
        auto* graphic = dynamic_cast<UIGraphic*>(c.get());
        if ((graphic && graphic->Enabled() && graphic->raycastTarget) ||
            (c.get() == button && button->Enabled())) {
          hit = &o;
          break;
        }
      }
    }
    const UIRect inner = button ? button->ContentRect(rect, scale) : rect;
    for (Transform* child : t.Children()) Visit(*child, inner, alpha, blocks, false);
  }

  // A frame around the selected button, thick enough to see on a phone. On whole pixels, and
  // reaching a pixel or two into the button: the software renderer can leave the last row of a
  // quad with a fractional edge unfilled, and pieces that meet there show a line of background.
  void DrawSelection(const UIRect& rect, float alpha) const {
    const float w = std::round(std::max(3.0f, 6.0f * scale));
    const Color c{1, 0.86f, 0.45f, alpha};
    // A left edge at 10.3 gives ia.x 12; with w 6 the bar covers 6 to 12.
    const Vec2 ia{std::ceil(rect.min.x) + 1, std::ceil(rect.min.y) + 1};
    const Vec2 ib{std::floor(rect.max.x) - 1, std::floor(rect.max.y) - 1};
    const Vec2 a = ia - Vec2{w, w}, b = ib + Vec2{w, w};
    draw->batch.SetTexture(nullptr);
    auto bar = [&](Vec2 p, Vec2 q) { draw->batch.Quad(p, {q.x, p.y}, q, {p.x, q.y}, c); };
    // The top and bottom bars take the corners and the side bars fit between them, so no corner is
    // blended twice when alpha is below 1.
    bar(a, {b.x, ia.y});
    bar({a.x, ib.y}, b);
    bar({a.x, ia.y}, {ia.x, ib.y});
    bar({ib.x, ia.y}, {b.x, ib.y});
  }
};

// fonts_ reads settings_.font because the parameter has been moved from, so settings_ must be
// declared before fonts_.
UISystem::UISystem(Renderer& renderer, UISettings settings)
    : settings_(std::move(settings)), fonts_(settings_.font) {
  canvases_.reserve(64);
  renderer.AddOverlay(*this);
  lastCanvasSize_ = renderer.ScreenSize();
}

UISystem::~UISystem() {
  if (Renderer* r = AttachedRenderer()) r->RemoveOverlay(*this);
}

Vec2 UISystem::CanvasSize() const {
  const Renderer* r = AttachedRenderer();
  return r ? r->ScreenSize() : lastCanvasSize_;
}

float UISystem::ScaleFor(Vec2 canvasSize, const UISettings& settings) {
  const Vec2 ref = settings.referenceResolution;
  // Keeps zero, negative and NaN sizes away from the logarithms below; the scale is then 1.
  if (!(ref.x > 0 && ref.y > 0 && canvasSize.x > 0 && canvasSize.y > 0)) return 1;
  // Geometric blend: halfway between a width match and a height match in log space, so a canvas
  // twice as wide and half as high keeps scale 1 at match 0.5.
  const float logW = std::log2(canvasSize.x / ref.x), logH = std::log2(canvasSize.y / ref.y);
  const float match = Clamp01(settings.matchWidthOrHeight);
  // For 3840 x 1080 against 1920 x 1080, logW is 1 and logH is 0, so match 0.5 gives about 1.41.
  return std::exp2(logW + (logH - logW) * match);
}

void UISystem::SortCanvases() {
  const auto enabled = Canvas::ActiveCanvases();
  // Sorting a copy leaves the shared list of enabled canvases in its own order.
  canvases_.assign(enabled.begin(), enabled.end());
  std::sort(canvases_.begin(), canvases_.end(), Canvas::DrawsBefore);
}

void UISystem::WalkAll(Walk& walk) {
  SortCanvases();
  const Vec2 size = CanvasSize();
  const UIRect screen{{0, 0}, size};
  walk.scale = ScaleFor(size, settings_);
  for (Canvas* canvas : canvases_) {
    GameObject& o = canvas->GetGameObject();
    if (o.IsDestroyPending() || !o.ActiveInHierarchy()) continue;
    // Groups above the canvas object still fade it.
    float alpha = 1;
    bool blocks = true;
    for (Transform* p = o.GetTransform().Parent(); p; p = p->Parent()) {
      if (auto* g = p->GetGameObject().GetComponent<CanvasGroup>(); g && g->Enabled()) {
        alpha *= Clamp01(g->alpha);
        blocks = blocks && g->blocksRaycasts;
      }
    }
    walk.Visit(o.GetTransform(), screen, alpha, blocks, true);
    if (walk.mode == Walk::Mode::Draw) walk.draw->batch.Flush();
  }
}

void UISystem::UpdateLayout() {
  Walk walk;
  walk.mode = Walk::Mode::Layout;
  WalkAll(walk);
}

GameObject* UISystem::RaycastAt(Vec2 screenPoint) {
  Walk walk;
  walk.mode = Walk::Mode::Raycast;
  walk.point = screenPoint;
  WalkAll(walk);
  return walk.hit;
}

UIButton* UISystem::ButtonAt(Vec2 screenPoint) {
  GameObject* hit = RaycastAt(screenPoint);
  for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
    GameObject& o = t->GetGameObject();
    // The nearest button ends the climb even when it is disabled or not interactable, so a press
    // on it does not fall through to a button further up. It is checked before the canvas, so a
    // button on the canvas object itself still counts.
    if (auto* b = o.GetComponent<UIButton>()) return b->Enabled() && b->interactable ? b : nullptr;
    if (o.GetComponent<Canvas>()) break;
  }
  return nullptr;
}

void UISystem::HandlePointer(const PointerEvent& event) {
  if (event.id < 0 || event.id > kMaxTouchPointers) return;
  Ref<UIButton>& pressed = pressed_[static_cast<size_t>(event.id)];
  switch (event.type) {
    case PointerEventType::Down: {
      if (UIButton* old = pressed.Get()) {
        pressed.Reset();
        old->PointerUp(false);
      }
      if (UIButton* b = ButtonAt(event.position)) {
        pressed = b;
        b->PointerDown();
      }
      break;
    }
    case PointerEventType::Up: {
      UIButton* b = pressed.Get();
      pressed.Reset();
      if (b) Release(*b, ButtonAt(event.position) == b);
      break;
    }
    case PointerEventType::Move:
      break;
  }
}

void UISystem::Release(UIButton& button, bool click) {
  const bool heard = click && button.selectable && button.interactable && button.IsActiveAndEnabled();
  // Decided before the up: a click's listener may close the panel or destroy the button.
  button.PointerUp(click);
  if (!heard || settings_.clickSound.empty()) return;
  if (!clickLoaded_) {
    clickLoaded_ = true;
    clickClip_ = Assets::LoadAs<AudioClip>(settings_.clickSound);
    if (!clickClip_) Log::Warning("UI: the click sound " + settings_.clickSound + " could not be loaded");
  }
  if (clickClip_) AudioSource::PlayClipAtPoint(clickClip_.get(), Vec3{Audio::ListenerPose().position, 0});
}

void UISystem::CollectSelectable() {
  selectable_.clear();
  Walk walk;
  walk.mode = Walk::Mode::Collect;
  walk.collected = &selectable_;
  // This walk also refreshes the screen rects whose centres are tested below. Buttons are
  // collected in draw order, which becomes the navigation order.
  WalkAll(walk);
  // Only buttons a pointer could press now: not covered by a panel drawn above them.
  std::erase_if(selectable_, [this](UIButton* b) {
    const auto* rt = b->GetComponent<RectTransform>();
    return !rt || ButtonAt(rt->ScreenRect().Center()) != b;
  });
}

UIButton* UISystem::Selected() const { return selected_.Get(); }

void UISystem::Select(UIButton* button) {
  // The old flag is cleared before the new one is set, so selecting the same button again leaves
  // it selected.
  if (UIButton* old = selected_.Get()) old->selected_ = false;
  selected_ = button;
  if (button) button->selected_ = true;
}

void UISystem::AddFirstChoice(UIButton& button) { firstChoices_.emplace_back(&button); }

void UISystem::RemoveFirstChoice(UIButton& button) {
  std::erase_if(firstChoices_, [&button](const Ref<UIButton>& b) { return !b || b.Get() == &button; });
}

void UISystem::SelectFirstChoice() {
  for (const Ref<UIButton>& ref : firstChoices_) {
    UIButton* button = ref.Get();
    const auto* rt = button ? button->GetComponent<RectTransform>() : nullptr;
    // Only one a pointer could press now: a panel drawn over it keeps it out of reach.
    if (rt && button->GetGameObject().ActiveInHierarchy() && ButtonAt(rt->ScreenRect().Center()) == button) {
      Select(button);
      return;
    }
  }
}

void UISystem::Navigate(int step) {
  CollectSelectable();
  UIButton* current = selected_.Get();
  const auto it = std::find(selectable_.begin(), selectable_.end(), current);
  if (step == 0) {
    if (it == selectable_.end()) return;
    current->PointerDown();
    Release(*current, true);
    return;
  }
  if (selectable_.empty()) {
    Select(nullptr);
    return;
  }
  const auto n = static_cast<long>(selectable_.size());
  long index;
  if (it == selectable_.end())
    index = step > 0 ? 0 : n - 1;
  else
    index = ((it - selectable_.begin()) + step % n + n) % n;
  Select(selectable_[static_cast<size_t>(index)]);
}

void UISystem::BeginFrame() {
  for (const PointerEvent& e : Input::PointerEvents()) HandlePointer(e);
  // A selection that went out of reach (its panel closed) is dropped before it could be clicked.
  if (UIButton* selected = selected_.Get()) {
    const auto* rt = selected->GetComponent<RectTransform>();
    if (!selected->GetGameObject().ActiveInHierarchy() || !rt) Select(nullptr);
  }
  if (!selected_ && !firstChoices_.empty()) SelectFirstChoice();
  if (Pressed(next_)) Navigate(1);
  if (Pressed(previous_)) Navigate(-1);
  // Alt+Return is the fullscreen key, not a press of the highlighted button.
  if (Pressed(submit_) && !Input::GetKey(Key::Alt)) Navigate(0);
}

bool UISystem::Pressed(NavButton& b) {
  // A name not defined (yet) is asked for again the next frame, without FindButton's warning.
  const Input* input = Input::Current();
  if (b.of != input || !b.button.Valid()) {
    b.of = input;
    b.button = Input::HasButton(b.name) ? Input::FindButton(b.name) : InputButton{};
  }
  return Input::GetButtonDown(b.button);
}

void UISystem::DrawOverlay(Renderer& renderer, GeometryBatch& batch) {
  SDL_Renderer* sdl = renderer.Backend().Sdl();
  UIDrawContext ctx{batch, renderer.Textures(), fonts_, 1, sdl, Renderer::Generation()};
  Walk walk;
  walk.mode = Walk::Mode::Draw;
  walk.draw = &ctx;
  ctx.scale = ScaleFor(CanvasSize(), settings_);
  // The window letterboxes the logical picture by one factor on both axes.
  float sx = 1, sy = 1;
  if (sdl) SDL_RenderGetScale(sdl, &sx, &sy);
  ctx.pixelScale = std::min(sx, sy) > 0 ? std::min(sx, sy) : 1;
  WalkAll(walk);
}

}  // namespace engine
