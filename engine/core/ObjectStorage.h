#pragma once
// Storage for game objects and components (every Object is made with `new` through it).
//
// Blocks come in size classes (16-byte steps up to kLargestPooled). New blocks of every class are
// cut one after another from 2 MB regions, all but the first of which the system is asked to back
// with large pages; a freed block waits on its class's list for the next block of that size, and
// once every block is back the cutting starts again from the first region. Regions are kept for
// the rest of the process (memory grows to the peak of each size class and stays there). So an
// object's parts, made one after another, sit side by side whatever their sizes, an object made in
// the place of one destroyed takes its blocks again, the objects of a level sit in load order, and
// freeing one is a push on a list that touches only its own block: destroying an object among many
// touches a few neighbouring cache lines rather than one far apart for each part, and a teardown
// walks the level's memory once, in the order it was made, instead of a heap scattered between the
// parser's leftovers and the allocator's bookkeeping.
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
