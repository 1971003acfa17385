// The best of several timed runs, shared by the benchmarks: the minimum is
// the run least disturbed by the rest of the machine.
#pragma once

#include <algorithm>
#include <chrono>

namespace ocx {

template <class Work>
double BestSeconds(int repeats, Work&& work) {
  double best = 1e30;
  for (int i = 0; i < repeats; ++i) {
    auto start = std::chrono::steady_clock::now();
    work();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

}  // namespace ocx
