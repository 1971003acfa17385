#include "allocation_failure.h"

#include <cstdlib>
#include <new>

namespace {

int countdown = 0;
bool failed = false;

}  // namespace

namespace ocx::allocation {

void FailAt(int n) {
  countdown = n;
  failed = false;
}

void StopFailing() { countdown = 0; }

bool Failed() { return failed; }

}  // namespace ocx::allocation

// The other forms of new and delete (arrays, nothrow) come to these.
void* operator new(std::size_t size) {
  if (countdown > 0 && --countdown == 0) {
    failed = true;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }

void operator delete(void* p, std::size_t) noexcept { std::free(p); }
