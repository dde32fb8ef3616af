#pragma once

namespace engine {
// Registers Canvas, RectTransform, CanvasGroup, UIImage, UIText and UIButton for data files.
void RegisterUiTypes();
}  // namespace engine
