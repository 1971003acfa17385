// The toolbox bitmap value of a control's registration: "module,number",
// the module path possibly in double quotes.
#pragma once

#include <string>

namespace ocx {

struct ToolboxBitmapRef {
  std::string modulePath;
  int resourceId = 0;  // the low 16 bits of the number, as a resource number
};

// False when the value names no bitmap: no comma-separated second part, or
// a number that is not greater than 0.
bool ParseToolboxValue(const std::string& value, ToolboxBitmapRef* ref);

// Decimal text as the C library's atoi reads it (leading white space, a
// sign, digits up to the first other character, 0 without digits), but
// saturating instead of overflowing.
long ParseDecimal(const std::string& text);

}  // namespace ocx
