#pragma once
// The scene file an editor has open: its text, every change since it was opened (undo and redo),
// and saving. Changes are made to the file's JSON entries by JSON pointer ("/objects/3",
// "/objects/3/children/0/components/1/size"); a changed text is built by the scene loader before
// it is taken, so a value the loader refuses is never taken, and its message says why. Needs a
// current World with the types registered (the build is destroyed again at once).
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

class SceneDocument final {
 public:
  // Reads assets/scenes/<name>.json. A name without a file starts a new scene from `newSceneText`
  // (the file is made at the first save); "" there makes a missing file an error.
  [[nodiscard]] bool Open(const std::string& sceneName, std::string_view newSceneText, std::string& error);

  // The component type whose `field` holds an object's unique ID (the game's save keys): a copy
  // gets a new one, and an object added from a template that carries one gets its own.
  void SetUniqueIdComponent(std::string type, std::string field) {
    idType_ = std::move(type);
    idField_ = std::move(field);
  }

  [[nodiscard]] const std::string& SceneName() const { return sceneName_; }
  // The file's path, and its path under the assets folder ("scenes/<name>.json").
  [[nodiscard]] const std::string& Path() const { return path_; }
  [[nodiscard]] const std::string& AssetPath() const { return assetPath_; }
  // The text as it stands after the changes made so far.
  [[nodiscard]] const std::string& Text() const { return history_[at_]; }
  // Grows with every change of Text() (a change, an undo, a redo, a save's rewrite).
  [[nodiscard]] size_t Revision() const { return revision_; }
  // The text differs from what the file held when it was opened or last saved.
  [[nodiscard]] bool Unsaved() const { return Text() != savedText_; }

  // The JSON text at `pointer` (compact), or "" when there is nothing there.
  [[nodiscard]] std::string Value(std::string_view pointer) const;
  // The text with the value at `pointer` set to the JSON text `json`, for a build of its own (a
  // level played from the editor); neither kept nor checked. The text as it is when either is bad.
  [[nodiscard]] std::string TextWith(std::string_view pointer, std::string_view json) const;
  // The pointers of the file's object entries, depth first in file order, with their depth.
  struct Entry {
    std::string pointer;
    std::string name;
    int depth = 0;
  };
  [[nodiscard]] std::vector<Entry> Entries() const;
  // The pointer of the entry of `instance`'s "overrides" for the template's object at `path`
  // ("Flag/Cloth", below the instance's root). When there is none yet: the pointer it will have,
  // and in `values` the change that adds it, to go before the values set under it (a second new
  // one joins the same change).
  [[nodiscard]] std::string OverrideEntry(const std::string& instance, const std::string& path,
                                          std::vector<std::pair<std::string, std::string>>& values) const;

  // --- changes: each is one step of undo; false (nothing changed) with the reason in `error` ---
  // Sets the value at `pointer` to the JSON text `json`; the parent must exist (an object gets the
  // key, an array index within it is replaced).
  [[nodiscard]] bool SetValue(std::string_view pointer, std::string_view json, std::string& error);
  // Several values at once, as one step (a drag of a whole selection).
  [[nodiscard]] bool SetValues(const std::vector<std::pair<std::string, std::string>>& values,
                               std::string& error);
  // Removes object entries (their children go with them).
  [[nodiscard]] bool Remove(const std::vector<std::string>& entries, std::string& error);
  // Copies each entry to just after it, with a name of its own and new unique IDs; `copies` gets
  // the copies' pointers.
  [[nodiscard]] bool Duplicate(const std::vector<std::string>& entries, std::vector<std::string>& copies,
                               std::string& error);
  // A new top-level entry of the template at `templatePath` ("templates/level/Token") at
  // `position`, with a unique ID when its root carries a UniqueIDComponent.
  [[nodiscard]] bool AddFromTemplate(const std::string& templatePath, Vec3 position, std::string& added,
                                     std::string& error);
  // Moves an entry under another one ("" for the top level), at `localPosition` there.
  [[nodiscard]] bool Reparent(const std::string& entry, const std::string& newParent, Vec3 localPosition,
                              std::string& moved, std::string& error);

  [[nodiscard]] bool CanUndo() const { return at_ > 0; }
  [[nodiscard]] bool CanRedo() const { return at_ + 1 < history_.size(); }
  bool Undo();
  bool Redo();

  enum class SaveResult { Saved, ChangedOnDisk, Failed };
  // Writes the text through the scene writer (keys and their order kept, the canonical layout),
  // atomically. A file that changed on disk since it was opened or last saved is not overwritten
  // unless `overwriteChangedFile`. A text with no change since then is not written (the file
  // stays byte for byte as it was).
  [[nodiscard]] SaveResult Save(bool overwriteChangedFile, std::string& error);

 private:
  // Takes `text` as the next step when the loader builds it.
  [[nodiscard]] bool Take(std::string text, std::string& error);

  std::string sceneName_;
  std::string path_;
  std::string assetPath_;
  std::vector<std::string> history_{std::string()};
  size_t at_ = 0;
  std::string savedText_;   // what the file holds as far as we know
  std::string idType_;
  std::string idField_;
  // Reading the text again for every question would cost a parse a query: answers are kept until
  // the text changes.
  size_t revision_ = 0;  // counts every change of Text()
  mutable size_t cachedFor_ = SIZE_MAX;
  mutable std::vector<Entry> entries_;
  mutable std::map<std::string, std::string, std::less<>> values_;
  mutable std::shared_ptr<const void> parsed_;  // the text's JSON tree (JSON stays private to the .cpp)
  void Refresh() const;
  bool fileExists_ = false;
};

}  // namespace engine
