/*
 * Runs a scene editor inside a live world. The document holds the scene's text; an accepted edit
 * changes that text and asks for a rebuild, the world then builds the scene from it through
 * Source, and AfterSceneLoad freezes the new objects and renews the panels. Entries are named by
 * JSON pointers, which built_ maps to object handles; innerBuilt_ does so for objects inside an
 * instance, named with "/@" steps. What a drag moves is a preview until the release writes it to
 * the document. Playing builds from a separate copy of the text, with the editor's view hidden.
 */
#include "engine/editor/Editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/MessageCatalog.h"
#include "engine/data/SceneLoader.h"
#include "engine/editor/InspectorFields.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/math/MathFunctions.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteShapeRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace engine {
namespace {

// Keys without a name of their own in Key (their SDL scancodes).
constexpr Key kDelete = static_cast<Key>(76);
constexpr Key kHome = static_cast<Key>(74);
constexpr Key kMinus = static_cast<Key>(45);
constexpr Key kEquals = static_cast<Key>(46);
constexpr Key kLeftBracket = static_cast<Key>(47);
constexpr Key kRightBracket = static_cast<Key>(48);
constexpr Key kSlash = static_cast<Key>(56);
constexpr Key kPeriod = static_cast<Key>(55);
constexpr Key kComma = static_cast<Key>(54);
constexpr Key kQuote = static_cast<Key>(52);

constexpr float kLeftPanel = 0.22f;  // of the view's width
constexpr float kRightPanel = 0.27f;
constexpr int kListFont = 15;
constexpr float kLineFactor = 1.17f;  // the UI font's line height per point
constexpr float kCheckDelay = 0.4f;   // seconds without a change before the pilot flies
// Radius of the rotate knob and half the side of the scale knob, in screen pixels. It is divided
// by the camera's pixels per unit where it is used, so the knobs keep their size on screen at
// every zoom.
constexpr float kHandlePixels = 9;
constexpr double kDoubleClickSeconds = 0.4;

// The turn about z, right for rotations about z alone: z = w = 0.7071 gives 2 * 45 = 90. Because
// atan2 is doubled, the result lies between -360 and 360, not between -180 and 180.
float Degrees(Quat q) { return 2.0f * std::atan2(q.z, q.w) * 180.0f / kPi; }

// Three decimals with the trailing zeros cut: 1.5 is printed as 1.500 and comes back as 1.5. The
// printed point stops the loop, so 100 keeps its zeros, and is then cut itself. A value such as
// -0.0001 prints as -0.000 and would end as "-0", which is turned into "0".
std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string Vec3Text(Vec3 v) { return "[" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + "]"; }

// Rounds to the 0.1 grid when `on`: 1.26 becomes 1.3.
float Snap(float v, bool on) { return on ? std::round(v * 10.0f) / 10.0f : v; }

// The added slash keeps "/objects/1" from passing as the parent of "/objects/10". A pointer is not
// under itself.
bool IsUnder(const std::string& pointer, const std::string& parent) {
  return pointer.size() > parent.size() && pointer.rfind(parent + "/", 0) == 0;
}

// Where an inner object's name that starts at `from` ends in `pointer`: after its last "/@step".
size_t InnerNameEnd(const std::string& pointer, size_t from) {
  // With `from` at the first "/@" of "/objects/3/@Body/@Arm/position", the loop steps over
  // "/@Body" and "/@Arm" and stops before "/position". A '#' ends a name too, because the
  // inspector puts "#add:" straight after an entry. At the end of the string compare sees an empty
  // piece, which ends the loop.
  size_t at = from;
  while (pointer.compare(at, 2, "/@") == 0) {
    const size_t next = pointer.find_first_of("/#", at + 2);
    at = next == std::string::npos ? pointer.size() : next;
  }
  return at;
}

// The objects below `parent` that no entry of the file names, depth first, each after "/@".
void CollectBelow(const Transform& parent, const std::string& name, const std::vector<Handle>& entries,
                  std::vector<std::pair<std::string, Handle>>& out) {
  // An object that is skipped takes its whole subtree with it, since the recursion goes through
  // listed objects.
  for (const Transform* child : parent.Children()) {
    const GameObject& o = child->GetGameObject();
    // Children the instance's entry adds are entries of their own, edited as such.
    if (std::find(entries.begin(), entries.end(), o.GetHandle()) != entries.end()) continue;
    out.emplace_back(name + "/@" + o.Name(), o.GetHandle());
    CollectBelow(*child, out.back().first, entries, out);
  }
}

// A key typed into a filter or a field: letters, digits and what JSON values need.
char TypedChar() {
  // Gives one character a call, the first match in the order tested here, or 0 for none; two keys
  // that go down in the same frame give one character. Shift matters for letters alone.
  const bool shift = Input::GetKey(Key::Shift);
  for (int k = static_cast<int>(Key::A); k <= static_cast<int>(Key::Z); ++k)
    if (Input::GetKeyDown(static_cast<Key>(k)))
      return static_cast<char>((shift ? 'A' : 'a') + (k - static_cast<int>(Key::A)));
  // Num0 comes after the other digits in Key, so the offset from Num1 gives '1' to '9' and the
  // last key needs its own case.
  for (int k = static_cast<int>(Key::Num1); k <= static_cast<int>(Key::Num0); ++k)
    if (Input::GetKeyDown(static_cast<Key>(k)))
      return k == static_cast<int>(Key::Num0) ? '0'
                                              : static_cast<char>('1' + (k - static_cast<int>(Key::Num1)));
  if (Input::GetKeyDown(kMinus)) return '-';
  if (Input::GetKeyDown(kPeriod)) return '.';
  if (Input::GetKeyDown(kComma)) return ',';
  if (Input::GetKeyDown(Key::Space)) return ' ';
  if (Input::GetKeyDown(kLeftBracket)) return '[';
  if (Input::GetKeyDown(kRightBracket)) return ']';
  if (Input::GetKeyDown(kQuote)) return '"';
  return 0;
}

}  // namespace

// The world's scenes while the editor runs: the document's text (or the text being played).
class Editor::Source final : public SceneSource {
 public:
  explicit Source(Editor& editor) : editor_(editor) {}
  bool BuildScene(std::string_view sceneName, std::vector<GameObject*>& created,
                  std::string& error) override {
    // Another scene than the edited one is loaded the usual way and leaves built_ as it was.
    if (sceneName != editor_.document_.SceneName()) return SceneLoader::BuildScene(sceneName, created, error);
    SceneBuildMap map;
    // Which text is built depends on playing_ at the moment of the build, so StartPlaying and
    // StopPlaying set that flag before they ask for the load.
    const std::string& text = editor_.playing_ ? playText : editor_.document_.Text();
    if (!SceneLoader::BuildSceneFromText(text, editor_.document_.AssetPath(), created, error, &map))
      return false;
    // Cleared after the build has succeeded: when the text is refused, the earlier map stays.
    editor_.built_.clear();
    // An override entry names an object of its instance's template: that one is an inner object.
    for (const auto& [pointer, handle] : map.made)
      if (pointer.find("/components/") == std::string::npos &&
          pointer.find("/overrides/") == std::string::npos)
        editor_.built_.emplace_back(pointer, handle);
    // ObjectOf finds entries by binary search, so the map has to be sorted by plain string order.
    // That "/objects/10" comes before "/objects/2" does not matter for this.
    std::sort(editor_.built_.begin(), editor_.built_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return true;
  }
  // Set by StartPlaying before it loads the scene. It may hold a moved start marker that the
  // document does not have.
  std::string playText;

 private:
  Editor& editor_;
};

// Draws the selection, its knobs, the box being dragged and the pilot's last flight, as gizmos.
class Editor::Overlay final : public Component {
 public:
  Editor* editor = nullptr;

