/*
 * Answers the program's questions about its process and user folders, and converts text between
 * GBK and the Unicode encodings. The class keeps no state, so apart from the OLE pair its calls
 * may come in any order. Paths leave through Narrow as GBK, and an empty string means the look-up
 * failed. Both conversions go through UTF-16 and return false when something was lost, yet still
 * leave the text they could convert in the output.
 */
#include "platform/win32/system_win.h"

#include <ole2.h>
#include <shlobj.h>
#include <windows.h>

#include <vector>

#include "platform/win32/text_win.h"

namespace ocx {

// S_FALSE, for a thread where OLE is already initialized, counts as success too. Each true needs
// its own UninitializeOle on the same thread; a false needs none.
bool Win32System::InitializeOle() {
  return SUCCEEDED(OleInitialize(nullptr));
}

void Win32System::UninitializeOle() {
  OleUninitialize();
}

std::string Win32System::ExecutablePath() {
  // Room for the longest path Windows can give, so a deep install folder
  // is never cut short (the memory file's path is built from it).
  std::vector<wchar_t> buffer(32768, L'\0');
  DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  // A path that does not fit is cut and reported with the full buffer size, so equality already
  // means truncation.
  if (length == 0 || length >= buffer.size()) return std::string();
  return Narrow(buffer.data(), static_cast<int>(length));
}

namespace {

std::string ShellFolder(int csidl) {
  wchar_t folder[MAX_PATH] = {};
  // SHGFP_TYPE_CURRENT asks for the folder's present place, following a redirection by the user.
  // The call expects room for MAX_PATH characters.
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder)) ||
      folder[0] == L'\0')
    return std::string();
  std::string path = Narrow(folder);
  if (path.back() != '\\') path += '\\';
  return path;
}

}  // namespace

std::string Win32System::AppDataDirectory() {
  return ShellFolder(CSIDL_APPDATA);
}

std::string Win32System::DocumentsDirectory() {
  return ShellFolder(CSIDL_PERSONAL);
}

// The output is cleared before the input is read, so `bytes` and `gbk` must be different strings.
bool Win32System::ConvertToGbk(TextEncoding from, const std::string& bytes, std::string* gbk) {
  gbk->clear();
  if (from == TextEncoding::Gbk) {
    *gbk = bytes;
    return true;
  }
  if (bytes.empty()) return true;
  std::wstring wide;
  bool intact = true;
  if (from == TextEncoding::Utf8) {
    int length = static_cast<int>(bytes.size());
    // The input is not empty here, so a count of 0 can only mean failure.
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (n == 0) {  // malformed: convert what can be, and say so
      intact = false;
      n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), length, nullptr, 0);
      wide.resize(static_cast<std::size_t>(n));
      MultiByteToWideChar(CP_UTF8, 0, bytes.data(), length, &wide[0], n);
    } else {
      wide.resize(static_cast<std::size_t>(n));
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), length, &wide[0], n);
    }
  } else {
    bool big = from == TextEncoding::Utf16Be;
    if (bytes.size() % 2 != 0) intact = false;  // a stray last byte is dropped
    wide.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < wide.size(); ++i) {
      unsigned char a = static_cast<unsigned char>(bytes[2 * i]);
      unsigned char b = static_cast<unsigned char>(bytes[2 * i + 1]);
      // For U+4E2D, big-endian bytes 4E 2D give (0x4E << 8) | 0x2D; little-endian 2D 4E give the
      // same unit.
      wide[i] = static_cast<wchar_t>(big ? (a << 8) | b : (b << 8) | a);
    }
  }
  // A single UTF-16 byte ends here: no whole unit, empty output, and false.
  if (wide.empty()) return intact;
  // Code page 936 holds nothing beyond the first plane: a surrogate pair is
  // one character it lacks, one '?', as is a surrogate standing alone.
  std::size_t kept = 0;
  // Compacts in place, as `kept` never passes `i`: 0041 D83D DE00 0042 becomes 0041 FFFD 0042. GBK
  // lacks U+FFFD, so the later conversion reports the loss.
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const wchar_t unit = wide[i];
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      if (unit <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF)
        ++i;
      wide[kept++] = 0xFFFD;
    } else {
      wide[kept++] = unit;
    }
  }
  wide.resize(kept);
  int length = static_cast<int>(wide.size());
  // No best fit: a character GBK lacks becomes '?', and is reported, rather
  // than turning silently into a look-alike.
  BOOL usedDefault = FALSE;
  int n = WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr, 0, "?",
                              &usedDefault);
  gbk->resize(static_cast<std::size_t>(n));
  usedDefault = FALSE;
  WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, wide.data(), length, &(*gbk)[0], n, "?",
                      &usedDefault);
  return intact && !usedDefault;
}

bool Win32System::ConvertFromGbk(TextEncoding to, const std::string& gbk, std::string* bytes) {
  bytes->clear();
  if (to == TextEncoding::Gbk) {
    *bytes = gbk;
    return true;
  }
  if (gbk.empty()) return true;
  const int length = static_cast<int>(gbk.size());
  bool intact = true;
  int n = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, gbk.data(), length, nullptr, 0);
  DWORD flags = MB_ERR_INVALID_CHARS;
  if (n == 0) {  // not GBK throughout: convert what can be, and say so
    intact = false;
    flags = 0;
    n = MultiByteToWideChar(936, 0, gbk.data(), length, nullptr, 0);
  }
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  // The flags must match those of the sizing call, or `n` might not fit this result.
  MultiByteToWideChar(936, flags, gbk.data(), length, &wide[0], n);
  if (to == TextEncoding::Utf8) {
    // For CP_UTF8 the last two arguments must be null, or the call fails.
    const int m = WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
    bytes->resize(static_cast<std::size_t>(m));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, &(*bytes)[0], m, nullptr, nullptr);
    return intact;
  }
  const bool big = to == TextEncoding::Utf16Be;
  bytes->reserve(wide.size() * 2);
  for (wchar_t c : wide) {
    // U+4E2D splits into 4E and 2D, written in that order for big-endian and reversed otherwise.
    // No byte order mark is added.
    const char high = static_cast<char>((c >> 8) & 0xFF);
    const char low = static_cast<char>(c & 0xFF);
    *bytes += big ? high : low;
    *bytes += big ? low : high;
  }
  return intact;
}

// A token that cannot be opened or queried counts as not elevated.
bool Win32System::IsElevated() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  TOKEN_ELEVATION elevation = {};
  DWORD size = 0;
  const bool known =
      GetTokenInformation(token, TokenElevation, &elevation, sizeof(elevation), &size) != 0;
  CloseHandle(token);
  return known && elevation.TokenIsElevated != 0;
}

}  // namespace ocx
