/*
 * Builds the one scene whose name equals the held name from text in memory, and every other scene
 * from its file.
 */
#include "engine/data/SceneTextSource.h"

#include "engine/data/SceneLoader.h"

namespace engine {

bool SceneTextSource::BuildScene(std::string_view sceneName, std::vector<GameObject*>& created,
                                 std::string& error) {
  if (sceneName != sceneName_) return SceneLoader::BuildScene(sceneName, created, error);
  return SceneLoader::BuildSceneFromText(text_, fileName_, created, error);
}

}  // namespace engine
