#pragma once
// Where a world's scenes come from. The world knows a scene only by its name; the program installs
// a source that turns the name into objects (the scene files' loader, or a test's own builder), so
// the object model knows no file format.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class SceneSource {
 public:
  virtual ~SceneSource() = default;
  // Creates the scene's objects in the current world, not yet woken; the world wakes them once
  // the scene it replaces is gone. On any error nothing is left behind, `error` says what went
  // wrong (file, object, key) and false is returned.
  [[nodiscard]] virtual bool BuildScene(std::string_view sceneName, std::vector<GameObject*>& created,
                                        std::string& error) = 0;
};

}  // namespace engine
