#pragma once
// A scene source with one scene given as text (an edited level, a file outside the assets
// folder); every other scene comes from its file, as with SceneFileSource.
#include <string>

#include "engine/core/SceneSource.h"

namespace engine {

class SceneTextSource final : public SceneSource {
 public:
  // `fileName` names the text in messages.
  SceneTextSource(std::string sceneName, std::string text, std::string fileName)
      : sceneName_(std::move(sceneName)), text_(std::move(text)), fileName_(std::move(fileName)) {}
  [[nodiscard]] bool BuildScene(std::string_view sceneName, std::vector<GameObject*>& created,
                                std::string& error) override;

 private:
  std::string sceneName_;
  std::string text_;
  std::string fileName_;
};

}  // namespace engine
