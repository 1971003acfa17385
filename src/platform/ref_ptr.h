// Owning holder of an intrusively counted object (AddRef / Release): the
// port's own objects and COM interfaces alike. put() releases the old value
// first.
#pragma once

#include <utility>

namespace ocx {

// The interface id that RefPtr::query asks for; defined beside the COM
// adapters, the only objects ever queried.
template <class Interface>
struct InterfaceIdOf;

template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  // Takes over one reference that the caller already holds.
  static RefPtr Adopt(T* p) {
    RefPtr r;
    r.p_ = p;
    return r;
  }
  // Adds a reference of its own.
  static RefPtr Share(T* p) {
    if (p) p->AddRef();
    return Adopt(p);
  }

  RefPtr(const RefPtr& o) : p_(o.p_) {
    if (p_) p_->AddRef();
  }
  RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  RefPtr& operator=(RefPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~RefPtr() { Reset(); }

  void Reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  T** put() {
    Reset();
    return &p_;
  }
  // For functions that hand out an interface as void** (CoCreateInstance).
  void** put_void() { return reinterpret_cast<void**>(put()); }
  // The same object's interface `Interface`, or null when it has none: the
  // id always matches the pointer it fills.
  template <class Interface>
  RefPtr<Interface> query() const {
    RefPtr<Interface> out;
    if (p_) p_->QueryInterface(InterfaceIdOf<Interface>::Get(), out.put_void());
    return out;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T* Detach() { return std::exchange(p_, nullptr); }

 private:
  T* p_ = nullptr;
};

}  // namespace ocx
