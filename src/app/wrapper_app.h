// The application object: starts OLE, runs the wizard, ends with it.
#pragma once

#include "platform/dialog.h"
#include "platform/platform.h"

namespace ocx {

class WrapperApp : public Application {
 public:
  explicit WrapperApp(Platform& platform) : platform_(platform) {}
  // Always false: the application ends when the wizard closes.
  bool InitInstance() override;

 private:
  Platform& platform_;
};

}  // namespace ocx
