#pragma once
// The level editor, inside the game (nozzle --editor --scene NAME). It shows the scene as it stands
// when the level starts, frozen (time stands still and the level's own cameras and canvases are
// off), with a free view, and edits the scene's file through a SceneDocument: every change is built
// by the loader first and rebuilt into the world, so what is shown is always what the file says.
//
// Keys (the README's editor section lists them too):
//   view     the wheel zooms about the pointer, a middle drag pans; arrows pan (with nothing
//            selected, or with Ctrl), - and = zoom, Home frames the start
//   select   click (the topmost object under the pointer), drag on empty space for a box, Tab for
//            the next object under the pointer, Escape clears
//   change   drag a selected object to move it, its round knob to turn it, its square knob to
//            scale it; arrows move by 0.1 m (Shift: 1 m), Q and E turn by 5 degrees, [ and ] scale;
//            G snaps moves to a 0.1 m grid; Ctrl+D duplicates, Delete removes
//   list     the hierarchy on the left: click selects, drag a row onto another re-parents it (onto
//            the top row: to the top level); / types a filter
//   fields   the inspector on the right: click a value to edit it, type, Return takes it (the
//            loader's checks apply), Escape leaves it; a true/false value flips on a click
//   add      T lists the templates; Up/Down and Return place one at the pointer
//   inside   Return or a double-click on a template instance steps into it: its objects are
//            selected and changed like others, and what changes is kept as the instance's
//            overrides (the template's own file is never written); Escape steps out
//   file     Ctrl+Z undo, Ctrl+Y or Ctrl+Shift+Z redo, Ctrl+S save (twice over a file changed on disk)
//   play     F5 plays from the pointer (or the start marker); F5 or Escape comes back
// After each change the installed EditorCheck (the pilot) runs on the edited text; its path, the
// sparks it took, its deaths and its verdict are drawn.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/editor/EditorCheck.h"
#include "engine/editor/SceneDocument.h"
#include "engine/math/Vec.h"

namespace engine {

class Camera;
class GameObject;
class UIText;
class World;

class Editor final : public Subsystem {
 public:
  // Add after Input (it reads the frame's input in its BeginFrame) and after the Renderer.
  explicit Editor(World& world);
  ~Editor() override;
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // Opens the scene (see SceneDocument::Open), installs the world's scene source and loads it at
  // once. Call outside a frame.
  [[nodiscard]] bool Open(const std::string& sceneName, std::string_view newSceneText, std::string& error);
  // Templates the add list offers ("templates/level/Token"), in that order.
  void SetTemplates(std::vector<std::string> templates) { templates_ = std::move(templates); }
  void SetCheck(std::unique_ptr<EditorCheck> check) { check_ = std::move(check); }
  // The tag of the level's start marker: Play from here moves it to the pointer, Home frames it.
  void SetStartMarkerTag(std::string tag) { startTag_ = std::move(tag); }
  // Wait for each check before the next frame (headless runs: scripted edits see their verdicts).
  void SetWaitForChecks(bool wait) { waitForChecks_ = wait; }

  [[nodiscard]] SceneDocument& Document() { return document_; }
  [[nodiscard]] const std::vector<std::string>& Selection() const { return selection_; }
  // The entry of the template instance stepped into, or "".
  [[nodiscard]] const std::string& Inside() const { return inside_; }
  [[nodiscard]] bool Playing() const { return playing_; }
  [[nodiscard]] const std::string& Status() const { return status_; }
  [[nodiscard]] const EditorCheckReport& LastReport() const { return report_; }
  [[nodiscard]] bool CheckPending() const { return checkDue_ || (check_ && check_->Running()); }

  void BeginFrame() override;
  void Render() override;
  void AfterSceneLoad() override;

  class Source;
  class Overlay;

 private:
  enum class Drag { None, Pan, Box, Move, Rotate, Scale, ListRow };
  struct Row {
    std::string pointer;             // what a click there edits or selects
    std::string value;               // the value's JSON text
    bool flag = false;               // a true/false value: a click flips it
    std::vector<std::string> names;  // an enum's names: a click steps to the next
  };

  // --- input ---
  void HandleKeys();
  void HandlePointer();
  void HandleTyping();
  void PointerDownInScene(Vec2 screen);
  void PointerUp(Vec2 screen);
  void Nudge(Vec3 move, float turnDegrees, float scaleBy);

