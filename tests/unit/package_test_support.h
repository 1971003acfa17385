// Shared pieces of the package, memory and install tests: the test vectors
// on disk, a small gauge control in the headless type builder, and table rows
// written by hand.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/wizard_dialog.h"
#include "package/package_format.h"
#include "fakes/headless_platform.h"
#include "fakes/type_builder.h"
#include "resources/resource_ids.h"

namespace ocx::testing_support {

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

// What iconv makes of GBK bytes in another encoding, as an editor would save them.
inline std::string FromGbk(const char* to, const std::string& gbk) {
  iconv_t cd = iconv_open(to, "GBK");
  std::string in = gbk, out(gbk.size() * 4 + 16, '\0');
  char* inPtr = &in[0];
  char* outPtr = &out[0];
  std::size_t inLeft = in.size(), outLeft = out.size();
  iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

inline void AddRow(TranslationTable& table, MemberKind kind, const std::string& key,
                   const std::string& name = "", const std::string& description = "",
                   ItemState state = kOn) {
  table[kind].Append(TableRow{key, name, description, nullptr, state});
}

constexpr const char* kGaugeClsid = "{A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D}";
constexpr const char* kGaugeMethodIid = "{A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5E}";
constexpr const char* kGaugeEventIid = "{A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5F}";

inline Guid ParseGuid(const std::string& text) {
  Guid guid;
  EXPECT_TRUE(GuidFromString(text, &guid)) << text;
  return guid;
}

// The keys of the gauge control, with the translations of the example file.
inline void FillGaugeRecords(ComponentInfo* component, TranslationTable* table) {
  component->clsid = kGaugeClsid;
  component->name = "仪表盘";
  component->description = "显示一个数值的仪表盘。\r\n第二行说明。";
  component->eventModel.iid = ParseGuid(kGaugeEventIid);
  component->methodModel.iid = ParseGuid(kGaugeMethodIid);
  AddRow(*table, MemberKind::Constant, "GaugeStyle.gsRound", "圆形", "圆形外观。");
  AddRow(*table, MemberKind::Property, "_DGauge.Style", "外观", "仪表盘的外观风格。");
  AddRow(*table, MemberKind::Event, "_DGaugeEvents.Changed", "数值被改变", "当数值改变时触发。");
  AddRow(*table, MemberKind::Event, "_DGaugeEvents.Changed.NewValue", "新数值", "");
  AddRow(*table, MemberKind::Method, "_DGauge.Reset", "复位", "将数值恢复为零。", kOff);
}

// The gauge control itself, registered with the headless controls: the
// enumeration GaugeStyle used by the property Style, the event Changed with
// its parameter NewValue, the method Reset and, when asked for, a method
// whose type the host cannot use.
struct GaugeControl {
  TypeBuilder types{"GaugeLib", "Gauge control library"};
  explicit GaugeControl(HeadlessPlatform& p, bool withUnsupported = false,
                        const char* clsid = kGaugeClsid) {
    TypeNode& style = types.Enum("GaugeStyle").Constant("gsRound");
    TypeNode& gauge = types.Dispatch("_DGauge", ParseGuid(kGaugeMethodIid));
    gauge.Variable("Style", 1, style.Ref());
    gauge.Method("Reset", 2);
    if (withUnsupported) gauge.Method("Blob", 3).Param("data", VtType(VT_UNKNOWN));
    TypeNode& events = types.Dispatch("_DGaugeEvents", ParseGuid(kGaugeEventIid));
    events.Method("Changed", 1).Param("NewValue", VtType(VT_I4));
    TypeNode& cls = types.CoClass("Gauge", ParseGuid(clsid))
                        .Implements(gauge, kImplTypeDefault)
                        .Implements(events, kImplTypeDefault | kImplTypeSource);
    types.RegisterControl(p.controls, clsid, "Gauge Control", cls);
  }
};

// Row index of a key in one kind, or -1.
inline int RowOf(const TranslationTable& table, MemberKind kind, const std::string& key) {
  return table[kind].FindRow(key);
}

constexpr const char* kHostKey = "Software\\Harlun\\Tolvan\\Install";

}  // namespace ocx::testing_support
