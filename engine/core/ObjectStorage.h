#pragma once
// Storage for game objects and components (every Object is made with `new` through it).
//
// Blocks of one size class (16-byte steps up to kLargestPooled) are cut from 64 kB slabs, one
// after another; a freed block waits on its class's list for the next object of that size, and
// once all of a class's blocks are back it cuts from its first slab again. Slabs come from 2 MB
// regions, all but the first of which the system is asked to back with large pages, and are kept
// for the rest of the process (memory grows to the peak of each size class and stays there). So the
// objects of a level, made in load order, sit side by side in a few slabs, and freeing one is a
// push on a list that touches only its own block: a teardown walks the level's memory once, in the
// order it was made, instead of a heap scattered between the parser's leftovers and the
// allocator's bookkeeping.
//
// Objects are made and freed on the main thread only: the storage is not thread-safe. In an
// AddressSanitizer build every block comes from the global operator new, so freed objects stay
// poisoned and a dangling pointer to one is still reported.
#include <cstddef>

namespace engine::storage {

inline constexpr size_t kLargestPooled = 1024;  // bigger blocks come from operator new

// A block of at least `size` bytes, aligned for any ordinary type (16 bytes). Throws
// std::bad_alloc when memory runs out, like operator new.
[[nodiscard]] void* Allocate(size_t size);
// Gives back a block from Allocate; `size` must be the size it was asked for.
void Free(void* block, size_t size) noexcept;
// False where blocks go straight to operator new (the AddressSanitizer build).
[[nodiscard]] bool Pooled();

// An allocator on the object storage, for the small lists an object keeps of its parts.
template <class T>
struct Allocator {
  static_assert(alignof(T) <= 16, "the storage aligns blocks to 16 bytes");
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}
  [[nodiscard]] T* allocate(size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* block, size_t n) noexcept { Free(block, n * sizeof(T)); }
  friend bool operator==(const Allocator&, const Allocator&) { return true; }
};

}  // namespace engine::storage
