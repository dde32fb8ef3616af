#pragma once
#include <cstdint>
#include <span>

#include "engine/core/Reflect.h"

namespace VantleUtils {

// The phase of a trigger zone an event belongs to.
enum class TriggerEventType : int32_t { Enter = 0, Stay = 1, Exit = 2 };

inline std::span<const engine::EnumName> EnumNames(TriggerEventType) {
  static constexpr engine::EnumName kNames[] = {
      {TriggerEventType::Enter, "Enter"}, {TriggerEventType::Stay, "Stay"}, {TriggerEventType::Exit, "Exit"}};
  return kNames;
}

}  // namespace VantleUtils
