// LoadControl on real COM: the largest classes of Wine's HTML type library,
// served by the stand-in, against a bare walk of the same type information
// through oleaut32 in the same run: creating the object, its short name,
// its class information and library documentation, and for the default and
// the event interface every function and variable description with all
// its names and its documentation string.
#include <windows.h>
#include <ocidl.h>
#include <oleauto.h>
#include <oleidl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/win32/control_factory_win.h"
#include "platform/win32/file_win.h"
#include "platform/win32/text_win.h"
#include "typemodel/load_control.h"
#include "wine/tlb_standin.h"

// Every allocation of this program is counted, so that the table can say
// how many one load makes.
namespace {
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace ocx {
namespace {

// Rounds alternate between the two sides; each side's best round counts,
// as in the native benchmarks: on a shared machine the others only add.
constexpr int kRounds = 15;
constexpr int kLargest = 5;

void ReleaseNames(BSTR* names, UINT count) {
  for (UINT i = 0; i < count; ++i) SysFreeString(names[i]);
}

// Every description, name and documentation string of one interface.
int WalkInterface(ITypeInfo* info) {
  TYPEATTR* attr = nullptr;
  if (FAILED(info->GetTypeAttr(&attr))) return 0;
  int touched = 0;
  BSTR names[64];
  for (UINT f = 0; f < attr->cFuncs; ++f) {
    FUNCDESC* desc = nullptr;
    if (FAILED(info->GetFuncDesc(f, &desc))) continue;
    UINT count = 0;
    if (SUCCEEDED(info->GetNames(desc->memid, names, 64, &count))) ReleaseNames(names, count);
    BSTR doc = nullptr;
    if (SUCCEEDED(info->GetDocumentation(desc->memid, nullptr, &doc, nullptr, nullptr)))
      SysFreeString(doc);
    info->ReleaseFuncDesc(desc);
    ++touched;
  }
  for (UINT v = 0; v < attr->cVars; ++v) {
    VARDESC* desc = nullptr;
    if (FAILED(info->GetVarDesc(v, &desc))) continue;
    UINT count = 0;
    if (SUCCEEDED(info->GetNames(desc->memid, names, 64, &count))) ReleaseNames(names, count);
    BSTR doc = nullptr;
    if (SUCCEEDED(info->GetDocumentation(desc->memid, nullptr, &doc, nullptr, nullptr)))
      SysFreeString(doc);
    info->ReleaseVarDesc(desc);
    ++touched;
  }
  info->ReleaseTypeAttr(attr);
  return touched;
}

int BareWalk(const CLSID& clsid) {
  IOleObject* object = nullptr;
  if (FAILED(
          CoCreateInstance(clsid, nullptr, 7, IID_IOleObject, reinterpret_cast<void**>(&object))))
    return 0;
  LPOLESTR userType = nullptr;
  if (SUCCEEDED(object->GetUserType(USERCLASSTYPE_SHORT, &userType))) CoTaskMemFree(userType);
  int touched = 0;
  IProvideClassInfo* provider = nullptr;
  ITypeInfo* cls = nullptr;
  if (SUCCEEDED(
          object->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&provider)))) {
    provider->GetClassInfo(&cls);
    provider->Release();
  }
  if (cls) {
    ITypeLib* lib = nullptr;
    UINT index = 0;
    if (SUCCEEDED(cls->GetContainingTypeLib(&lib, &index))) {
      BSTR name = nullptr, doc = nullptr, help = nullptr;
      if (SUCCEEDED(lib->GetDocumentation(-1, &name, &doc, nullptr, &help))) {
        SysFreeString(name);
        SysFreeString(doc);
        SysFreeString(help);
      }
      lib->Release();
    }
    TYPEATTR* attr = nullptr;
    if (SUCCEEDED(cls->GetTypeAttr(&attr))) {
      for (UINT i = 0; i < attr->cImplTypes; ++i) {
        INT flags = 0;
        if (FAILED(cls->GetImplTypeFlags(i, &flags))) continue;
        if (!(flags & IMPLTYPEFLAG_FDEFAULT) || (flags & IMPLTYPEFLAG_FRESTRICTED)) continue;
        HREFTYPE ref = 0;
        ITypeInfo* iface = nullptr;
        if (SUCCEEDED(cls->GetRefTypeOfImplType(i, &ref)) &&
            SUCCEEDED(cls->GetRefTypeInfo(ref, &iface))) {
          touched += WalkInterface(iface);
          iface->Release();
        }
      }
      cls->ReleaseTypeAttr(attr);
    }
    cls->Release();
  }
  object->Release();
  return touched;
}

template <class Work>
double Time(Work&& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace
}  // namespace ocx

int main() {
  using namespace ocx;
  if (FAILED(OleInitialize(nullptr))) return 1;
  {
    fixture::ScopedStandIn standIn(fixture::SystemFile(L"mshtml.tlb"));
    if (FAILED(standIn.result())) {
      std::printf("the stand-in did not register for mshtml.tlb\n");
      return 1;
    }
    // The stand-in loads the library for every object it makes; held here,
    // oleaut32 keeps it parsed, so that both sides measure the walk and not
    // the parsing of the file (which took some 130 ms a creation).
    ITypeLib* held = nullptr;
    LoadTypeLibEx(fixture::SystemFile(L"mshtml.tlb").c_str(), REGKIND_NONE, &held);
    struct Candidate {
      std::string clsid;
      std::string name;
      CLSID id;
      int members;
    };
    std::vector<Candidate> all;
    for (const fixture::StandInClass& entry : standIn.classes()) {
      Candidate c{Narrow(entry.clsid), Narrow(entry.name), {}, 0};
      CLSIDFromString(entry.clsid.c_str(), &c.id);
      c.members = BareWalk(c.id);  // members of both interfaces
      all.push_back(c);
    }
    std::sort(all.begin(), all.end(),
              [](const Candidate& a, const Candidate& b) { return a.members > b.members; });
    if (all.size() > kLargest) all.resize(kLargest);

    Win32Controls controls;
    Win32Files files;
    std::printf(
        "class                       members  rows  allocations  load/bare-walk (target <= 1.3)\n");
    double worst = 0;
    for (const Candidate& c : all) {
      std::vector<double> ours, bare;
      int rows = 0;
      long allocated = 0;
      for (int round = 0; round < kRounds; ++round) {
        bare.push_back(Time([&] { BareWalk(c.id); }));
        ours.push_back(Time([&] {
          const long before = allocations;
          LoadedControl loaded = LoadControl(ControlPorts{controls, files}, c.clsid, nullptr);
          rows = 0;
          for (const TranslationKind& kind : loaded.document.table) rows += kind.RowCount();
          allocated = allocations - before;
        }));
      }
      const double ratio =
          *std::min_element(ours.begin(), ours.end()) / *std::min_element(bare.begin(), bare.end());
      worst = std::max(worst, ratio);
      std::printf("%-26s %5d %6d %8ld     %.2f %s\n", c.name.c_str(), c.members, rows, allocated,
                  ratio, ratio <= 1.3 ? "ok" : "SLOW");
    }
    std::printf(
        "largest classes of mshtml.tlb: LoadControl / bare oleaut32 walk at most %.2f "
        "(target <= 1.3) %s\n",
        worst, worst <= 1.3 ? "ok" : "SLOW");
    if (held) held->Release();
  }
  OleUninitialize();
  return 0;
}
