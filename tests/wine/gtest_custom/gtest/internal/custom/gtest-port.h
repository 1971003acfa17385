// Hooks of the Windows build of GoogleTest. mingw-w64's win32 thread model
// has no std::mutex, which GoogleTest's Notification is built on; give it a
// Notification of its own. Only GoogleTest's own thread helpers use it.
#ifndef OCXWRAP_TESTS_GTEST_CUSTOM_PORT_H_
#define OCXWRAP_TESTS_GTEST_CUSTOM_PORT_H_

#if defined(__MINGW32__) && !defined(_GLIBCXX_HAS_GTHREADS)
#include <atomic>

namespace testing {
namespace internal {

class Notification {
 public:
  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;
  void Notify() { notified_.store(true); }
  void WaitForNotification() {
    while (!notified_.load()) {
    }
  }

 private:
  std::atomic<bool> notified_{false};
};

}  // namespace internal
}  // namespace testing

#define GTEST_HAS_NOTIFICATION_ 1
#endif

#endif  // OCXWRAP_TESTS_GTEST_CUSTOM_PORT_H_
