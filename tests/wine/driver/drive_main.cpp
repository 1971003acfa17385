// ocxwrap_drive.exe: the driver's few commands for scripts, which cannot
// see Windows windows themselves.
//   wait IMAGE [SECONDS]   waits for a dialog of a process named IMAGE
//   shot IMAGE FILE.bmp    saves a picture of that dialog
//   close IMAGE            asks that dialog to close, as its close box does
// Exit code 0 on success, 1 when no such window appeared, 2 on bad usage.
#include <windows.h>

#include <string>

#include "driver.h"

namespace {

HWND DialogOf(const std::wstring& image, int timeoutMs) {
  for (int waited = 0;; waited += 100) {
    for (DWORD id : ocx::drive::ProcessesNamed(image)) {
      if (HWND dialog = ocx::drive::FindDialog(id)) return dialog;
    }
    if (waited >= timeoutMs) return nullptr;
    Sleep(100);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  std::wstring command = argv[1];
  std::wstring image = argv[2];
  if (command == L"wait") {
    int seconds = argc > 3 ? _wtoi(argv[3]) : 60;
    return DialogOf(image, seconds * 1000) != nullptr ? 0 : 1;
  }
  if (command == L"shot" && argc > 3) {
    HWND dialog = DialogOf(image, 0);
    return dialog != nullptr && ocx::drive::SaveWindowImage(dialog, argv[3]) ? 0 : 1;
  }
  if (command == L"close") {
    HWND dialog = DialogOf(image, 0);
    if (dialog == nullptr) return 1;
    ocx::drive::Close(dialog);
    return 0;
  }
  return 2;
}
