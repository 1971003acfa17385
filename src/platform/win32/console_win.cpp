/*
 * Sends GBK text to the process's standard handles and turns the program's wide arguments into
 * GBK. Each write asks the handle whether it is a console: there the text goes out as UTF-16,
 * elsewhere as bytes. A failed write ends that text without a report to the caller.
 */
#include "platform/win32/console_win.h"

#include "platform/win32/text_win.h"

namespace ocx {

namespace {

void WriteBytes(HANDLE handle, const char* data, std::size_t size) {
  while (size > 0) {
    DWORD written = 0;
    // WriteFile may take only part of the bytes. A success that wrote nothing also stops the loop,
    // which would otherwise never end.
    if (!WriteFile(handle, data, static_cast<DWORD>(size), &written, nullptr) || written == 0)
      return;
    data += written;
    size -= written;
  }
}

}  // namespace

Win32ConsoleOutput::Win32ConsoleOutput()
    : out_(GetStdHandle(STD_OUTPUT_HANDLE)), err_(GetStdHandle(STD_ERROR_HANDLE)) {}

void Win32ConsoleOutput::Write(HANDLE handle, const std::string& text) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || text.empty()) return;
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    std::wstring wide = Widen(text);
    const wchar_t* at = wide.data();
    DWORD left = static_cast<DWORD>(wide.size());
    while (left > 0) {
      DWORD written = 0;
      if (!WriteConsoleW(handle, at, left, &written, nullptr) || written == 0) return;
      at += written;
      left -= written;
    }
    return;
  }
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    // GBK trail bytes start at 0x40, so a 0x0A byte is never half of a character.
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  WriteBytes(handle, bytes.data(), bytes.size());
}

bool ArgumentsToGbk(int argc, wchar_t** argv, std::vector<std::string>* arguments,
                    std::string* shown) {
  arguments->clear();
  for (int index = 1; index < argc; ++index) {
    const wchar_t* wide = argv[index];
    int length = static_cast<int>(wcslen(wide));
    std::string narrow;
    BOOL lost = FALSE;
    if (length > 0) {
      // No best-fit mapping: a character GBK lacks must not turn into a
      // look-alike that names another file.
      int n =
          WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, nullptr, &lost);
      narrow.assign(static_cast<std::size_t>(n), '\0');
      WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, wide, length, &narrow[0], n, nullptr, &lost);
    }
    // An empty argument is passed on as an empty string; an empty result from a nonempty one means
    // the conversion failed.
    if (lost || (length > 0 && narrow.empty())) {
      *shown = narrow;
      return false;
    }
    arguments->push_back(narrow);
  }
  return true;
}

}  // namespace ocx
