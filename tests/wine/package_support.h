// A scratch folder in the prefix and the host's registry entry, for the Wine
// tests of package files, the memory and installing; the test vectors and a
// small gauge control in the headless type builder.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fakes/headless_platform.h"
#include "fakes/type_builder.h"
#include "platform/win32/text_win.h"
#include "typemodel/translation_table.h"

namespace ocx::wine_support {

// A fresh folder under the temporary directory, removed with its files.
class ScratchFolder {
 public:
  explicit ScratchFolder(const wchar_t* name) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    Clear();
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~ScratchFolder() {
    Clear();
    RemoveDirectoryW(path_.c_str());
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::wstring& Wide() const { return path_; }
  std::string Gbk() const { return Narrow(path_); }
  // Names of the files in it, in the order the file system lists them.
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((path_ + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
  }

 private:
  void Clear() const {
    for (const std::wstring& name : Names()) DeleteFileW((path_ + name).c_str());
  }
  std::wstring path_;
};

inline bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
  CloseHandle(file);
  return ok;
}

inline std::string ReadFileBytes(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

// The host's registry entry naming `directory`, removed afterwards.
class ScopedHostEntry {
 public:
  explicit ScopedHostEntry(const std::wstring& directory) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) == ERROR_SUCCESS) {
      RegSetValueExW(key, L"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(directory.c_str()),
                     static_cast<DWORD>((directory.size() + 1) * sizeof(wchar_t)));
      RegCloseKey(key);
    }
  }
  ~ScopedHostEntry() { RegDeleteKeyW(HKEY_CURRENT_USER, kKey); }
  ScopedHostEntry(const ScopedHostEntry&) = delete;
  ScopedHostEntry& operator=(const ScopedHostEntry&) = delete;

 private:
  static constexpr const wchar_t* kKey = L"Software\\Harlun\\Tolvan\\Install";
};

inline std::string TestDataPath(const std::string& name) {
  std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/')) + "/../data/" + name;
}

inline std::string ReadTestData(const std::string& name) {
  std::ifstream in(TestDataPath(name), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

constexpr const char* kGaugeClsid = "{A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D}";
constexpr const char* kGaugeMethodIid = "{A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5E}";
constexpr const char* kGaugeEventIid = "{A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5F}";

inline Guid ParseGuid(const std::string& text) {
  Guid guid;
  EXPECT_TRUE(GuidFromString(text, &guid)) << text;
  return guid;
}

// The gauge's rows as the example file "dgauge.opk" gives them, per kind:
// key, name, description, state.
struct GaugeRow {
  MemberKind kind;
  const char* key;
  const char* name;
  const char* description;
  ItemState state;
};
constexpr const char* kGaugeName = "仪表盘";
constexpr const char* kGaugeDescription = "显示一个数值的仪表盘。\r\n第二行说明。";
inline const GaugeRow kGaugeRows[] = {
    {MemberKind::Constant, "GaugeStyle.gsRound", "圆形", "圆形外观。", kOn},
    {MemberKind::Property, "_DGauge.Style", "外观", "仪表盘的外观风格。", kOn},
    {MemberKind::Event, "_DGaugeEvents.Changed", "数值被改变", "当数值改变时触发。", kOn},
    {MemberKind::Event, "_DGaugeEvents.Changed.NewValue", "新数值", "", kOn},
    {MemberKind::Method, "_DGauge.Reset", "复位", "将数值恢复为零。", kOff},
};

// The gauge control itself, registered with the headless controls: the
// enumeration GaugeStyle used by the property Style, the event Changed with
// its parameter NewValue and the method Reset.
struct GaugeControl {
  TypeBuilder types{"GaugeLib", "Gauge control library"};
  explicit GaugeControl(HeadlessPlatform& p) {
    TypeNode& style = types.Enum("GaugeStyle").Constant("gsRound");
    TypeNode& gauge = types.Dispatch("_DGauge", ParseGuid(kGaugeMethodIid));
    gauge.Variable("Style", 1, style.Ref());
    gauge.Method("Reset", 2);
    TypeNode& events = types.Dispatch("_DGaugeEvents", ParseGuid(kGaugeEventIid));
    events.Method("Changed", 1).Param("NewValue", VtType(VT_I4));
    TypeNode& cls = types.CoClass("Gauge", ParseGuid(kGaugeClsid))
                        .Implements(gauge, kImplTypeDefault)
                        .Implements(events, kImplTypeDefault | kImplTypeSource);
    types.RegisterControl(p.controls, kGaugeClsid, "Gauge Control", cls);
  }
};

}  // namespace ocx::wine_support
