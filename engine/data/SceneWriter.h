#pragma once
// Writes scene, template and data asset files back in the format their loaders read. The file is
// built (nothing is woken) and written from what was built: every key the file has, in its order,
// a reflected value as the engine writes it today (an enum by name, a float as its shortest
// decimal, a reference by path) and any other key as it stood; then the canonical layout of
// JsonLayout.h. A file the loader accepts thus comes back the same apart from layout and
// spelling, and writing what was written changes nothing.
//
// Limits: a value is written only under a key the file already has (code that sets a field the
// file leaves out does not add it), and a field given under an older name keeps that name.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// What a data file is, by its keys: "objects" a scene, "root" a template, "type" a data asset.
enum class DataFileKind { Scene, Template, DataAsset, Other, NotJson };

class SceneWriter final {
 public:
  // The kind of `text`; NotJson when it does not parse.
  [[nodiscard]] static DataFileKind Classify(std::string_view text);

  // `text` is the content of `file`, a scene, a template or a data asset. A template's own path (what counts
  // as including itself) and a data asset's path are `file` relative to the assets folder. Needs a current
  // World with the types registered; the objects built are destroyed again before it returns. False with the
  // loader's error ("<file>: <object path>: <key>: <reason>").
  [[nodiscard]] static bool Rewrite(std::string_view text, const std::string& file, std::string& out,
                                    std::string& error);

  // What an editor's button does between loading and saving: changes the built objects (the file's
  // roots, or a template's root first) before they are written. False, with `error` set, refuses the
  // whole rewrite.
  using Edit = std::function<bool(const std::vector<GameObject*>& built, std::string& error)>;
  // Rewrite with an edit of a scene or template (a data asset is refused).
  [[nodiscard]] static bool RewriteEdited(std::string_view text, const std::string& file, const Edit& edit,
                                          std::string& out, std::string& error);
  // Same, reading `file`.
  [[nodiscard]] static bool RewriteFile(const std::string& file, std::string& out, std::string& error);
};

}  // namespace engine
