#pragma once

namespace engine {
// Registers Camera, SpriteRenderer, SpriteShapeRenderer and GlobalLight2D for data files.
void RegisterRenderTypes();
}  // namespace engine
