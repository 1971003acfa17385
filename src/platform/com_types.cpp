/*
 * Compares GUIDs and converts them to and from the braced text form. GuidFromString reads back
 * what GuidToString writes, and takes lower-case digits too.
 */
#include "platform/com_types.h"

#include <cstdio>
#include <cstring>

namespace ocx {

bool Guid::IsZero() const {
  return *this == Guid();
}

bool operator==(const Guid& a, const Guid& b) {
  return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 &&
         std::memcmp(a.data4, b.data4, sizeof a.data4) == 0;
}

std::string GuidToString(const Guid& g) {
  // The text is 38 characters and a NUL, so it fits without being cut.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.data1), g.data2, g.data3, g.data4[0], g.data4[1],
                g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
  return buffer;
}

static int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// *guid is written only after the whole text has passed, so a failure leaves it unchanged.
bool GuidFromString(const std::string& text, Guid* guid) {
  static const char kPattern[] = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
  // The equal length keeps kPattern[i] in range below, and its 32 'X' places fill all 16 bytes.
  if (text.size() != sizeof kPattern - 1) return false;
  std::uint8_t bytes[16];
  int nibble = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (kPattern[i] != 'X') {
      if (text[i] != kPattern[i]) return false;
      continue;
    }
    int v = HexValue(text[i]);
    if (v < 0) return false;
    // The high digit assigns and the low one is or-ed in, so the array needs no clearing: "8B"
    // gives 0x80, then 0x8B.
    if (nibble % 2 == 0)
      bytes[nibble / 2] = static_cast<std::uint8_t>(v << 4);
    else
      bytes[nibble / 2] |= static_cast<std::uint8_t>(v);
    ++nibble;
  }
  Guid g;
  // Built by shifts, the value does not depend on the machine's byte order: BE F6 E0 03 gives
  // 0xBEF6E003.
  g.data1 = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
            (std::uint32_t(bytes[2]) << 8) | bytes[3];
  g.data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
  g.data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
  std::memcpy(g.data4, bytes + 8, 8);
  *guid = g;
  return true;
}

const Guid kIidIFontDisp = {
    0xBEF6E003, 0xA874, 0x101A, {0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
const Guid kIidIPictureDisp = {
    0x7BF80981, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
const Guid kGuidOleColor = {
    0x66504301, 0xBE0F, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

}  // namespace ocx
