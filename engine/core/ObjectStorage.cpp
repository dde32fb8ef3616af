#include "engine/core/ObjectStorage.h"

#include <array>
#include <cstdint>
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
constexpr size_t kLine = 64;
constexpr size_t kRegionBytes = 2 * 1024 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::array<FreeBlock*, kClasses> freed{};  // each class's freed blocks, the last freed first
  // Every class cuts from one place, so the parts of an object, made one after another, sit side
  // by side whatever their sizes; and a destroyed object's blocks, reused last freed first, take
  // its parts' places again.
  char* next = nullptr;  // the unused rest of the region being cut
  char* end = nullptr;
  size_t region = 0;  // the region being cut, in `regions`
  size_t live = 0;    // blocks handed out and not yet freed
  // Regions of 2 MB. All but the first ask the system for one large page: a big scene's objects
  // then take a handful of the processor's address-translation entries instead of one per 4 kB
  // page (a teardown of thousands of objects otherwise misses them every few objects). The first
  // stays on small pages, which are backed only as it is cut: a menu's objects use a sliver of it,
  // and one region of small pages is within the reach of those entries anyway. Kept for the rest
  // of the process (and so reachable for a leak checker).
  std::vector<char*> regions;
};

// Made on first use and never destroyed: objects freed during static destruction still find it.
Pool& ThePool() {
  static Pool* pool = new Pool();
  return *pool;
}

constexpr size_t ClassOf(size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }

char* NewRegion(bool largePages) {
  auto* region = static_cast<char*>(std::aligned_alloc(kRegionBytes, kRegionBytes));
  if (!region) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  if (largePages) (void)madvise(region, kRegionBytes, MADV_HUGEPAGE);  // a hint
#else
  (void)largePages;
#endif
  return region;
}

// The bytes to skip before a cut at `at`: a block whose size is a multiple of 64 starts on a cache
// line, so it spans no more lines than it must; others start on 16 bytes.
size_t PaddingAt(const char* at, size_t blockSize) {
  const size_t align = blockSize % kLine == 0 ? kLine : kStep;
  return (align - reinterpret_cast<uintptr_t>(at) % align) % align;
}

// A new block from the region being cut, or from the next one when this one is used up.
void* Cut(Pool& pool, size_t blockSize) {
  if (!pool.next || PaddingAt(pool.next, blockSize) + blockSize > static_cast<size_t>(pool.end - pool.next)) {
    if (pool.next) ++pool.region;
    if (pool.region == pool.regions.size()) {
      pool.regions.reserve(pool.regions.size() + 1);
      pool.regions.push_back(NewRegion(!pool.regions.empty()));
    }
    pool.next = pool.regions[pool.region];  // 2 MB aligned: no padding
    pool.end = pool.next + kRegionBytes;
  }
  char* block = pool.next + PaddingAt(pool.next, blockSize);
  pool.next = block + blockSize;
  return block;
}

}  // namespace

bool Pooled() { return !NOZZLE_STORAGE_FORWARDS; }

void* Allocate(size_t size) {
  if (NOZZLE_STORAGE_FORWARDS || size > kLargestPooled) return ::operator new(size);
  const size_t index = ClassOf(size);
  Pool& pool = ThePool();
  void* block;
  if (FreeBlock* freed = pool.freed[index]) {
    pool.freed[index] = freed->next;
    block = freed;
  } else {
    block = Cut(pool, (index + 1) * kStep);
  }
  ++pool.live;
  return block;
}

void Free(void* block, size_t size) noexcept {
  if (!block) return;
  if (NOZZLE_STORAGE_FORWARDS || size > kLargestPooled) {
    ::operator delete(block);
    return;
  }
  Pool& pool = ThePool();
  if (--pool.live == 0) {
    // Every block is back (a level and all it held went): the next ones are cut from the first
    // region again, so the next level's objects sit in the order they are made, not in the order
    // the last ones were freed.
    pool.freed.fill(nullptr);
    pool.region = 0;
    pool.next = pool.regions[0];
    pool.end = pool.regions[0] + kRegionBytes;
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = pool.freed[ClassOf(size)];
  pool.freed[ClassOf(size)] = freed;
}

}  // namespace engine::storage