 protected:
  void OnDrawGizmos() override {
    if (editor && !editor->playing_) editor->DrawGizmos();
  }
};

Editor::Editor(World& world) : world_(world) {}

Editor::~Editor() = default;

bool Editor::Open(const std::string& sceneName, std::string_view newSceneText, std::string& error) {
  if (!document_.Open(sceneName, newSceneText, error)) return false;
  auto source = std::make_unique<Source>(*this);
  // The world takes ownership of the source; this plain pointer is kept so that StartPlaying can
  // hand it the text to play.
  source_ = source.get();
  world_.SetSceneSource(std::move(source));
  MakeView();
  Gizmos::SetEnabled(true);
  // The source has to be in place by now, as this load builds from the document. It also has to
  // come before FrameStart, which looks for the tagged start object among the objects built here.
  if (!world_.LoadSceneNow(sceneName)) {
    error = "the scene did not build";
    return false;
  }
  status_ = Tr("Editing {1}", {document_.Path()});
  FrameStart();
  // With a checker present, the first flight is due in the next BeginFrame without the usual
  // delay, since the due time is 0.
  checkDue_ = check_ != nullptr;
  checkDueAt_ = 0;
  return true;
}

void Editor::MakeView() {
  GameObject& view = world_.CreateObject("Editor");
  // Each rebuild loads the scene again, and the view must outlive that. The editor's camera,
  // canvas and overlay hang on this object or below it.
  view.DontDestroyOnLoad();
  viewObject_ = &view;
  GameObject& cameraObject = world_.CreateObject("Editor Camera", &view.GetTransform());
  cameraObject.GetTransform().SetPosition({0, 0, -10});
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.orthographicSize = 8;
  camera.clearColor = {0.16f, 0.18f, 0.22f, 1};
  camera_ = &camera;
  view.AddComponent<Overlay>().editor = this;

  GameObject& canvas = world_.CreateObject("Editor Canvas", &view.GetTransform());
  canvas.AddComponent<Canvas>().sortingOrder = 1000;
  canvasObject_ = &canvas;
  // Makes a coloured background with a text object inside it and returns the text. The anchors are
  // fractions of the screen with y upwards: the status strip takes 0 to 0.04 and the side panels
  // begin above it.
  auto panel = [&](const char* name, Vec2 anchorMin, Vec2 anchorMax, Color background) -> UIText& {
    GameObject& o = world_.CreateObject(name, &canvas.GetTransform());
    auto& rect = o.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.size = {0, 0};
    o.AddComponent<UIImage>().color = background;
    GameObject& t = world_.CreateObject(std::string(name) + " Text", &o.GetTransform());
    auto& textRect = t.AddComponent<RectTransform>();
    textRect.anchorMin = {0, 0};
    textRect.anchorMax = {1, 1};
    textRect.size = {-12, -8};
    auto& text = t.AddComponent<UIText>();
    text.fontSize = kListFont;
    text.color = {0.92f, 0.93f, 0.95f, 1};
    text.raycastTarget = false;
    text.translate = false;  // made of texts translated already, names and values
    return text;
  };
  listText_ = &panel("Editor Hierarchy", {0, 0.04f}, {kLeftPanel, 1}, {0.08f, 0.09f, 0.11f, 0.62f});
  inspectorText_ = &panel("Editor Inspector", {1 - kRightPanel, 0.04f}, {1, 1}, {0.08f, 0.09f, 0.11f, 0.62f});
  statusText_ = &panel("Editor Status", {0, 0}, {1, 0.04f}, {0.05f, 0.05f, 0.07f, 0.95f});
  statusText_->alignment = TextAlignment::MiddleLeft;
  templateText_ = &panel("Editor Templates", {0.35f, 0.25f}, {0.65f, 0.85f}, {0.10f, 0.12f, 0.16f, 0.96f});
  // The helper returns the text, but hiding the list has to hide its background as well, so the
  // panel is reached as the text's parent.
  templatePanel_ = &templateText_->GetGameObject().GetTransform().Parent()->GetGameObject();
  templatePanel_->SetActive(false);
}

void Editor::AfterSceneLoad() {
  // A scene being played must run: no freezing, and its cameras and canvases stay on.
  if (playing_) return;
  FreezeScene();
  // Has to come before the selection is filtered: ObjectOf looks inner pointers up in innerBuilt_,
  // which up to here holds the handles from before the rebuild. If the instance itself is gone
  // this leaves the list empty, and the inner selection is dropped below.
  CollectInner();
  // Pointers may have moved (a removal, a re-parent): keep the ones that still name an entry.
  std::vector<std::string> kept;
  for (const std::string& s : selection_)
    if (ObjectOf(s)) kept.push_back(s);
  selection_ = std::move(kept);
  // The panels of this frame were made before the rebuild: the inspector showed the old values.
  panels_.revision = SIZE_MAX;
  RefreshPanels();
}

void Editor::FreezeScene() {
  // The level as it starts, standing still: its own cameras and canvases would cover the view.
  Time::SetTimeScale(0);
  // The editor's own camera and canvas are not made from the scene's text, so they are not in
  // built_ and stay on. A handle whose object no longer exists is passed over.
  for (const auto& [pointer, handle] : built_) {
    auto* object = static_cast<GameObject*>(Object::Resolve(handle));
    if (!object) continue;
    std::vector<Camera*> cameras;
    object->GetComponentsInChildren<Camera>(cameras, true);
    for (Camera* c : cameras) c->SetEnabled(false);
    std::vector<Canvas*> canvases;
    object->GetComponentsInChildren<Canvas>(canvases, true);
    for (Canvas* c : canvases) c->SetEnabled(false);
  }
}

// Sets a flag and loads nothing. Edits made by keys and by the pointer in the same frame thus
// share one load, which BeginFrame starts after both have been handled.
void Editor::Rebuild() { needsRebuild_ = true; }

// --- frame ---

void Editor::BeginFrame() {
  // While playing, the editor listens for the two keys that end it. The return also keeps the F5
  // that stops the game from reaching HandleKeys, which would start it again in the same frame.
  if (playing_) {
    if (Input::GetKeyDown(Key::F5) || Input::GetKeyDown(Key::Escape)) StopPlaying();
    return;
  }
  PollCheck();
  // Typing takes the keyboard away from the shortcuts; otherwise a "t" in the filter would open
  // the template list. The pointer keeps working either way.
  if (typingFilter_ || editingRow_ >= 0) {
    HandleTyping();
  } else {
    HandleKeys();
  }
  HandlePointer();
  // Each accepted edit moves the due time on, so a series of quick edits leads to one flight after
  // the last of them. Unscaled time is used because the editor holds the time scale at 0.
  if (checkDue_ && check_ && Time::UnscaledTimeSinceStart() >= checkDueAt_) {
    checkDue_ = false;
    check_->Start(document_.SceneName(), document_.Text());
    status_ = Tr("The pilot is flying the edited level ...");
    // Here the frame blocks until the flight is over and takes its report at once, so the panels
    // refreshed below already show the verdict.
    if (waitForChecks_) {
      check_->Wait();
      PollCheck();
    }
  }
  if (needsRebuild_) {
    needsRebuild_ = false;
    world_.LoadScene(document_.SceneName());
  }
  // Last, so that the panels show what this frame's input did. After a rebuild AfterSceneLoad
  // makes them once more from the new objects.
  RefreshPanels();
}

void Editor::Render() {
  // After every Start of the frame: a level's own start (the HUD's game speed) must not unfreeze it.
  if (!playing_) Time::SetTimeScale(0);
}

void Editor::PollCheck() {
  if (!check_) return;
  // Polled into a local: as long as there is no new report, the last one stays, and its track is
  // still drawn while the next flight runs.
  EditorCheckReport report;
  if (!check_->Poll(report)) return;
  report_ = std::move(report);
  status_ = Tr("Pilot: {1}", {report_.verdict});
  Log::Info("editor: pilot " + report_.verdict);
}

// --- input ---

void Editor::HandleKeys() {
  const bool ctrl = Input::GetKey(Key::Ctrl);
  const bool shift = Input::GetKey(Key::Shift);
  std::string error;
  // An open template list takes the whole keyboard: this branch returns whatever was pressed, so
  // no other shortcut acts behind it.
  if (templateChoice_ >= 0) {
    const int count = static_cast<int>(templates_.size());
    if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::T)) templateChoice_ = -1;
    if (count > 0 && Input::GetKeyDown(Key::Down)) templateChoice_ = (templateChoice_ + 1) % count;
    // `count` is added before the 1 is taken off, so that going up from the first entry lands on
    // the last: with five templates, (0 + 5 - 1) % 5 = 4. Without it the remainder would be -1,
    // which means a closed list.
    if (count > 0 && Input::GetKeyDown(Key::Up)) templateChoice_ = (templateChoice_ + count - 1) % count;
    if (count > 0 && templateChoice_ >= 0 && Input::GetKeyDown(Key::Return)) {
      Vec3 at = ToWorld(Input::PointerPosition());
      // A new object is put on the grid whatever snap_ says, with z at 0.
      at = {Snap(at.x, true), Snap(at.y, true), 0};
      std::string added;
      const std::string path = templates_[static_cast<size_t>(templateChoice_)];
      const bool ok = document_.AddFromTemplate(path, at, added, error);
      templateChoice_ = -1;
      // No object exists for this pointer yet. The rebuild that Changed asks for makes it, and
      // AfterSceneLoad then keeps the selection because the pointer names an object.
      if (ok) selection_ = {added};
      Changed(ok, Tr("Added {1}", {path}), error);
    }
    return;
  }
  if (ctrl && Input::GetKeyDown(Key::Z)) {
    if (shift ? document_.Redo() : document_.Undo()) {
      Changed(true, shift ? Tr("Redone") : Tr("Undone"), "");
    } else {
      status_ = shift ? Tr("Nothing to redo") : Tr("Nothing to undo");
    }
    return;
  }
  if (ctrl && Input::GetKeyDown(Key::Y)) {
    if (document_.Redo())
      Changed(true, Tr("Redone"), "");
    else
      status_ = Tr("Nothing to redo");
    return;
  }
  if (ctrl && Input::GetKeyDown(Key::S)) {
    // overwriteAsked_ becomes true when a save is refused because the file changed on disk, so the
    // first Ctrl+S reports that and the next one passes true to overwrite. A successful save
    // clears the flag again; a failed one leaves it as it was.
    switch (document_.Save(overwriteAsked_, error)) {
      case SceneDocument::SaveResult::Saved:
        status_ = Tr("Saved {1}", {document_.Path()});
        overwriteAsked_ = false;
        Log::Info("editor: saved " + document_.Path());
        break;
      case SceneDocument::SaveResult::ChangedOnDisk:
        status_ = Tr("{1}: Ctrl+S again overwrites it", {error});
        overwriteAsked_ = true;
        Log::Warning("editor: " + error);
        break;
      case SceneDocument::SaveResult::Failed:
        status_ = Tr("Not saved: {1}", {error});
        Log::Error("editor: not saved: " + error);
        break;
    }
    return;
  }
  const bool changesTree =
      (ctrl && Input::GetKeyDown(Key::D)) || Input::GetKeyDown(kDelete) || Input::GetKeyDown(Key::T);
  // Tested before the branches for Ctrl+D, Delete and T below, so that none of them is reached
  // while inside an instance.
  if (!inside_.empty() && changesTree) {
    status_ = Tr("Inside an instance only values change (Escape steps out)");
    return;
  }
  if (ctrl && Input::GetKeyDown(Key::D) && !selection_.empty()) {
    std::vector<std::string> copies;
    const bool ok = document_.Duplicate(selection_, copies, error);
    if (ok) selection_ = copies;
    Changed(ok, Tr("Duplicated"), error);
    return;
  }
  if (Input::GetKeyDown(kDelete) && !selection_.empty()) {
    const bool ok = document_.Remove(selection_, error);
    if (ok) selection_.clear();
    Changed(ok, Tr("Removed"), error);
    return;
  }
  if (Input::GetKeyDown(Key::F5)) {
    StartPlaying(Input::PointerPosition());
    return;
  }
  if (Input::GetKeyDown(Key::T)) templateChoice_ = templates_.empty() ? -1 : 0;
  if (Input::GetKeyDown(Key::G)) {
    snap_ = !snap_;
    status_ = snap_ ? Tr("Grid snap on (0.1 m)") : Tr("Grid snap off");
  }
  if (Input::GetKeyDown(kSlash)) {
    typingFilter_ = true;
    filter_.clear();
  }
  if (Input::GetKeyDown(Key::Escape)) {
    if (inside_.empty())
      Select({});
    else
      StepOut();
  }
  // Return steps into an entry when it is the single one selected, the editor is at the scene's
  // level, and the entry has a template; an empty value means the key is missing.
  if (Input::GetKeyDown(Key::Return) && inside_.empty() && selection_.size() == 1 &&
      !document_.Value(selection_[0] + "/template").empty())
    StepInto(selection_[0]);
  if (Input::GetKeyDown(Key::Tab) && !tabHits_.empty()) {
    // Goes through the entries that PointerDownInScene found under the pointer, which is how
    // something covered by another object is reached. It wraps at the end: with three hits the
    // index runs 0, 1, 2, 0.
    tabIndex_ = (tabIndex_ + 1) % tabHits_.size();
    Select({tabHits_[tabIndex_]});
  }
  // The view: zoom, and pan when the arrows are not moving a selection.
  Camera* camera = camera_.Get();
  if (!camera) return;
  if (Input::GetKeyDown(kMinus))
    camera->orthographicSize = std::min(camera->orthographicSize * 1.25f, 400.0f);
  if (Input::GetKeyDown(kEquals)) camera->orthographicSize = std::max(camera->orthographicSize / 1.25f, 1.0f);
  // The wheel zooms about the pointer (what is under it stays there); a middle drag pans.
  if (const float wheel = Input::MouseWheel(); wheel != 0) {
    const Vec3 before = ToWorld(Input::PointerPosition());
    // A wheel step of +1 multiplies the size by 0.8, so 8 becomes 6.4 and the view shows less,
    // larger. The limits of 1 and 400 are those of the zoom keys.
    camera->orthographicSize = std::clamp(camera->orthographicSize * std::pow(1.25f, -wheel), 1.0f, 400.0f);
    const Vec3 after = ToWorld(Input::PointerPosition());
    Transform& t = camera->GetTransform();
    t.SetPosition(t.Position() + Vec3{before.x - after.x, before.y - after.y, 0});
  }
  if (Input::MouseMiddleHeld()) {
    const Vec2 now = Input::PointerPosition();
    // The frame in which the button goes down just stores the point. From the next one on, the
    // camera moves by the distance between the last point and the present one, both converted
    // before the camera moves.
    if (middleDragging_) {
      const Vec3 d = ToWorld(middleFrom_) - ToWorld(now);
      Transform& t = camera->GetTransform();
      t.SetPosition(t.Position() + Vec3{d.x, d.y, 0});
    }
    middleFrom_ = now;
  }
  middleDragging_ = Input::MouseMiddleHeld();
  // Key presses, not held keys: one press is one step, and opposite arrows pressed together cancel
  // out.
  const Vec2 arrows{
      static_cast<float>(Input::GetKeyDown(Key::Right)) - static_cast<float>(Input::GetKeyDown(Key::Left)),
      static_cast<float>(Input::GetKeyDown(Key::Up)) - static_cast<float>(Input::GetKeyDown(Key::Down))};
  // Without a selection, or with Ctrl held, the arrows pan by a quarter of the orthographic size,
  // which is 2 units at size 8, so a step looks the same at every zoom.
  if (selection_.empty() || ctrl) {
    Transform& t = camera->GetTransform();
    const float step = camera->orthographicSize * 0.25f;
    t.SetPosition(t.Position() + Vec3{arrows.x * step, arrows.y * step, 0});
  } else {
    // The plain step equals the snap grid of 0.1, so a snapped object moves by one grid place;
    // Shift makes it ten.
    const float step = shift ? 1.0f : 0.1f;
    const float turn = (Input::GetKeyDown(Key::Q) ? 5.0f : 0.0f) - (Input::GetKeyDown(Key::E) ? 5.0f : 0.0f);
    const float scale = Input::GetKeyDown(kRightBracket)  ? 1.1f
                        : Input::GetKeyDown(kLeftBracket) ? 1 / 1.1f
                                                          : 1.0f;
    // Without this test Nudge would write to the document and ask for a rebuild in every frame
    // that has a selection.
    if (arrows.x != 0 || arrows.y != 0 || turn != 0 || scale != 1)
      Nudge({arrows.x * step, arrows.y * step, 0}, turn, scale);
  }
  if (Input::GetKeyDown(kHome)) FrameStart();
}

