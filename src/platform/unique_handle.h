// One owning holder for every kind of handle: a value plus the function
// that closes it. Registry keys, modules, bitmaps, image lists, DCs and the
// descriptions a type information hands out all use it, so no file writes
// its own destructor for a handle.
#pragma once

#include <utility>

namespace ocx {

// `Close` is called with the handle when the holder lets go of a value other
// than `kNone`. It may carry state (the port that opened the handle).
template <class Handle, class Close, Handle kNone = Handle{}>
class UniqueAny {
 public:
  UniqueAny() = default;
  explicit UniqueAny(Handle handle, Close close = Close())
      : handle_(handle), close_(std::move(close)) {}
  UniqueAny(const UniqueAny&) = delete;
  UniqueAny& operator=(const UniqueAny&) = delete;
  UniqueAny(UniqueAny&& other) noexcept
      : handle_(std::exchange(other.handle_, kNone)), close_(std::move(other.close_)) {}
  UniqueAny& operator=(UniqueAny&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, kNone);
      close_ = std::move(other.close_);
    }
    return *this;
  }
  ~UniqueAny() { reset(); }

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != kNone; }

  // Closes the value held, then holds `handle`.
  void reset(Handle handle = kNone) {
    Handle old = std::exchange(handle_, handle);
    if (old != kNone) close_(old);
  }
  // Gives the value up without closing it.
  Handle release() { return std::exchange(handle_, kNone); }
  // Closes the value held and hands out the slot for a function that
  // returns a new handle through a pointer.
  Handle* put() {
    reset();
    return &handle_;
  }

 private:
  Handle handle_ = kNone;
  Close close_{};
};

// A closer that calls a member function of the port that opened the handle.
template <class Port, class Handle, void (Port::*kClose)(Handle)>
struct PortCloser {
  Port* port = nullptr;
  void operator()(Handle handle) const {
    if (port) (port->*kClose)(handle);
  }
};

}  // namespace ocx
