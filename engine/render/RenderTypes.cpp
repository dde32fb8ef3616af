/*
 * Ties the render component classes to the string names the type registry knows them by; renaming
 * a string breaks data that uses the old name.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/GlobalLight2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteShapeRenderer.h"

namespace engine {

void RegisterRenderTypes() {
  auto& r = TypeRegistry::Get();
  r.Component<Camera>("Camera");
  r.Component<SpriteRenderer>("SpriteRenderer");
  r.Component<SpriteShapeRenderer>("SpriteShapeRenderer");
  r.Component<GlobalLight2D>("GlobalLight2D");
}

}  // namespace engine
