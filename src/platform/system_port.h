// Process-wide services: OLE start-up and the running executable's path.
#pragma once

#include <string>

namespace ocx {

class SystemPort {
 public:
  virtual ~SystemPort() = default;
  // OleInitialize for the calling (user-interface) thread; false on failure.
  virtual bool InitializeOle() = 0;
  virtual void UninitializeOle() = 0;
  // Full path of the running executable, GBK (GetModuleFileName, 260 bytes).
  virtual std::string ExecutablePath() = 0;
};

}  // namespace ocx
