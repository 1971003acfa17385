#include "base/recycled_blocks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <thread>
#include <vector>

namespace ocx {
namespace {

// Each case runs on a thread of its own, which starts keeping nothing.
template <class Work>
void OnFreshThread(Work work) {
  std::thread thread(work);
  thread.join();
}

TEST(RecycledBlocks, ABlockGivenBackIsHandedOutAgainForItsSize) {
  OnFreshThread([] {
    std::pmr::memory_resource* blocks = RecycledBlocks();
    EXPECT_EQ(RecycledBlockBytes(), 0u);
    void* first = blocks->allocate(3000);
    blocks->deallocate(first, 3000);
    EXPECT_EQ(RecycledBlockBytes(), 4096u);  // kept as the 4 KiB it was made
    // Any request of the same size class takes it again.
    void* again = blocks->allocate(2500);
    EXPECT_EQ(again, first);
    EXPECT_EQ(RecycledBlockBytes(), 0u);
    // A request of another class does not.
    void* other = blocks->allocate(9000);
    EXPECT_NE(other, first);
    blocks->deallocate(again, 2500);
    blocks->deallocate(other, 9000);
    EXPECT_EQ(RecycledBlockBytes(), 4096u + 16384u);
  });
}

TEST(RecycledBlocks, SmallHugeAndOveralignedBlocksGoStraightBack) {
  OnFreshThread([] {
    std::pmr::memory_resource* blocks = RecycledBlocks();
    struct Case {
      std::size_t bytes;
      std::size_t alignment;
    } cases[] = {{16, alignof(std::max_align_t)},
                 {511, alignof(std::max_align_t)},
                 {(std::size_t(1) << 20) + 1, alignof(std::max_align_t)},
                 {4096, 4 * alignof(std::max_align_t)}};
    for (const Case& c : cases) {
      void* p = blocks->allocate(c.bytes, c.alignment);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % c.alignment, 0u);
      blocks->deallocate(p, c.bytes, c.alignment);
      EXPECT_EQ(RecycledBlockBytes(), 0u) << c.bytes << " bytes aligned to " << c.alignment;
    }
  });
}

TEST(RecycledBlocks, WhatAThreadKeepsIsBoundedAndItsOwn) {
  OnFreshThread([] {
    std::pmr::memory_resource* blocks = RecycledBlocks();
    // Many blocks of each class given back at once: a few of each are kept,
    // and no more than 2 MiB in all.
    std::vector<std::pair<void*, std::size_t>> held;
    for (std::size_t bytes = 1024; bytes <= (std::size_t(1) << 20); bytes *= 2)
      for (int i = 0; i < 10; ++i) held.emplace_back(blocks->allocate(bytes), bytes);
    for (const auto& [p, bytes] : held) blocks->deallocate(p, bytes);
    EXPECT_GT(RecycledBlockBytes(), 0u);
    EXPECT_LE(RecycledBlockBytes(), std::size_t(1) << 21);
    held.clear();
    for (int i = 0; i < 10; ++i) held.emplace_back(blocks->allocate(1024), 1024);
    const std::size_t left = RecycledBlockBytes();
    for (const auto& [p, bytes] : held) blocks->deallocate(p, bytes);
    EXPECT_EQ(RecycledBlockBytes() - left, 4u * 1024u);  // four of the ten 1 KiB blocks
    // Another thread keeps nothing of this one's.
    OnFreshThread([] { EXPECT_EQ(RecycledBlockBytes(), 0u); });
  });
}

}  // namespace
}  // namespace ocx
