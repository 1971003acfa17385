// The host system's main window, found by its class name.
#pragma once

#include <windows.h>

#include <string>

#include "platform/host_window_port.h"

namespace ocx {

class Win32HostWindow : public HostWindowPort {
 public:
  bool Find(const std::string& windowClass) override;
  bool FlashAndClose() override;

 private:
  HWND window_ = nullptr;
};

}  // namespace ocx
