#include "base/recycled_blocks.h"

#include <new>

namespace ocx {

namespace {

// Blocks from 1 KiB to 1 MiB, in powers of two; smaller and larger ones
// come from the heap and go back to it as they are.
constexpr int kFirstShift = 10;
constexpr int kClasses = 11;
constexpr int kKeptPerClass = 4;
constexpr std::size_t kKeptBytesAtMost = std::size_t(1) << 21;

struct Kept {
  void* blocks[kClasses][kKeptPerClass];
  int count[kClasses];
  std::size_t bytes;
  bool registered;  // a Drain gives the blocks back when the thread ends
  bool ended;       // the thread is ending: nothing is kept any more
};
// Plain data, zero at a thread's start and never destroyed, so that blocks
// given back while the thread ends still find it.
thread_local Kept kept;

// Gives what the thread keeps back to the heap when the thread ends.
struct Drain {
  ~Drain() {
    for (int c = 0; c < kClasses; ++c)
      while (kept.count[c] > 0) ::operator delete(kept.blocks[c][--kept.count[c]]);
    kept.bytes = 0;
    kept.ended = true;
  }
};

// The class of a block of `bytes`, or -1 for one that is not kept.
int ClassOf(std::size_t bytes, std::size_t alignment) {
  if (alignment > alignof(std::max_align_t)) return -1;
  if (bytes < (std::size_t(1) << (kFirstShift - 1)) ||
      bytes > (std::size_t(1) << (kFirstShift + kClasses - 1)))
    return -1;
  int c = 0;
  while ((std::size_t(1) << (kFirstShift + c)) < bytes) ++c;
  return c;
}

std::size_t ClassBytes(int c) {
  return std::size_t(1) << (kFirstShift + c);
}

class Recycler final : public std::pmr::memory_resource {
 private:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    const int c = ClassOf(bytes, alignment);
    if (c < 0) return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    Kept& k = kept;
    if (k.count[c] > 0) {
      k.bytes -= ClassBytes(c);
      return k.blocks[c][--k.count[c]];
    }
    return ::operator new(ClassBytes(c));
  }

  void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
    const int c = ClassOf(bytes, alignment);
    if (c < 0) {
      std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
      return;
    }
    Kept& k = kept;
    if (!k.registered && !k.ended) {
      // Made on the thread's first block kept, undone when the thread ends.
      static thread_local Drain drain;
      (void)drain;
      k.registered = true;
    }
    if (!k.ended && k.count[c] < kKeptPerClass && k.bytes + ClassBytes(c) <= kKeptBytesAtMost) {
      k.blocks[c][k.count[c]++] = p;
      k.bytes += ClassBytes(c);
      return;
    }
    ::operator delete(p);
  }

  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }
};

}  // namespace

std::pmr::memory_resource* RecycledBlocks() {
  // Never destroyed: storage may be given back while the program ends.
  static Recycler* const recycler = new Recycler;
  return recycler;
}

std::size_t RecycledBlockBytes() {
  return kept.bytes;
}

}  // namespace ocx
