// Process services on Windows: OLE for the user-interface thread and the
// running executable's path.
#pragma once

#include "platform/system_port.h"

namespace ocx {

class Win32System : public SystemPort {
 public:
  bool InitializeOle() override;
  void UninitializeOle() override;
  std::string ExecutablePath() override;
  std::string AppDataDirectory() override;
  std::string DocumentsDirectory() override;
  bool ConvertToGbk(TextEncoding from, const std::string& bytes, std::string* gbk) override;
  bool ConvertFromGbk(TextEncoding to, const std::string& gbk, std::string* bytes) override;
  bool IsElevated() override;
};

}  // namespace ocx
