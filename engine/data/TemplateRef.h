#pragma once
// A template named in data: {"template": "characters/Single01", "component": "PlayerCharacter"}.
// `path` is under assets/templates/, without ".json"; `component` is a registered type name ("" for
// none). Reading checks that the file exists and that its root object carries that component type
// or one derived from it, so a wrong reference is a load error, not a failure at spawn time.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

class Transform;

struct TemplateRef {
  std::string path;
  std::string component;

  [[nodiscard]] explicit operator bool() const { return !path.empty(); }
  // The asset path Assets::Instantiate takes ("templates/characters/Single01").
  [[nodiscard]] std::string AssetPath() const { return "templates/" + path; }

  // Instantiates the template at a world pose, under `parent` when given; its components wake
  // before this returns. Null, with an error line, for an empty reference or a bad file.
  GameObject* Instantiate(Vec3 position = {}, Quat rotation = {}, Transform* parent = nullptr) const;
  // Same, returning the root's component of type T; null (the instance stays) when it has none.
  template <class T>
  T* InstantiateAs(Vec3 position = {}, Quat rotation = {}, Transform* parent = nullptr) const {
    GameObject* root = Instantiate(position, rotation, parent);
    return root ? root->GetComponent<T>() : nullptr;
  }
};

}  // namespace engine
