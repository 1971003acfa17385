// Creating a registered control through COM, only to read its names and its
// class's type information: it is never activated, shown or given a site.
// Where a control cannot be created or does not answer, the same facts are
// read from the registry and the class's registered type library.
#pragma once

#include <oleidl.h>

#include "platform/type_info_port.h"

namespace ocx {

// The control object around an IOleObject this takes over.
RefPtr<ControlObject> WrapControl(IOleObject* adopted);

// A class id from its text (braced GUID or ProgID), as COM reads it.
HResult ClsidFromText(const std::string& text, Guid* clsid);

class Win32Controls : public ControlFactoryPort {
 public:
  HResult ClsidFromString(const std::string& text, Guid* clsid) override;
  HResult CreateControl(const Guid& clsid, RefPtr<ControlObject>* control) override;
  HResult RegisteredClassInfo(const Guid& clsid, TypeInfoPtr* classInfo) override;
  HResult RegisteredUserType(const Guid& clsid, std::string* text) override;
  bool RegisteredAsControl(const Guid& clsid) override;
  // In server_file_win.cpp.
  HResult ReadServerFile(const std::string& path, std::vector<ServerFileClass>* classes) override;
  std::unique_ptr<ControlFactoryPort> OpenServerFile(const std::string& path) override;
};

}  // namespace ocx
