// Command output kept in memory, for the native tests.
#pragma once

#include <string>

#include "platform/command_output.h"

namespace ocx {

class HeadlessOutput : public CommandOutput {
 public:
  std::string out;
  std::string err;
  void Out(const std::string& text) override { out += text; }
  void Err(const std::string& text) override { err += text; }
};

}  // namespace ocx
