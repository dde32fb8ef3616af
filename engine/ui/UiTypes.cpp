/*
 * Adds the UI components to the one shared type registry.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace engine {

void RegisterUiTypes() {
  auto& r = TypeRegistry::Get();
  // The string is the name by which data refers to the type, so changing it breaks existing files.
  r.Component<Canvas>("Canvas");
  r.Component<RectTransform>("RectTransform");
  r.Component<CanvasGroup>("CanvasGroup");
  r.Component<UIImage>("UIImage");
  r.Component<UIText>("UIText");
  r.Component<UIButton>("UIButton");
}

}  // namespace engine
