// The host system's main window (class "TolvanNewFrame").
#pragma once

#include <string>

namespace ocx {

class HostWindowPort {
 public:
  virtual ~HostWindowPort() = default;
  // True when a top-level window of that class exists.
  virtual bool Find(const std::string& windowClass) = 0;
  // Flashes the window found last once, asks it to close and waits a few
  // seconds at most for it to go away (a hung host is not waited for).
  // True when the window is gone.
  virtual bool FlashAndClose() = 0;
};

}  // namespace ocx
