/*
 * Forwards scene requests to SceneLoader, whose result, created objects and error text reach the
 * caller unchanged.
 */
#include "engine/data/SceneFileSource.h"

#include "engine/data/SceneLoader.h"

namespace engine {

bool SceneFileSource::BuildScene(std::string_view sceneName, std::vector<GameObject*>& created,
                                 std::string& error) {
  return SceneLoader::BuildScene(sceneName, created, error);
}

}  // namespace engine