void Editor::FrameStart() {
  GameObject* start = startTag_.empty() ? nullptr : world_.FindWithTag(startTag_);
  Camera* camera = camera_.Get();
  if (!start || !camera) return;
  // The start at a third of the view's width, beside the hierarchy: the level lies ahead of it.
  const Vec3 p = start->GetTransform().Position();
  // An offset of 0.3 half widths puts the start at (1 - 0.3) / 2 = 0.35 of the view's width, clear
  // of the left panel, which ends at 0.22.
  camera->GetTransform().SetPosition({p.x + 0.3f * camera->HalfExtents().x, p.y, -10});
}

void Editor::HandleTyping() {
  // The filter and the edited inspector row share this code; BeginFrame calls it while one of them
  // is active, and the filter wins if both are.
  std::string& buffer = typingFilter_ ? filter_ : editBuffer_;
  if (Input::GetKeyDown(Key::Escape)) {
    // Escape drops the filter text as well as the typing, while Return further down ends the
    // typing and leaves the filter in force. For an inspector row Escape throws the typed text
    // away.
    if (typingFilter_) filter_.clear();
    typingFilter_ = false;
    editingRow_ = -1;
    return;
  }
  if (Input::GetKeyDown(Key::Return)) {
    // The index is checked because the rows may have been made anew, and fewer, since the click
    // that chose one. Passing the row by reference works because the edit asks for a rebuild and
    // does not remake the rows during the call.
    if (editingRow_ >= 0 && editingRow_ < static_cast<int>(inspectorRows_.size()))
      ApplyInspectorEdit(inspectorRows_[static_cast<size_t>(editingRow_)], editBuffer_);
    typingFilter_ = false;
    editingRow_ = -1;
    return;
  }
  if (Input::GetKeyDown(Key::Backspace) && !buffer.empty()) buffer.pop_back();
  if (const char c = TypedChar()) buffer.push_back(c);
}

