// Any bytes as a control's toolbox bitmap value, and as the decimal text in it.
#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "catalogue/toolbox_value.h"

namespace {

// Plain ASCII text, where the C library's reading is the reference.
bool PlainAscii(const std::string& text) {
  for (char c : text)
    if (c == '\0' || static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string value(reinterpret_cast<const char*>(data), size);
  ocx::ToolboxBitmapRef ref;
  ref.resourceId = -7;
  if (ocx::ParseToolboxValue(value, &ref)) {
    if (ref.resourceId < 0 || ref.resourceId > 0xFFFF) __builtin_trap();
    // The path is part of the value, its quotes taken off.
    if (ref.modulePath.size() > value.size()) __builtin_trap();
  } else if (ref.resourceId != -7 || !ref.modulePath.empty()) {
    __builtin_trap();  // a refused value leaves the reference alone
  }

  const long parsed = ocx::ParseDecimal(value);
  if (PlainAscii(value)) {
    long expected = std::strtol(value.c_str(), nullptr, 10);
    if (expected == LONG_MIN) expected = -LONG_MAX;  // saturates symmetrically
    // strtol also takes "0x"-less bases' leading white space the same way;
    // the only other difference would be a fault.
    if (parsed != expected) __builtin_trap();
  }
  return 0;
}
