// A package of the test control whose component description is as long as
// asked, and loading it in the real program until the window answers; shared
// by the Wine test and the benchmark of long texts.
#pragma once

#include <windows.h>

#include <string>

#include "driver/driver.h"
#include "fixtures/fixture_ids.h"
#include "resources/resource_ids.h"

namespace ocx::long_text {

inline std::string Gbk(const std::wstring& text) {
  int n = WideCharToMultiByte(936, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  if (n > 0)
    WideCharToMultiByte(936, 0, text.c_str(), static_cast<int>(text.size()), &out[0], n, nullptr,
                        nullptr);
  return out;
}

// Chinese lines of 80 bytes up to about `bytes`, no line end at the close.
inline std::string Description(std::size_t bytes) {
  const std::string line =
      Gbk(L"这是一段很长的组件说明，用来检查窗口在载入时是否仍然能够及时响应用户的操作。");
  std::string text;
  text.reserve(bytes + line.size() + 2);
  while (text.size() < bytes) {
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

inline std::string Package(const std::string& description) {
  return Gbk(L"@@ TolvanOCX组件包装支持库\r\n\r\n@@ LANG = 1\r\n\r\n@@ CLSID = ") +
         fixture::kGauge.clsid + "\r\n\r\n" +
         Gbk(L"@@ 组件名 = 长说明仪表\r\n\r\n@@ 组件说明信息:\r\n") + description + "\r\n\r\n";
}

inline bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
  CloseHandle(file);
  return ok;
}

// The wizard answers a message within `timeoutMs`.
inline bool Answers(HWND wizard, int timeoutMs) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(wizard, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(timeoutMs),
                             &result) != 0;
}

// A window's text, or empty when it does not answer within a second.
inline std::wstring TextIfAnswering(HWND window) {
  wchar_t buffer[256] = {};
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL,
                           1000, &got))
    return std::wstring();
  return std::wstring(buffer, got < 256 ? got : 255);
}

// Loads `path` through the load button of a wizard on step 1 and waits for
// step 2 with the window answering again; false when that took longer than
// `timeoutMs`.
inline bool LoadUntilAnswering(DWORD processId, HWND wizard, const std::wstring& path,
                               int timeoutMs) {
  drive::Click(wizard, IDC_LOAD);
  HWND files = drive::WaitForDialog(processId, L"请输入欲打开的组件包装支持库文件名：", timeoutMs);
  if (files == nullptr) return false;
  drive::AnswerFileDialog(files, path);
  if (!drive::WaitFor(
          [&] {
            return TextIfAnswering(wizard) == L"第二步：请提供包装支持库的中文名称和解释信息";
          },
          timeoutMs))
    return false;
  return Answers(wizard, timeoutMs);
}

}  // namespace ocx::long_text