void Editor::Nudge(Vec3 move, float turnDegrees, float scaleBy) {
  Values values;
  for (const std::string& entry : selection_) {
    GameObject* object = ObjectOf(entry);
    if (!object) continue;
    Transform& t = object->GetTransform();
    // Moved in world space first, then read back as a local position, because the document keeps
    // positions relative to the parent. Under a parent turned by 90 degrees, a world step of +1 in
    // x comes out as -1 in local y.
    t.SetPosition(t.Position() + move);
    const Vec3 p = t.LocalPosition();
    // Called before this entry's fields are added: for an inner object without an override entry
    // Filed can put values of its own into the list, and they then stand ahead of the fields that
    // go into that entry.
    const std::string at = Filed(entry, values);
    // The snap applies to the local position here, and z is left unrounded. Rotation and scale are
    // written just when this call changes them, so an arrow key does not add those keys to the
    // entry.
    values.emplace_back(at + "/position", Vec3Text({Snap(p.x, snap_), Snap(p.y, snap_), p.z}));
    if (turnDegrees != 0)
      values.emplace_back(at + "/rotation", Number(Degrees(t.LocalRotation()) + turnDegrees));
    if (scaleBy != 1) values.emplace_back(at + "/scale", Vec3Text(t.LocalScale() * scaleBy));
  }
  std::string error;
  Changed(document_.SetValues(values, error), Tr("Moved"), error);
}

void Editor::HandlePointer() {
  const Vec2 p = Input::PointerPosition();
  if (Input::GetPointerDown()) {
    // With the template list open a click closes it and does nothing else, wherever it lands.
    if (templateChoice_ >= 0) {
      templateChoice_ = -1;
    } else if (InLeftPanel(p)) {
      const int row = RowAt(p, listText_.Get());
      if (row >= 0 && row < static_cast<int>(listRows_.size())) {
        // The top row has an empty pointer: it selects nothing and cannot be dragged, but it can
        // be dropped on.
        dragRow_ = listRows_[static_cast<size_t>(row)];
        drag_ = Drag::ListRow;
        if (!dragRow_.empty()) Select({dragRow_});
      }
    } else if (InRightPanel(p)) {
      const int row = RowAt(p, inspectorText_.Get());
      if (row >= 0 && row < static_cast<int>(inspectorRows_.size())) {
        const Row& r = inspectorRows_[static_cast<size_t>(row)];
        if (r.pointer.empty()) {
          // A heading or a value shown only: nothing to edit.
        } else if (r.flag) {
          ApplyInspectorEdit(r, r.value == "true" ? "false" : "true");
        } else if (!r.names.empty()) {
          // Steps to the next name of an enumeration. The value is JSON with its quotes, which are
          // cut off for the search: with Left, Center and Right, "Right" is at index 2, and (2 +
          // 1) % 3 = 0 leads back to Left. A value not among the names starts at the first.
          auto it = std::find(r.names.begin(), r.names.end(),
                              r.value.size() > 1 ? r.value.substr(1, r.value.size() - 2) : "");
          const size_t next =
              it == r.names.end() ? 0 : static_cast<size_t>(it - r.names.begin() + 1) % r.names.size();
          ApplyInspectorEdit(r, "\"" + r.names[next] + "\"");
        } else {
          // The buffer starts as the present value in JSON and is handed on as typed, so a string
          // has to keep its quotes.
          editingRow_ = row;
          editBuffer_ = r.value;
        }
      }
    } else {
      PointerDownInScene(p);
    }
    dragFrom_ = dragTo_ = p;
  } else if (Input::GetPointer() && drag_ != Drag::None) {
    dragTo_ = p;
    const Vec3 now = ToWorld(p);
    const Vec3 delta = now - dragWorldFrom_;
    if (drag_ == Drag::Move) {
      // Computed from the positions at the press, not from the last frame's, so that rounding to
      // the grid does not add up during a drag. The document is not touched until the release.
      for (const auto& [entry, start] : dragStart_)
        if (GameObject* o = ObjectOf(entry))
          o->GetTransform().SetPosition(
              {Snap(start.x + delta.x, snap_), Snap(start.y + delta.y, snap_), start.z});
    } else if ((drag_ == Drag::Rotate || drag_ == Drag::Scale) && !dragStart_.empty()) {
      GameObject* o = ObjectOf(dragStart_[0].first);
      const Vec3 c = dragStart_[0].second;
      if (o && drag_ == Drag::Rotate) {
        // The object turns by the angle the pointer has gone round its centre since the press.
        // From a start of 10 degrees, a pointer that goes from 90 to 130 gives 50, which snapping
        // to steps of 15 makes 45.
        const float a0 = std::atan2(dragWorldFrom_.y - c.y, dragWorldFrom_.x - c.x);
        const float a1 = std::atan2(now.y - c.y, now.x - c.x);
        const float degrees = dragStartAngle_ + (a1 - a0) * 180.0f / kPi;
        o->GetTransform().SetLocalRotation(
            Quat::Euler(0, 0, snap_ ? std::round(degrees / 15) * 15 : degrees));
      } else if (o) {
        // The scale follows the ratio of the distances from the centre: pressed at 2 and now at 3
        // gives 1.5 times the starting scale. The lower limit on d0 avoids a division by zero, and
        // the one on the ratio keeps the object from shrinking to nothing.
        const float d0 = std::max((Vec2{dragWorldFrom_.x - c.x, dragWorldFrom_.y - c.y}).Length(), 0.01f);
        const float d1 = (Vec2{now.x - c.x, now.y - c.y}).Length();
        o->GetTransform().SetLocalScale(dragStartScale_ * std::max(d1 / d0, 0.05f));
      }
    }
  }
  if (Input::GetPointerUp()) PointerUp(p);
}

