// Process-wide services: OLE start-up, the running executable's path, the
// user's application-data folder and text conversion to and from GBK.
#pragma once

#include <string>

#include "base/text_encoding.h"

namespace ocx {

class SystemPort {
 public:
  virtual ~SystemPort() = default;
  // OleInitialize for the calling (user-interface) thread; false on failure.
  virtual bool InitializeOle() = 0;
  virtual void UninitializeOle() = 0;
  // Full path of the running executable, GBK (GetModuleFileName, 260 bytes).
  virtual std::string ExecutablePath() = 0;
  // The user's roaming application-data folder, GBK, ending in a backslash;
  // empty when there is none.
  virtual std::string AppDataDirectory() = 0;
  // The user's Documents folder, GBK, ending in a backslash; empty when
  // there is none.
  virtual std::string DocumentsDirectory() = 0;
  // Converts text in `from` (without its byte-order mark) to GBK. Characters
  // GBK lacks become '?'. True only when the conversion lost nothing (and
  // the input was well formed).
  virtual bool ConvertToGbk(TextEncoding from, const std::string& bytes, std::string* gbk) = 0;
  // Converts GBK text to `to` (without a byte-order mark). True only when
  // every byte was read as a GBK character.
  virtual bool ConvertFromGbk(TextEncoding to, const std::string& gbk, std::string* bytes) = 0;
  // True when the process runs with administrator rights in force (an
  // elevated token), so that it can write the machine's class registrations.
  virtual bool IsElevated() = 0;
};

}  // namespace ocx
