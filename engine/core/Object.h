#pragma once
// Base of everything a Ref can point at (game objects and components). Each object owns one slot
// of a process-wide table; a handle is (slot, generation), so a handle to a destroyed object stays
// dead even after its slot is reused.
#include <cstdint>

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

  [[nodiscard]] Handle GetHandle() const { return handle_; }
  // Looks a handle up; nullptr once the object is destroyed.
  [[nodiscard]] static Object* Resolve(Handle handle);

 protected:
  Object();

 private:
  Handle handle_;
};

}  // namespace engine
