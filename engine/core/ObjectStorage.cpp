#include "engine/core/ObjectStorage.h"

#include <array>
#include <cstdlib>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define NOZZLE_STORAGE_FORWARDS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NOZZLE_STORAGE_FORWARDS 1
#endif
#endif
#ifndef NOZZLE_STORAGE_FORWARDS
#define NOZZLE_STORAGE_FORWARDS 0
#endif

namespace engine::storage {
namespace {

constexpr size_t kStep = 16;
constexpr size_t kClasses = kLargestPooled / kStep;
constexpr size_t kSlabBytes = 64 * 1024;
// Slabs start on a cache line, so a block whose size is a multiple of 64 spans no more lines than
// it must.
constexpr size_t kSlabAlignment = 64;

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;  // freed blocks, the last freed first
  char* next = nullptr;       // the unused rest of the slab being cut
  char* end = nullptr;
  size_t slab = 0;            // the slab being cut, in `slabs`
  size_t live = 0;            // blocks handed out and not yet freed
  // Its slabs, kept for the rest of the process (and so reachable for a leak checker).
  std::vector<char*> slabs;
};

struct Pool {
  std::array<SizeClass, kClasses> classes{};
};

// Made on first use and never destroyed: objects freed during static destruction still find it.
Pool& ThePool() {
  static Pool* pool = new Pool();
  return *pool;
}

constexpr size_t ClassOf(size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }

// Cuts from the class's next slab, made when the class has cut all it has.
void* FromNextSlab(SizeClass& cls, size_t blockSize) {
  if (cls.next) ++cls.slab;
  if (cls.slab == cls.slabs.size()) {
    cls.slabs.reserve(cls.slabs.size() + 1);
    auto* slab = static_cast<char*>(std::aligned_alloc(kSlabAlignment, kSlabBytes));
    if (!slab) throw std::bad_alloc();
    cls.slabs.push_back(slab);
  }
  char* slab = cls.slabs[cls.slab];
  cls.next = slab + blockSize;
  cls.end = slab + kSlabBytes;
  return slab;
}

}  // namespace

bool Pooled() { return !NOZZLE_STORAGE_FORWARDS; }

void* Allocate(size_t size) {
  if (NOZZLE_STORAGE_FORWARDS || size > kLargestPooled) return ::operator new(size);
  const size_t index = ClassOf(size);
  SizeClass& cls = ThePool().classes[index];
  const size_t blockSize = (index + 1) * kStep;
  void* block;
  if (FreeBlock* freed = cls.free) {
    cls.free = freed->next;
    block = freed;
  } else if (static_cast<size_t>(cls.end - cls.next) >= blockSize) {
    block = cls.next;
    cls.next += blockSize;
  } else {
    block = FromNextSlab(cls, blockSize);
  }
  ++cls.live;
  return block;
}

void Free(void* block, size_t size) noexcept {
  if (!block) return;
  if (NOZZLE_STORAGE_FORWARDS || size > kLargestPooled) {
    ::operator delete(block);
    return;
  }
  SizeClass& cls = ThePool().classes[ClassOf(size)];
  if (--cls.live == 0) {
    // Every block is back (a level and all it held went): the next ones are cut from the first
    // slab again, so the next level's objects sit in the order they are made, not in the order
    // the last ones were freed.
    cls.free = nullptr;
    cls.slab = 0;
    cls.next = cls.slabs[0];
    cls.end = cls.slabs[0] + kSlabBytes;
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = cls.free;
  cls.free = freed;
}

}  // namespace engine::storage