  // --- what the pointer is over ---
  [[nodiscard]] Vec3 ToWorld(Vec2 screen) const;
  [[nodiscard]] std::vector<std::string> EntriesAt(Vec3 world) const;
  [[nodiscard]] bool Bounds(const std::string& entry, Vec2& min, Vec2& max) const;
  [[nodiscard]] GameObject* ObjectOf(const std::string& entry) const;
  [[nodiscard]] bool InLeftPanel(Vec2 screen) const;
  [[nodiscard]] bool InRightPanel(Vec2 screen) const;
  // The row of a panel's text under `screen`, or -1.
  [[nodiscard]] int RowAt(Vec2 screen, const UIText* text) const;

  // --- inside an instance ---
  // Its objects are named by the instance's pointer and their path below its root, each step
  // after "/@" ("/objects/3/@Flag/@Cloth").
  void StepInto(std::string instance);
  void StepOut();
  void CollectInner();
  // What can be clicked: the file's entries, or the objects of the instance stepped into.
  [[nodiscard]] const std::vector<std::pair<std::string, Handle>>& Pickable() const {
    return inside_.empty() ? built_ : innerBuilt_;
  }
  using Values = std::vector<std::pair<std::string, std::string>>;
  // `pointer` as it is in the file: an inner object's part becomes its override entry, and
  // `values` gets what adds that entry when there is none yet.
  [[nodiscard]] std::string Filed(const std::string& pointer, Values& values) const;

  // --- changes ---
  void Changed(bool ok, const std::string& what, const std::string& error);
  void CommitTransforms();
  void Select(std::vector<std::string> entries);
  void Rebuild();
  void StartPlaying(Vec2 screen);
  void StopPlaying();
  void ApplyInspectorEdit(const Row& row, const std::string& json);

  // --- drawing ---
  void DrawGizmos();
  // Puts the view on the level's start marker.
  void FrameStart();
  void MakeView();
  void FreezeScene();
  void RefreshPanels();
  [[nodiscard]] bool PanelsChanged();
  void RefreshInspector();
  void PollCheck();

  World& world_;
  Source* source_ = nullptr;  // owned by the world
  SceneDocument document_;
  std::vector<std::string> templates_;
  std::string startTag_;
  std::unique_ptr<EditorCheck> check_;
  EditorCheckReport report_;
  bool waitForChecks_ = false;
  bool checkDue_ = false;
  double checkDueAt_ = 0;

  std::vector<std::string> selection_;
  std::vector<std::pair<std::string, Handle>> built_;  // entry pointer -> object, from the last build
  std::string inside_;
  std::vector<std::pair<std::string, Handle>> innerBuilt_;  // inner name -> object, sorted like built_
  double lastClickTime_ = -1;
  Vec2 lastClickAt_{};
  bool playing_ = false;
  bool snap_ = false;
  bool needsRebuild_ = false;
  std::string status_;
  std::string filter_;
  bool typingFilter_ = false;
  int templateChoice_ = -1;  // -1: the template list is closed
  int editingRow_ = -1;
  std::string editBuffer_;
  std::vector<Row> inspectorRows_;
  std::vector<std::string> listRows_;  // entry pointer per hierarchy row ("" for the top row)
  bool overwriteAsked_ = false;
  struct PanelState {
    size_t revision = SIZE_MAX;
    std::vector<std::string> selection;
    int editingRow = -1;
    std::string editBuffer;
    std::string filter;
    bool typingFilter = false;
    int templateChoice = -1;
    bool snap = false;
    std::string status;
    std::string verdict;
  };
  PanelState panels_;

  Drag drag_ = Drag::None;
  Vec2 dragFrom_{};
  Vec2 dragTo_{};
  Vec3 dragWorldFrom_{};
  std::string dragRow_;
  std::vector<std::pair<std::string, Vec3>> dragStart_;  // selected entries' world positions
  float dragStartAngle_ = 0;
  Vec3 dragStartScale_{1, 1, 1};
  bool middleDragging_ = false;
  Vec2 middleFrom_{};
  std::vector<std::string> tabHits_;
  size_t tabIndex_ = 0;

  Ref<GameObject> viewObject_;
  Ref<Camera> camera_;
  Ref<UIText> listText_;
  Ref<UIText> inspectorText_;
  Ref<UIText> statusText_;
  Ref<UIText> templateText_;
  Ref<GameObject> templatePanel_;
  Ref<GameObject> canvasObject_;
};

}  // namespace engine