void Editor::PointerDownInScene(Vec2 screen) {
  const Vec3 world = ToWorld(screen);
  dragWorldFrom_ = world;
  // Knobs of a single selection first: they sit outside the object's bounds.
  if (selection_.size() == 1) {
    Vec2 min, max;
    if (GameObject* o = ObjectOf(selection_[0]); o && Bounds(selection_[0], min, max)) {
      // The knob size in world units: at 36 pixels per unit it is 9 / 36 = 0.25. The knob places
      // below have to match those in DrawGizmos. The hit areas reach 1.5 knobs from the centre
      // where the drawing reaches 1, which makes them easier to catch.
      const float knob = kHandlePixels / std::max(camera_->PixelsPerUnit(), 0.001f);
      const Vec3 c = o->GetTransform().Position();
      const Vec2 rotateKnob{c.x, max.y + 3 * knob};
      const Vec2 scaleKnob{max.x + knob, max.y + knob};
      dragStart_ = {{selection_[0], c}};
      if ((Vec2{world.x - rotateKnob.x, world.y - rotateKnob.y}).Length() <= 1.5f * knob) {
        drag_ = Drag::Rotate;
        dragStartAngle_ = Degrees(o->GetTransform().LocalRotation());
        return;
      }
      if (std::abs(world.x - scaleKnob.x) <= 1.5f * knob && std::abs(world.y - scaleKnob.y) <= 1.5f * knob) {
        drag_ = Drag::Scale;
        dragStartScale_ = o->GetTransform().LocalScale();
        return;
      }
    }
  }
  const std::vector<std::string> hits = EntriesAt(world);
  // The Tab position starts over when the stack under the pointer is a different one; clicking the
  // same stack again keeps it.
  if (hits != tabHits_) {
    tabHits_ = hits;
    tabIndex_ = 0;
  }
  if (hits.empty()) {
    // A press on empty ground starts a selection box, or a pan with Space held. The box drops the
    // old selection at once unless Shift asks to add to it.
    drag_ = Input::GetKey(Key::Space) ? Drag::Pan : Drag::Box;
    if (drag_ == Drag::Box && !Input::GetKey(Key::Shift)) Select({});
    return;
  }
  const std::string& top = hits[0];
  const double now = Time::UnscaledTimeSinceStart();
  // The second press has to come within 0.4 seconds and 6 pixels of the last one. Unscaled time
  // again, as scaled time stands still here.
  const bool doubleClick =
      now - lastClickTime_ <= kDoubleClickSeconds && (screen - lastClickAt_).Length() <= 6;
  lastClickTime_ = now;
  lastClickAt_ = screen;
  if (doubleClick && inside_.empty() && !document_.Value(top + "/template").empty()) {
    StepInto(top);
    return;
  }
  // A press on an entry that is already selected leaves the selection alone, so that a group can
  // be dragged by one of its members.
  if (std::find(selection_.begin(), selection_.end(), top) == selection_.end()) {
    if (Input::GetKey(Key::Shift)) {
      std::vector<std::string> more = selection_;
      more.push_back(top);
      Select(more);
    } else {
      Select({top});
    }
  }
  drag_ = Drag::Move;
  // Filled after the press has settled the selection, so an entry picked by this very press is
  // dragged along. The positions are in world space.
  dragStart_.clear();
  for (const std::string& entry : selection_)
    if (GameObject* o = ObjectOf(entry)) dragStart_.emplace_back(entry, o->GetTransform().Position());
}

void Editor::PointerUp(Vec2 screen) {
  const Drag drag = drag_;
  // Reset first, as branches below return early; they work with the copy.
  drag_ = Drag::None;
  // Up to 3 pixels counts as a click, so a slightly shaky press does not write to the document.
  const bool moved = (screen - dragFrom_).Length() > 3;
  if (drag == Drag::Box && moved) {
    const Vec3 a = ToWorld(dragFrom_), b = ToWorld(screen);
    // With Shift the box adds to the selection, and entries already in it are not added twice. An
    // entry counts when the centre of its bounds lies in the box; touching the box is not enough.
    std::vector<std::string> inside = Input::GetKey(Key::Shift) ? selection_ : std::vector<std::string>{};
    for (const auto& [entry, handle] : Pickable()) {
      Vec2 min, max;
      if (!Bounds(entry, min, max)) continue;
      const Vec2 c = (min + max) * 0.5f;
      if (c.x >= std::min(a.x, b.x) && c.x <= std::max(a.x, b.x) && c.y >= std::min(a.y, b.y) &&
          c.y <= std::max(a.y, b.y) && std::find(inside.begin(), inside.end(), entry) == inside.end())
        inside.push_back(entry);
    }
    Select(inside);
  } else if (drag == Drag::Pan && moved) {
    // A pan with Space moves the view once, on release, by the whole way from press to release.
    // The middle button pans as it goes.
    const Vec3 d = ToWorld(dragFrom_) - ToWorld(screen);
    Transform& t = camera_->GetTransform();
    t.SetPosition(t.Position() + Vec3{d.x, d.y, 0});
  } else if ((drag == Drag::Move || drag == Drag::Rotate || drag == Drag::Scale) && moved) {
    CommitTransforms();
  } else if (drag == Drag::ListRow && InLeftPanel(screen)) {
    const int row = RowAt(screen, listText_.Get());
    if (row < 0 || row >= static_cast<int>(listRows_.size()) || dragRow_.empty()) return;
    // An empty target is the top row and means the scene's top level. Dropping an entry on itself
    // or on something below it is ruled out next, since it would become its own ancestor.
    const std::string target = listRows_[static_cast<size_t>(row)];
    // An instance's objects keep the template's tree.
    if (!inside_.empty() || target == dragRow_ || IsUnder(target, dragRow_)) return;
    GameObject* object = ObjectOf(dragRow_);
    GameObject* parent = target.empty() ? nullptr : ObjectOf(target);
    if (!object || (!target.empty() && !parent)) return;
    // The world position is converted into the new parent's space, so the object stays where it is
    // seen while its place in the tree changes.
    const Vec3 world = object->GetTransform().Position();
    const Vec3 local = parent ? parent->GetTransform().InverseTransformPoint(world) : world;
    std::string movedTo, error;
    const bool ok = document_.Reparent(dragRow_, target, local, movedTo, error);
    // The move gives the entry a new pointer, so the selection has to take it over; the old one
    // may now name nothing or another entry.
    if (ok) selection_ = {movedTo};
    Changed(ok, Tr("Moved in the hierarchy"), error);
  }
}

void Editor::CommitTransforms() {
  Values values;
  for (const auto& [entry, start] : dragStart_) {
    GameObject* o = ObjectOf(entry);
    if (!o) continue;
    const Transform& t = o->GetTransform();
    const Vec3 p = t.LocalPosition();
    // As in Nudge, this may add the values that make an override entry, so it comes before the
    // fields.
    const std::string at = Filed(entry, values);
    values.emplace_back(at + "/position", Vec3Text(p));
    const float degrees = Degrees(t.LocalRotation());
    // A plain move should not add rotation or scale keys, so a default value is written just when
    // the file already has the key. In that case it must be written: otherwise an object turned
    // back to 0 would return to its old angle at the next rebuild.
    if (std::abs(degrees) > 1e-4f || !document_.Value(at + "/rotation").empty())
      values.emplace_back(at + "/rotation", Number(degrees));
    const Vec3 s = t.LocalScale();
    if (s.x != 1 || s.y != 1 || s.z != 1 || !document_.Value(at + "/scale").empty())
      values.emplace_back(at + "/scale", Vec3Text(s));
  }
  std::string error;
  Changed(document_.SetValues(values, error), Tr("Changed"), error);
}

void Editor::ApplyInspectorEdit(const Row& row, const std::string& json) {
  std::string error;
  Values values;
  const std::string pointer = Filed(row.pointer, values);
  // A component the entry does not list yet (it comes from the template): the first of its type
  // is overridden by an entry of that type.
  if (const size_t at = pointer.find("#add:"); at != std::string::npos) {
    // Takes "/objects/2#add:Door/speed" apart into the entry "/objects/2", the type Door and the
    // key speed; 5 is the length of "#add:". Filed has left this suffix in place, because an inner
    // name ends at '#'.
    const std::string entry = pointer.substr(0, at);
    const std::string rest = pointer.substr(at + 5);
    const size_t slash = rest.find('/');
    const std::string type = rest.substr(0, slash), key = rest.substr(slash + 1);
    std::string components = document_.Value(entry + "/components");
    if (components.empty()) components = "[]";
    // The closing bracket is cut off and the new entry appended. An empty list leaves "[", of size
    // 1, and takes no comma: "[]" becomes [{"type":"Door","speed":3}]. A list with entries gets a
    // comma first.
    components.pop_back();
    components += std::string(components.size() > 1 ? "," : "") + "{\"type\":\"" + type + "\",\"" + key +
                  "\":" + json + "}]";
    values.emplace_back(entry + "/components", components);
  } else {
    values.emplace_back(pointer, json);
  }
  const bool ok = document_.SetValues(values, error);
  Changed(ok, Tr("Set {1}", {pointer.substr(pointer.find_last_of('/') + 1)}), error);
}

