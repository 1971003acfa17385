// The host system's main window (class "TolvanNewFrame").
#pragma once

#include <string>

namespace ocx {

class HostWindowPort {
 public:
  virtual ~HostWindowPort() = default;
  // True when a top-level window of that class exists.
  virtual bool Find(const std::string& windowClass) = 0;
  // Flashes the window found last once and sends it WM_CLOSE, waiting until
  // it has been handled.
  virtual void FlashAndClose() = 0;
};

}  // namespace ocx
