/*
 * Passes the group's two fields to a FieldVisitor by name.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Reflect.h"

namespace engine {

void CanvasGroup::Reflect(FieldVisitor& v) {
  v("alpha", alpha);
  v("blocksRaycasts", blocksRaycasts);
}

}  // namespace engine