// Every edit ends here with the document's answer. Both outcomes ask for a rebuild, but a refused
// one does not start a flight, because the text to be flown has not changed.
void Editor::Changed(bool ok, const std::string& what, const std::string& error) {
  if (!ok) {
    status_ = Tr("Refused: {1}", {error});
    Log::Warning("editor: refused: " + error);
    Rebuild();  // what a drag moved goes back to what the file says
    return;
  }
  status_ = what;
  Rebuild();
  if (check_) {
    checkDue_ = true;
    // Edits at 10.0 and 10.3 seconds put the flight at 10.7: the later one replaces the due time.
    checkDueAt_ = Time::UnscaledTimeSinceStart() + kCheckDelay;
  }
}

// Taken by value on purpose: HandleKeys passes selection_[0], and Select replaces the selection
// that string lives in.
void Editor::StepInto(std::string instance) {
  inside_ = std::move(instance);
  Select({});
  CollectInner();
  const GameObject* root = ObjectOf(inside_);
  status_ =
      Tr("Inside {1}: changes are kept as its overrides (Escape steps out)", {root ? root->Name() : inside_});
}

void Editor::StepOut() {
  // Before inside_ is cleared, as it names the instance that becomes the selection again.
  Select({inside_});
  inside_.clear();
  innerBuilt_.clear();
  status_ = Tr("Back at the scene's level");
}

void Editor::CollectInner() {
  innerBuilt_.clear();
  if (inside_.empty()) return;
  const GameObject* root = ObjectOf(inside_);
  if (!root) {
    // The instance went (an undo of its adding): back at the scene's level.
    inside_.clear();
    return;
  }
  std::vector<Handle> entries;
  for (const auto& [pointer, handle] : built_) entries.push_back(handle);
  CollectBelow(root->GetTransform(), inside_, entries, innerBuilt_);
}

// Turns an inner pointer into the place in the document where its value is kept; a pointer without
// "/@" comes back unchanged and adds nothing to `values`. For "/objects/3/@Body/@Arm/position" the
// instance is "/objects/3" and the path starts as "Body/@Arm"; the loop takes out the remaining
// '@' to give "Body/Arm", and "/position" is put back after the override entry's pointer.
std::string Editor::Filed(const std::string& pointer, Values& values) const {
  const size_t start = pointer.find("/@");
  if (start == std::string::npos) return pointer;
  const size_t end = InnerNameEnd(pointer, start);
  std::string path = pointer.substr(start + 2, end - start - 2);
  for (size_t at = path.find("/@"); at != std::string::npos; at = path.find("/@", at + 1))
    path.erase(at + 1, 1);
  return document_.OverrideEntry(pointer.substr(0, start), path, values) + pointer.substr(end);
}

void Editor::Select(std::vector<std::string> entries) {
  selection_ = std::move(entries);
  // The row number belongs to the inspector of the old selection, so an edit not yet confirmed is
  // dropped.
  editingRow_ = -1;
}

void Editor::StartPlaying(Vec2 screen) {
  // A copy: the moved start marker below is for this run, and the document and its undo history
  // are not involved.
  std::string text = document_.Text();
  // The start marker goes to the pointer when it is over the level.
  if (!InLeftPanel(screen) && !InRightPanel(screen)) {
    const Vec3 at = ToWorld(screen);
    for (const SceneDocument::Entry& e : document_.Entries()) {
      GameObject* o = ObjectOf(e.pointer);
      if (!o || startTag_.empty() || o->Tag() != startTag_) continue;
      GameObject* parent =
          o->GetTransform().Parent() ? &o->GetTransform().Parent()->GetGameObject() : nullptr;
      // The document keeps positions relative to the parent, so the pointer's world position is
      // converted when the marker has one. The search ends at the first entry with the start tag.
      const Vec3 local =
          parent ? parent->GetTransform().InverseTransformPoint({at.x, at.y, 0}) : Vec3{at.x, at.y, 0};
      text = document_.TextWith(e.pointer + "/position", Vec3Text(local));
      break;
    }
  }
  // The text and the flag have to be set before the load below, because Source picks the text by
  // the flag when it builds.
  source_->playText = std::move(text);
  playing_ = true;
  Gizmos::SetEnabled(false);
  if (canvasObject_) canvasObject_->SetActive(false);
  if (camera_) camera_->SetEnabled(false);
  // Editing holds the time scale at 0, and Render leaves it alone from now on because playing_ is
  // set.
  Time::SetTimeScale(1);
  world_.LoadScene(document_.SceneName());
  status_ = Tr("Playing (F5 or Escape: back to the editor)");
  Log::Info("editor: playing " + document_.SceneName());
}

void Editor::StopPlaying() {
  // Cleared before the load, so that Source builds the document's text again and AfterSceneLoad
  // freezes the result. The time scale needs no line here, as Render and FreezeScene set it back
  // to 0.
  playing_ = false;
  Gizmos::SetEnabled(true);
  if (canvasObject_) canvasObject_->SetActive(true);
  if (camera_) camera_->SetEnabled(true);
  world_.LoadScene(document_.SceneName());
  status_ = Tr("Back in the editor");
  Log::Info("editor: back from playing");
}

// --- where things are ---

Vec3 Editor::ToWorld(Vec2 screen) const {
  // Without a camera the screen position is passed through unchanged.
  return camera_ ? camera_->ScreenToWorldPoint(screen) : Vec3{screen.x, screen.y, 0};
}

// Takes the pointer of an entry, not of one of its fields. Inner pointers are searched one by one,
// as innerBuilt_ is in tree order; the others by binary search in the sorted built_. Null when the
// pointer is unknown or its object no longer exists, so callers test the result.
GameObject* Editor::ObjectOf(const std::string& entry) const {
  if (entry.find("/@") != std::string::npos) {
    auto inner =
        std::find_if(innerBuilt_.begin(), innerBuilt_.end(), [&](const auto& e) { return e.first == entry; });
    return inner == innerBuilt_.end() ? nullptr : static_cast<GameObject*>(Object::Resolve(inner->second));
  }
  auto it = std::lower_bound(built_.begin(), built_.end(), entry,
                             [](const auto& a, const std::string& b) { return a.first < b; });
  if (it == built_.end() || it->first != entry) return nullptr;
  return static_cast<GameObject*>(Object::Resolve(it->second));
}

