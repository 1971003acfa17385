// The console twin's standard handles and arguments.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/command_output.h"

namespace ocx {

// Writes to the process's standard output and error. On a console the GBK
// text is shown through WriteConsoleW, so Chinese reads right whatever the
// console's code page; into a file or a pipe go the GBK bytes themselves,
// with "\r\n" line ends as Windows text files have.
class Win32ConsoleOutput : public CommandOutput {
 public:
  Win32ConsoleOutput();
  void Out(const std::string& text) override { Write(out_, text); }
  void Err(const std::string& text) override { Write(err_, text); }

 private:
  static void Write(HANDLE handle, const std::string& text);
  HANDLE out_;
  HANDLE err_;
};

// The arguments after the program name as GBK. An argument with characters
// GBK lacks stops the conversion: false, and `shown` is that argument with
// those characters replaced.
bool ArgumentsToGbk(int argc, wchar_t** argv, std::vector<std::string>* arguments,
                    std::string* shown);

}  // namespace ocx
