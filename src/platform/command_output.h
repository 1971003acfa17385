// Standard output and standard error of the command-line form. Texts are
// GBK with "\n" line ends; the adapter decides how they reach the screen or
// a file.
#pragma once

#include <string>

namespace ocx {

class CommandOutput {
 public:
  virtual ~CommandOutput() = default;
  virtual void Out(const std::string& text) = 0;
  virtual void Err(const std::string& text) = 0;
};

}  // namespace ocx
