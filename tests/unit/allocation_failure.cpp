/*
 * Replaces the global allocation operators with ones over malloc and free; each form of new goes
 * through one shared countdown, so an armed failure strikes whichever form makes the chosen
 * allocation.
 */
#include "allocation_failure.h"

#include <cstdlib>
#include <new>

namespace {

// Allocations left up to the one that throws; 0 means none is armed.
int countdown = 0;
bool failed = false;

}  // namespace

namespace ocx::allocation {

void FailAt(int n) {
  countdown = n;
  failed = false;
}

// Leaves the flag alone, so Failed() still answers for the last FailAt.
void StopFailing() { countdown = 0; }

bool Failed() { return failed; }

}  // namespace ocx::allocation

namespace {

void* Allocate(std::size_t size) {
  // After FailAt(2) the first call leaves 1, the second reaches 0 and throws, and later ones
  // succeed again.
  if (countdown > 0 && --countdown == 0) {
    failed = true;
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would pass for exhausted memory.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

// Every form the runtime might otherwise supply (a sanitizer's among them),
// so that each block is given back the way it was taken.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // A chosen failure shows here as null, since noexcept would turn an escaping throw into
  // termination.
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
