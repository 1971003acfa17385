#include <windows.h>
#include <ocidl.h>
#include <oleidl.h>

#include "platform/win32/control_factory_win.h"
#include "platform/win32/text_win.h"
#include "platform/win32/type_info_win.h"

namespace ocx {

namespace {

class Win32Control final : public ControlObject {
 public:
  explicit Win32Control(IOleObject* adopted) : object_(RefPtr<IOleObject>::Adopt(adopted)) {}
  void AddRef() override { ++refs_; }
  void Release() override {
    if (--refs_ == 0) delete this;
  }

  HResult GetShortUserType(std::string* text, bool* hasText) override {
    text->clear();
    *hasText = false;
    LPOLESTR raw = nullptr;
    HRESULT hr = object_->GetUserType(USERCLASSTYPE_SHORT, &raw);
    if (SUCCEEDED(hr) && raw) {
      *text = Narrow(raw);
      *hasText = true;
    }
    CoTaskMemFree(raw);
    return hr;
  }

  HResult ProvideClassInfo(TypeInfoPtr* classInfo) override {
    RefPtr<IProvideClassInfo> provider;
    HRESULT hr = object_->QueryInterface(IID_IProvideClassInfo, provider.put_void());
    if (FAILED(hr)) return hr;
    if (!provider) return E_NOINTERFACE;
    RefPtr<ITypeInfo> info;
    hr = provider->GetClassInfoW(info.put());
    if (FAILED(hr)) return hr;
    *classInfo = WrapTypeInfo(info.Detach());
    return hr;
  }

 private:
  ~Win32Control() = default;
  RefPtr<IOleObject> object_;
  long refs_ = 0;
};

}  // namespace

HResult Win32Controls::ClsidFromString(const std::string& text, Guid* clsid) {
  std::wstring wide = Widen(text);
  CLSID raw;
  HRESULT hr = CLSIDFromString(wide.c_str(), &raw);
  if (SUCCEEDED(hr)) *clsid = FromWinGuid(raw);
  return hr;
}

HResult Win32Controls::CreateControl(const Guid& clsid, RefPtr<ControlObject>* control) {
  const CLSID raw = ToWinGuid(clsid);
  RefPtr<IOleObject> object;
  // Context 7: in-process server, in-process handler or local server.
  HRESULT hr = CoCreateInstance(raw, nullptr,
                                CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                IID_IOleObject, object.put_void());
  if (FAILED(hr)) return hr;
  if (!object) return E_NOINTERFACE;
  *control = RefPtr<ControlObject>::Share(new Win32Control(object.Detach()));
  return hr;
}

}  // namespace ocx
