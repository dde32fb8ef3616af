#pragma once
// The program's scene source: a scene's name is its file, assets/scenes/<name>.json, built by the
// scene loader.
#include "engine/core/SceneSource.h"

namespace engine {

class SceneFileSource final : public SceneSource {
 public:
  [[nodiscard]] bool BuildScene(std::string_view sceneName, std::vector<GameObject*>& created,
                                std::string& error) override;
};

}  // namespace engine
