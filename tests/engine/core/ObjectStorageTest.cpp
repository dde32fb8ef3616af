// The storage game objects and components live in.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/ObjectStorage.h"

using namespace engine;

namespace {
struct Block {
  void* at;
  size_t size;
};
}  // namespace

TEST(ObjectStorage, BlocksAreAlignedSeparateAndKeepTheirBytes) {
  // Sizes on and around the class steps, and past the largest pooled size.
  const std::vector<size_t> sizes = {1, 15, 16, 17, 100, 136, 250, storage::kLargestPooled,
                                     storage::kLargestPooled + 1, 5000};
  std::vector<Block> blocks;
  for (int round = 0; round < 300; ++round)
    for (size_t size : sizes) blocks.push_back({storage::Allocate(size), size});
  for (size_t i = 0; i < blocks.size(); ++i) {
    ASSERT_EQ(reinterpret_cast<uintptr_t>(blocks[i].at) % 16, 0u) << "size " << blocks[i].size;
    std::memset(blocks[i].at, static_cast<int>(i % 251), blocks[i].size);
  }
  // Every block still holds its own pattern: none overlaps another.
  for (size_t i = 0; i < blocks.size(); ++i) {
    const auto* bytes = static_cast<const unsigned char*>(blocks[i].at);
    for (size_t b = 0; b < blocks[i].size; ++b) ASSERT_EQ(bytes[b], i % 251) << "block " << i << " byte " << b;
  }
  for (const Block& block : blocks) storage::Free(block.at, block.size);
}

TEST(ObjectStorage, BlocksOfAClassSitSideBySideAndFreedOnesAreUsedAgain) {
  if (!storage::Pooled()) GTEST_SKIP() << "this build gives every block to operator new";
  // 1,016 bytes: a class no engine type uses, so this test holds all of its blocks.
  constexpr size_t kSize = 1016;
  std::vector<char*> made;
  for (int i = 0; i < 200; ++i) made.push_back(static_cast<char*>(storage::Allocate(kSize)));
  size_t adjacent = 0;
  for (size_t i = 1; i < made.size(); ++i) adjacent += made[i] == made[i - 1] + 1024;
  EXPECT_GE(adjacent, made.size() - 4) << "only a new slab breaks the run";

  storage::Free(made[50], kSize);
  EXPECT_EQ(storage::Allocate(kSize), made[50]) << "a freed block serves the next request of its class";

  // Once every block is back, the class starts over from its first slab, in order.
  for (char* block : made) storage::Free(block, kSize);
  char* first = static_cast<char*>(storage::Allocate(kSize));
  char* second = static_cast<char*>(storage::Allocate(kSize));
  EXPECT_EQ(first, made.front());
  EXPECT_EQ(second, made.front() + 1024);
  storage::Free(first, kSize);
  storage::Free(second, kSize);
}
