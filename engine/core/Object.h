#pragma once
// Base of everything a Ref can point at (game objects and components). Each object owns one slot
// of a process-wide table; a handle is (slot, generation), so a handle to a destroyed object stays
// dead even after its slot is reused.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "engine/core/ObjectStorage.h"

namespace engine {

struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  constexpr bool operator==(const Handle&) const = default;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Game objects and components live in the engine's object storage (see ObjectStorage.h). The
  // destructor is virtual, so a delete passes the size of the object's own type.
  static void* operator new(size_t size) { return storage::Allocate(size); }
  static void operator delete(void* block, size_t size) noexcept { storage::Free(block, size); }
  // Over-aligned types are rare here: they keep the global operators.
  static void* operator new(size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* block, size_t /*size*/, std::align_val_t align) noexcept {
    ::operator delete(block, align);
  }

  [[nodiscard]] Handle GetHandle() const { return handle_; }
  // Looks a handle up; nullptr once the object is destroyed. Inline: every Ref read and every
  // trigger callback comes through here.
  [[nodiscard]] static Object* Resolve(Handle handle) {
    if (handle.generation == 0 || handle.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[handle.index];
    return s.generation == handle.generation ? s.object : nullptr;
  }

 protected:
  Object();

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
  };
  // Process-wide, so handles stay meaningful across scene loads and worlds; slot 0 is never used.
  // Constant-initialised (empty), so it exists before any object and outlives every one.
  static inline std::vector<Slot> slots_;
  static inline std::vector<uint32_t> freeSlots_;

  Handle handle_;
};

}  // namespace engine
