#include "engine/core/ObjectStorage.h"

#include <array>
#include <cstdlib>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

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
// Slabs start on 64 kB boundaries of their region, so a block whose size is a multiple of 64
// spans no more cache lines than it must.
constexpr size_t kSlabBytes = 64 * 1024;
constexpr size_t kRegionBytes = 2 * 1024 * 1024;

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
  // Slabs are cut from regions of 2 MB. All but the first ask the system for one large page: a big
  // scene's objects then take a handful of the processor's address-translation entries instead of
  // one per 4 kB page (a teardown of thousands of objects otherwise misses them every few objects).
  // The first stays on small pages, which are backed only as its slabs are cut: a menu's objects
  // use a sliver of it, and one region of small pages is within the reach of those entries anyway.
  // Regions, like slabs, are kept for the rest of the process.
  char* region = nullptr;
  size_t regionUsed = kRegionBytes;
  size_t regions = 0;
};

// Made on first use and never destroyed: objects freed during static destruction still find it.
Pool& ThePool() {
  static Pool* pool = new Pool();
  return *pool;
}

constexpr size_t ClassOf(size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }

// A slab from the current region, or from a new one when it is used up.
char* NewSlab(Pool& pool) {
  if (pool.regionUsed == kRegionBytes) {
    auto* region = static_cast<char*>(std::aligned_alloc(kRegionBytes, kRegionBytes));
    if (!region) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    if (pool.regions > 0) (void)madvise(region, kRegionBytes, MADV_HUGEPAGE);  // a hint
#endif
    ++pool.regions;
    pool.region = region;
    pool.regionUsed = 0;
  }
  char* slab = pool.region + pool.regionUsed;
  pool.regionUsed += kSlabBytes;
  return slab;
}

// Cuts from the class's next slab, made when the class has cut all it has.
void* FromNextSlab(Pool& pool, SizeClass& cls, size_t blockSize) {
  if (cls.next) ++cls.slab;
  if (cls.slab == cls.slabs.size()) {
    cls.slabs.reserve(cls.slabs.size() + 1);
    cls.slabs.push_back(NewSlab(pool));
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
  Pool& pool = ThePool();
  SizeClass& cls = pool.classes[index];
  const size_t blockSize = (index + 1) * kStep;
  void* block;
  if (FreeBlock* freed = cls.free) {
    cls.free = freed->next;
    block = freed;
  } else if (static_cast<size_t>(cls.end - cls.next) >= blockSize) {
    block = cls.next;
    cls.next += blockSize;
  } else {
    block = FromNextSlab(pool, cls, blockSize);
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
