// Running out of memory on purpose: the test binary's operator new throws
// std::bad_alloc at a chosen allocation, so that what a step does when any
// of its allocations fails can be tried allocation by allocation.
#pragma once

namespace ocx::allocation {

// The n-th allocation from now on (n >= 1) throws, once.
void FailAt(int n);
// No allocation fails any more.
void StopFailing();
// Whether the allocation chosen last has failed.
bool Failed();

}  // namespace ocx::allocation