// The box in world space, aligned to the axes, round what the object and its active children show
// or collide with. False just when the entry has no object; min and max are then left alone.
bool Editor::Bounds(const std::string& entry, Vec2& min, Vec2& max) const {
  GameObject* root = ObjectOf(entry);
  if (!root) return false;
  bool any = false;
  // Turned inside out, so that the first corner added replaces both.
  min = {1e30f, 1e30f};
  max = {-1e30f, -1e30f};
  auto add = [&](const Transform& t, Vec2 lo, Vec2 hi) {
    // All four corners are transformed, since under a rotation any of them can be the outermost: a
    // 2 by 2 square turned by 45 degrees reaches 1.414 from its centre, not 1.
    for (const Vec2 corner : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
      const Vec3 w = t.TransformPoint({corner.x, corner.y, 0});
      min = {std::min(min.x, w.x), std::min(min.y, w.y)};
      max = {std::max(max.x, w.x), std::max(max.y, w.y)};
    }
    any = true;
  };
  std::vector<SpriteRenderer*> sprites;
  root->GetComponentsInChildren<SpriteRenderer>(sprites, false);
  for (SpriteRenderer* s : sprites) add(s->GetTransform(), s->size * -0.5f, s->size * 0.5f);
  std::vector<SpriteShapeRenderer*> shapes;
  root->GetComponentsInChildren<SpriteShapeRenderer>(shapes, false);
  for (SpriteShapeRenderer* s : shapes) {
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec3& p : s->Points()) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // A shape without points would add the inverted start values of 1e30 and blow the box up.
    if (s->PointCount() > 0) add(s->GetTransform(), lo, hi);
  }
  std::vector<Collider2D*> colliders;
  root->GetComponentsInChildren<Collider2D>(colliders, false);
  for (Collider2D* c : colliders) {
    Vec2 lo, hi;
    if (c->LocalBounds(lo, hi)) add(c->GetTransform(), lo, hi);
  }
  if (!any) {
    // Nothing to see (a marker, a zone of code): a small square at its place.
    const Vec3 p = root->GetTransform().Position();
    min = {p.x - 0.3f, p.y - 0.3f};
    max = {p.x + 0.3f, p.y + 0.3f};
  }
  return true;
}

std::vector<std::string> Editor::EntriesAt(Vec3 world) const {
  // Deepest entries first (a child inside its parent's area), then the smaller area.
  struct Hit {
    std::string entry;
    float area;
  };
  std::vector<Hit> hits;
  for (const auto& [entry, handle] : Pickable()) {
    Vec2 min, max;
    if (!Bounds(entry, min, max)) continue;
    // Tested against the box with its edges included, so the empty corner beside a turned sprite
    // counts as a hit too.
    if (world.x < min.x || world.x > max.x || world.y < min.y || world.y > max.y) continue;
    hits.push_back({entry, (max.x - min.x) * (max.y - min.y)});
  }
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (IsUnder(a.entry, b.entry)) return true;
    if (IsUnder(b.entry, a.entry)) return false;
    return a.area < b.area;
  });
  std::vector<std::string> out;
  for (Hit& h : hits) out.push_back(std::move(h.entry));
  return out;
}

bool Editor::InLeftPanel(Vec2 screen) const {
  // Tests x alone, over the full height of the screen; without a camera the answer is no.
  return camera_ && screen.x < camera_->ScreenSize().x * kLeftPanel;
}

bool Editor::InRightPanel(Vec2 screen) const {
  return camera_ && screen.x > camera_->ScreenSize().x * (1 - kRightPanel);
}

// The line of `text` under a screen position, counted from 0, or -1 above the text or without a
// rectangle. The number can lie past the last line, so callers compare it with their list of rows.
int Editor::RowAt(Vec2 screen, const UIText* text) const {
  if (!text || !camera_) return -1;
  const RectTransform* rect = text->GetComponent<RectTransform>();
  if (!rect) return -1;
  const UIRect r = rect->ScreenRect();
  const size_t lines = static_cast<size_t>(std::count(text->Text().begin(), text->Text().end(), '\n')) + 1;
  const Vec2 rendered = text->RenderedSize();
  // The measured height divided by the lines: 200 pixels for 10 lines is 20, so a point 50 below
  // the top is in row 2. Before the text has been measured, the font's nominal height scaled from
  // a 720 pixel screen stands in, 15 * 1.17 = 17.55 at that size.
  const float lineHeight = rendered.y > 0 ? rendered.y / static_cast<float>(lines)
                                          : kListFont * kLineFactor * camera_->ScreenSize().y / 720.0f;
  const float top = r.min.y;  // screen rects have y down from the top
  if (lineHeight <= 0 || screen.y < top) return -1;
  return static_cast<int>((screen.y - top) / lineHeight);
}

// --- drawing ---

bool Editor::PanelsChanged() {
  // What the panels show, as it was when they were last made. They are made again only when some
  // of it changed (or while a drag moves the selection, whose place the inspector shows), not
  // every frame: the inspector reads every field of every component it lists.
  const PanelState& p = panels_;
  const bool same = p.revision == document_.Revision() && p.selection == selection_ &&
                    p.editingRow == editingRow_ && p.editBuffer == editBuffer_ && p.filter == filter_ &&
                    p.typingFilter == typingFilter_ && p.templateChoice == templateChoice_ &&
                    p.snap == snap_ && p.status == status_ && p.verdict == report_.verdict;
  if (same && drag_ == Drag::None) return false;
  // Filled by position, so the order has to follow the members of PanelState. Something new that
  // the panels show needs a place here and in the comparison above, or a change of it will not
  // redraw them.
  if (!same)
    panels_ = {document_.Revision(), selection_,      editingRow_, editBuffer_, filter_,
               typingFilter_,        templateChoice_, snap_,       status_,     report_.verdict};
  return true;
}

void Editor::RefreshPanels() {
  // PanelsChanged stands last because it records the state as shown: if a panel is missing, it is
  // not called and nothing is recorded.
  if (!listText_ || !inspectorText_ || !statusText_ || !PanelsChanged()) return;
  // The hierarchy: the top row takes drops to the top level.
  const GameObject* instance = inside_.empty() ? nullptr : ObjectOf(inside_);
  const std::string top = instance ? Tr("Inside {1} (Escape steps out)", {instance->Name()})
                                   : Tr("Scene {1}", {document_.SceneName()});
  std::string list = typingFilter_     ? Tr("Filter: {1}", {filter_ + "_"}) + "\n"
                     : filter_.empty() ? top + "\n"
                                       : Tr("Filter: {1}", {filter_}) + "\n";
  // One entry for each line of the text, in the same order, as HandlePointer uses the number from
  // RowAt as an index. The first, empty one belongs to the top line.
  listRows_ = {""};
  std::vector<SceneDocument::Entry> rows;
  if (instance) {
    for (const auto& [key, handle] : innerBuilt_) {
      const size_t last = key.rfind("/@");
      // Counts the "/@" steps from -1, so that direct children of the instance get depth 0:
      // "/objects/3/@Body/@Arm" has two steps, depth 1, and the name Arm.
      int depth = -1;
      for (size_t at = key.find("/@"); at != std::string::npos; at = key.find("/@", at + 2)) ++depth;
      rows.push_back({key, key.substr(last + 2), depth});
    }
  } else {
    rows = document_.Entries();
  }
  for (const SceneDocument::Entry& e : rows) {
    if (!filter_.empty()) {
      std::string lower = e.name, want = filter_;
      std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
      std::transform(want.begin(), want.end(), want.begin(), ::tolower);
      if (lower.find(want) == std::string::npos) continue;
    }
    const bool selected = std::find(selection_.begin(), selection_.end(), e.pointer) != selection_.end();
    list += std::string(selected ? "> " : "  ") + std::string(static_cast<size_t>(e.depth) * 2, ' ') +
            e.name + "\n";
    listRows_.push_back(e.pointer);
    // Stops at 45 rows, the top line and 44 entries. The filter is applied before, so it brings
    // later entries into reach.
    if (listRows_.size() > 44) break;
  }
  if (!list.empty()) list.pop_back();
  listText_->SetText(list);
  RefreshInspector();
  std::string status = status_;
  status += document_.Unsaved() ? "   " + Tr("[unsaved]") : "";
  status += snap_ ? "   " + Tr("[snap]") : "";
  // PollCheck puts this same text into status_ when a report arrives; the comparison keeps it from
  // standing in the line twice.
  if (!report_.verdict.empty())
    if (const std::string pilot = Tr("Pilot: {1}", {report_.verdict}); status_ != pilot)
      status += "   " + pilot;
  statusText_->SetText(status);
  if (templatePanel_) templatePanel_->SetActive(templateChoice_ >= 0);
  if (templateText_ && templateChoice_ >= 0) {
    std::string t = Tr("Add from a template (Up/Down, Return)") + "\n";
    for (size_t i = 0; i < templates_.size(); ++i)
      t += (static_cast<int>(i) == templateChoice_ ? "> " : "  ") + templates_[i] + "\n";
    templateText_->SetText(t);
  }
}

