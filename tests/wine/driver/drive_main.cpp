// ocxwrap_drive.exe: the driver's few commands for scripts, which cannot
// see Windows windows themselves.
//   wait IMAGE [SECONDS [ID]]  waits for a dialog of a process named IMAGE
//                          (and until its control ID is shown)
//   shot IMAGE FILE.bmp    saves a picture of that dialog
//   click IMAGE ID         clicks button ID of that dialog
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
    int timeoutMs = (argc > 3 ? _wtoi(argv[3]) : 60) * 1000;
    HWND dialog = DialogOf(image, timeoutMs);
    if (dialog == nullptr) return 1;
    if (argc > 4) {
      HWND control = GetDlgItem(dialog, _wtoi(argv[4]));
      for (int waited = 0; control == nullptr || !ocx::drive::IsShown(control); waited += 100) {
        if (waited >= timeoutMs) return 1;
        Sleep(100);
      }
    }
    return 0;
  }
  if (command == L"shot" && argc > 3) {
    HWND dialog = DialogOf(image, 0);
    return dialog != nullptr && ocx::drive::SaveWindowImage(dialog, argv[3]) ? 0 : 1;
  }
  if (command == L"click" && argc > 3) {
    HWND dialog = DialogOf(image, 0);
    if (dialog == nullptr) return 1;
    ocx::drive::Click(dialog, _wtoi(argv[3]));
    return 0;
  }
  if (command == L"close") {
    HWND dialog = DialogOf(image, 0);
    if (dialog == nullptr) return 1;
    ocx::drive::Close(dialog);
    return 0;
  }
  return 2;
}
