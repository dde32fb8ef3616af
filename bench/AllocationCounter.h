#pragma once
// Counts every heap allocation of the benchmark program: the malloc family is replaced here (glibc
// lets a program interpose it), so operator new, SDL's allocations and Box2D's all pass through
// it. Include from exactly one source file of a benchmark program (each is one file).
#include <atomic>
#include <cstddef>
#include <cstdint>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace bench {
// Allocations so far (malloc, calloc, realloc, the aligned forms); frees are not counted.
inline std::atomic<uint64_t> gAllocations{0};
inline uint64_t Allocations() { return gAllocations.load(std::memory_order_relaxed); }
inline void CountAllocation() { gAllocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace bench

extern "C" {
void* malloc(std::size_t size) {
  bench::CountAllocation();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  bench::CountAllocation();
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  bench::CountAllocation();
  return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  bench::CountAllocation();
  return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  bench::CountAllocation();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  bench::CountAllocation();
  void* p = __libc_memalign(alignment, size);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
}