void Editor::RefreshInspector() {
  inspectorRows_.clear();
  std::string text;
  // The one way to add a line, so that the text and inspectorRows_ stay in step. A Row left at its
  // default has an empty pointer, which a click takes as not editable.
  auto line = [&](std::string shown, Row row = {}) {
    text += shown + "\n";
    inspectorRows_.push_back(std::move(row));
  };
  if (selection_.empty()) {
    line(Tr("Nothing selected"));
    line(Tr("T adds from a template, F5 plays"));
  } else if (selection_.size() > 1) {
    line(Tr("{1} objects selected", {std::to_string(selection_.size())}));
  } else {
    GameObject* object = ObjectOf(selection_[0]);
    // An inner object's values are read from its override entry, if it has one yet.
    Values adding;
    const std::string filed = Filed(selection_[0], adding);
    const std::string& entry = adding.empty() ? filed : selection_[0];
    if (!inside_.empty()) {
      // Its name is its path in the template: renaming it belongs there.
      line(Tr("Name: {1}", {object ? object->Name() : "?"}));
      line(Tr("(kept as an override of the instance)"));
    } else {
      const std::string name = document_.Value(entry + "/name");
      // The row holds JSON, so a missing name starts the edit with a pair of quotes, while the
      // line shows the name the built object has.
      line(Tr("Name: {1}", {name.empty() ? (object ? object->Name() : "?") : name}),
           Row{entry + "/name", name.empty() ? "\"\"" : name, false, {}});
    }
    if (const std::string t = document_.Value(entry + "/template"); !t.empty())
      line(Tr("Template: {1}", {t}));
    if (object) {
      // Read from the built object, not from the document, so the numbers follow a drag before it
      // is written.
      const Transform& tr = object->GetTransform();
      line("position " + Vec3Text(tr.LocalPosition()),
           Row{entry + "/position", Vec3Text(tr.LocalPosition()), false, {}});
      line("rotation " + Number(Degrees(tr.LocalRotation())),
           Row{entry + "/rotation", Number(Degrees(tr.LocalRotation())), false, {}});
      line("scale " + Vec3Text(tr.LocalScale()), Row{entry + "/scale", Vec3Text(tr.LocalScale()), false, {}});
      // Components: those the entry lists are edited in place, others get an override entry.
      std::map<std::string, int> seen;
      for (const auto& owned : object->Components()) {
        Component* c = owned.get();
        if (!c || c->TypeName().empty() || c->TypeName() == "Transform") continue;
        const int nth = seen[c->TypeName()]++;
        // The n-th entry of a type in the file is the n-th component of that type.
        std::string componentPointer;
        // For the second Door, nth is 1. If the entry lists Door, Light, Door, the count reaches 0
        // at k = 0 and 1 at k = 2, so its values are at "components/2". The loop ends at the first
        // index without a type, which is the end of the list.
        int count = -1;
        for (size_t k = 0;; ++k) {
          const std::string type = document_.Value(entry + "/components/" + std::to_string(k) + "/type");
          if (type.empty()) break;
          if (type == "\"" + c->TypeName() + "\"" && ++count == nth) {
            componentPointer = entry + "/components/" + std::to_string(k);
            break;
          }
        }
        line("[" + c->TypeName() + "]");
        for (const InspectorField& f : InspectorFieldsOf(*c)) {
          if (f.kind == InspectorField::Kind::Other) {
            line("  " + f.key + ": " + (f.value.size() > 28 ? f.value.substr(0, 25) + "..." : f.value));
            continue;
          }
          Row row;
          // Three cases: a component the entry lists is edited in place; the first of a type it
          // does not list gets the "#add:" form that ApplyInspectorEdit takes apart; a later one
          // of that type stays read-only, as an added entry would override the first one instead.
          row.pointer = !componentPointer.empty() ? componentPointer + "/" + f.key
                        : nth == 0                ? entry + "#add:" + c->TypeName() + "/" + f.key
                                                  : "";
          row.value = f.value;
          row.flag = f.kind == InspectorField::Kind::Flag;
          row.names = f.names;
          // Compared with the index this line is about to get, so it has to be worked out before
          // the call that adds the row.
          const bool editing = editingRow_ == static_cast<int>(inspectorRows_.size());
          line("  " + f.key + ": " + (editing ? editBuffer_ + "_" : f.value), row);
        }
        // Checked between components, so the one that passes 40 rows is still shown whole.
        if (inspectorRows_.size() > 40) break;
      }
    }
  }
  if (!text.empty()) text.pop_back();
  inspectorText_->SetText(text);
}

void Editor::DrawGizmos() {
  // The length of one screen pixel in world units, 0.025 at 40 pixels per unit. Sizes multiplied
  // by it look the same at every zoom.
  const float pixel = 1 / std::max(camera_ ? camera_->PixelsPerUnit() : 1.0f, 0.001f);
  auto box = [](Vec2 min, Vec2 max) {
    Gizmos::DrawLine({min.x, min.y, 0}, {max.x, min.y, 0});
    Gizmos::DrawLine({max.x, min.y, 0}, {max.x, max.y, 0});
    Gizmos::DrawLine({max.x, max.y, 0}, {min.x, max.y, 0});
    Gizmos::DrawLine({min.x, max.y, 0}, {min.x, min.y, 0});
  };
  // The pilot's last flight: its track by chapter, the sparks it took and where it died.
  static const Color kChapter[] = {
      {0.35f, 0.85f, 1, 1}, {0.75f, 0.55f, 1, 1}, {1, 0.8f, 0.3f, 1}, {0.5f, 1, 0.5f, 1}};
  // Starts at 1 because a line joins a point to the one before it; a track of a single point draws
  // nothing. The line takes the colour of its later point, and chapters outside 0 to 3 take the
  // nearest colour.
  for (size_t i = 1; i < report_.track.size(); ++i) {
    const auto& a = report_.track[i - 1];
    const auto& b = report_.track[i];
    Gizmos::SetColor(kChapter[static_cast<size_t>(std::clamp(b.chapter, 0, 3))]);
    Gizmos::DrawLine({a.position.x, a.position.y, 0}, {b.position.x, b.position.y, 0});
  }
  Gizmos::SetColor({1, 0.9f, 0.2f, 1});
  for (const Vec2 s : report_.sparks) Gizmos::DrawWireSphere({s.x, s.y, 0}, 6 * pixel);
  Gizmos::SetColor({1, 0.25f, 0.2f, 1});
  for (const Vec2 d : report_.deaths) {
    Gizmos::DrawLine({d.x - 6 * pixel, d.y - 6 * pixel, 0}, {d.x + 6 * pixel, d.y + 6 * pixel, 0});
    Gizmos::DrawLine({d.x - 6 * pixel, d.y + 6 * pixel, 0}, {d.x + 6 * pixel, d.y - 6 * pixel, 0});
  }
  // Drawn in the red set for the deaths above, as larger rings of 14 pixels.
  for (const Vec2 s : report_.stuck) Gizmos::DrawWireSphere({s.x, s.y, 0}, 14 * pixel);
  // The selection and its knobs.
  Gizmos::SetColor({1, 0.6f, 0.1f, 1});
  for (const std::string& entry : selection_) {
    Vec2 min, max;
    if (!Bounds(entry, min, max)) continue;
    box(min, max);
    if (selection_.size() == 1) {
      const GameObject* o = ObjectOf(entry);
      const Vec3 c = o ? o->GetTransform().Position() : Vec3{};
      // The same offsets as in PointerDownInScene, which must be changed together with these: the
      // ring's centre 3 knobs above the box, and a square 2 knobs wide whose centre is one knob
      // out from the corner.
      const float knob = kHandlePixels * pixel;
      Gizmos::DrawLine({c.x, max.y, 0}, {c.x, max.y + 2 * knob, 0});
      Gizmos::DrawWireSphere({c.x, max.y + 3 * knob, 0}, knob);
      box({max.x, max.y}, {max.x + 2 * knob, max.y + 2 * knob});
    }
  }
  if (drag_ == Drag::Box) {
    const Vec3 a = ToWorld(dragFrom_), b = ToWorld(dragTo_);
    Gizmos::SetColor({0.6f, 0.8f, 1, 1});
    // Sorted, because a drag may run to the left or downwards.
    box({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
  }
}

}  // namespace engine
