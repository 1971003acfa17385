// Plain, portable forms of the Automation facts the wizard works with.
// Values equal those of OLE Automation so that adapters pass them through.
#pragma once

#include <cstdint>
#include <string>

namespace ocx {

using HResult = std::int32_t;
constexpr HResult kOk = 0;
constexpr HResult kFalse = 1;
constexpr HResult kFail = static_cast<HResult>(0x80004005u);
constexpr HResult kNotImpl = static_cast<HResult>(0x80004001u);
constexpr HResult kNoInterface = static_cast<HResult>(0x80004002u);
constexpr HResult kOutOfMemory = static_cast<HResult>(0x8007000Eu);
constexpr HResult kInvalidArg = static_cast<HResult>(0x80070057u);
// OLE_S_USEREG: a success code that asks the caller to read the registry.
constexpr HResult kOleSUseReg = static_cast<HResult>(0x00040000u);
constexpr HResult kClassENotLicensed = static_cast<HResult>(0x80040112u);
constexpr HResult kRegDbEKeyMissing = static_cast<HResult>(0x80040152u);
constexpr HResult kRegDbEInvalidValue = static_cast<HResult>(0x80040153u);
constexpr HResult kRegDbEClassNotReg = static_cast<HResult>(0x80040154u);
constexpr HResult kTypeELibNotRegistered = static_cast<HResult>(0x8002801Du);
constexpr HResult kTypeECantLoadLibrary = static_cast<HResult>(0x80029C4Au);
inline bool Failed(HResult hr) {
  return hr < 0;
}
inline bool Succeeded(HResult hr) {
  return hr >= 0;
}

struct Guid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::uint8_t data4[8] = {};

  bool IsZero() const;
  friend bool operator==(const Guid& a, const Guid& b);
  friend bool operator!=(const Guid& a, const Guid& b) { return !(a == b); }
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case digits.
std::string GuidToString(const Guid& guid);
// Accepts the braced registry form in any letter case; false otherwise.
bool GuidFromString(const std::string& text, Guid* guid);

// Automation type codes (VARTYPE) and modifier bits.
enum : std::uint16_t {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_DECIMAL = 14,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_VOID = 24,
  VT_HRESULT = 25,
  VT_PTR = 26,
  VT_SAFEARRAY = 27,
  VT_CARRAY = 28,
  VT_USERDEFINED = 29,
  VT_LPSTR = 30,
  VT_LPWSTR = 31,
  VT_VECTOR = 0x1000,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
  VT_RESERVED = 0x8000,
};

// A copied Automation value (parameter default values). Only what the
// wizard records: the type code and the value in the widest matching form.
struct Variant {
  std::uint16_t vt = VT_EMPTY;
  std::int64_t integer = 0;
  double real = 0.0;
  std::string text;  // GBK, for VT_BSTR

  void Clear() { *this = Variant(); }
  bool IsEmpty() const { return vt == VT_EMPTY; }
};

// Well-known interface identifiers.
extern const Guid kIidIFontDisp;
extern const Guid kIidIPictureDisp;
extern const Guid kGuidOleColor;

}  // namespace ocx
