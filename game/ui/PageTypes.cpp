/*
 * Registers the page overlay and PagedUIShowing; only StartShowing is callable by name, as overlay
 * sequences are started from code.
 */
#include "game/ui/PageTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ui/PagedFadingUI.h"
#include "game/ui/PagedUIShowing.h"

void RegisterPageTypes() {
  auto& registry = engine::TypeRegistry::Get();
  registry.Component<VantleUtils::PagedFadingUI>("PagedFadingUI");
  registry.Component<PagedUIShowing>("PagedUIShowing").Method("StartShowing", &PagedUIShowing::StartShowing);
}
