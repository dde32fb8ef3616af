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

TEST(ObjectStorage, BlocksSitSideBySideAndFreedOnesAreUsedAgain) {
  if (!storage::Pooled()) GTEST_SKIP() << "this build gives every block to operator new";
  // An object's parts in the order they are made: blocks of several sizes, each starting where
  // the one before ended (a multiple of 64 bytes starts on a cache line of its own).
  const std::vector<size_t> parts = {128, 232, 24, 336, 368};
  const auto makeObject = [&parts] {
    std::vector<char*> blocks;
    for (size_t size : parts) blocks.push_back(static_cast<char*>(storage::Allocate(size)));
    return blocks;
  };
  std::vector<std::vector<char*>> objects;
  for (int i = 0; i < 200; ++i) objects.push_back(makeObject());
  size_t adjacent = 0, total = 0;
  for (const auto& blocks : objects)
    for (size_t i = 1; i < blocks.size(); ++i, ++total) {
      const auto gap = blocks[i] - (blocks[i - 1] + (parts[i - 1] + 15) / 16 * 16);
      adjacent += gap >= 0 && gap < 64;
    }
  EXPECT_GE(adjacent, total - 2) << "only a new region breaks the run";
  for (const auto& blocks : objects)
    for (char* block : blocks) ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(objects[7][0]) % 64, 0u);

  // An object made in the place of one destroyed takes its blocks again.
  const std::vector<char*> gone = objects[50];
  for (size_t i = 0; i < parts.size(); ++i) storage::Free(gone[i], parts[i]);
  objects[50] = makeObject();
  EXPECT_EQ(objects[50], gone);

  // Once every block is back, the cutting starts over from the first region, in order.
  for (const auto& blocks : objects)
    for (size_t i = 0; i < parts.size(); ++i) storage::Free(blocks[i], parts[i]);
  const std::vector<char*> first = makeObject();
  EXPECT_EQ(first, objects.front());
  for (size_t i = 0; i < parts.size(); ++i) storage::Free(first[i], parts[i]);
}
