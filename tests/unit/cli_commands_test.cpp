// The commands on the headless ports: what they print, what they write and
// their exit codes, against the functions the window itself uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/commands.h"
#include "naming/glossary.h"
#include "package/package_file.h"
#include "fakes/headless_output.h"
#include "path/path_parts.h"
#include "unit/catalogue_test_support.h"
#include "unit/package_test_support.h"

namespace ocx::cli {
namespace {

using namespace testing_support;
using Args = std::vector<std::string>;

const std::string kServer = "C:\\ocx\\gauge.ocx";
const std::string kMemory = "C:\\Program Files\\ocxwrap\\vextrin.log";
const std::string kOut = "C:\\work\\gauge.opk";
const char kLicensedClsid[] = "{0D1A1000-0000-4000-8000-0000000000AB}";
const std::string kGlossary = "C:\\Program Files\\ocxwrap\\glossary.txt";
const char kDialClsid[] = "{0D1A1000-0000-4000-8000-000000000001}";
const char kHostDir[] = "C:\\Tolvan\\lib\\";

// An older gauge, under the same class id: it had the property Legacy and
// the method Blink, and no Reset yet.
struct OldGauge {
  TypeBuilder types{"GaugeLib", "Gauge control library"};
  explicit OldGauge(HeadlessPlatform& p) {
    TypeNode& style = types.Enum("GaugeStyle").Constant("gsRound");
    TypeNode& gauge = types.Dispatch("_DGauge", ParseGuid(kGaugeMethodIid));
    gauge.Variable("Style", 1, style.Ref());
    gauge.Variable("Legacy", 4, VtType(VT_I4));
    gauge.Method("Blink", 5);
    TypeNode& events = types.Dispatch("_DGaugeEvents", ParseGuid(kGaugeEventIid));
    events.Method("Changed", 1).Param("NewValue", VtType(VT_I4));
    TypeNode& cls = types.CoClass("Gauge", ParseGuid(kGaugeClsid))
                        .Implements(gauge, kImplTypeDefault)
                        .Implements(events, kImplTypeDefault | kImplTypeSource);
    types.RegisterControl(p.controls, kGaugeClsid, "Gauge Control", cls);
  }
};

// Another control that shares the property name Style.
struct DialControl {
  TypeBuilder types{"DialLib", "Dial control library"};
  explicit DialControl(HeadlessPlatform& p) {
    TypeNode& dial = types.Dispatch("_DDial");
    dial.Variable("Style", 1, VtType(VT_I4));
    dial.Method("Spin", 2);
    TypeNode& cls = types.CoClass("Dial", ParseGuid(kDialClsid)).Implements(dial, kImplTypeDefault);
    types.RegisterControl(p.controls, kDialClsid, "Dial Control", cls);
  }
};

class CliCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::AddControl(p.registry, kGaugeClsid, "Gauge Control", kServer);
    p.files.Put(kServer, "MZ");
  }
  int Run(const Args& arguments) {
    output = HeadlessOutput();
    int code = RunCommandLine(arguments, p.platform, output);
    EXPECT_EQ(p.registry.OpenKeyCount(), 0);
    EXPECT_EQ(p.modules.OpenModules(), 0);
    EXPECT_EQ(p.system.oleInitialized, 0);
    return code;
  }
  // What the window's Save writes for the control with the memory file as it is now.
  std::string SavedByTheWindowsFunctions(const std::string& clsid) {
    HeadlessFiles scratch;
    if (p.files.Has(kMemory)) scratch.Put(kMemory, p.files.Get(kMemory));
    TranslationMemory memory(scratch, p.system);
    memory.Open(kMemory);
    Glossary glossary(p.files, p.system);
    glossary.Open(kGlossary);
    LoadedControl loaded =
        LoadControl(ControlPorts{p.controls, p.files}, clsid, &memory, &glossary);
    EXPECT_TRUE(loaded.outcome.ok());
    EXPECT_TRUE(SavePackageFile(scratch, "C:\\saved.opk", loaded.document, &memory).ok());
    return scratch.Get("C:\\saved.opk");
  }
  // A package written for the old gauge, with every item named.
  std::string OldPackage() {
    HeadlessPlatform old;
    OldGauge gauge(old);
    LoadedControl loaded = LoadControl(ControlPorts{old.controls, old.files}, kGaugeClsid, nullptr);
    EXPECT_TRUE(loaded.outcome.ok());
    for (const TranslationKind& kind : loaded.document.table)
      for (const TableRow& row : kind) const_cast<TableRow&>(row).name = "旧" + ShortName(row.key);
    return WritePackageText(loaded.document.component, loaded.document.table);
  }

  HeadlessPlatform p;
  HeadlessOutput output;
};

TEST_F(CliCommands, ListPrintsClassIdNameAndServerSeparatedByTabs) {
  testing::AddControl(p.registry, kDialClsid, "Dial Control", "\"C:\\Program Files\\dial.ocx\"");
  p.registry.SetDefault(RegistryRoot::ClassesRoot, "CLSID\\{0D1A1000-0000-4000-8000-000000000009}",
                        "Not a control");
  EXPECT_EQ(Run({"list"}), kExitDone);
  // In registry order, which on Windows is the order of the key names.
  EXPECT_EQ(output.out, std::string(kGaugeClsid) + "\tGauge Control\t" + kServer + "\t本机\n" +
                            kDialClsid + "\tDial Control\tC:\\Program Files\\dial.ocx\t本机\n");
  EXPECT_EQ(output.err, "");
}

// A class registered for the current user alone lives under
// HKCU\Software\Classes; HKEY_CLASSES_ROOT shows it, as Windows merges the two.
TEST_F(CliCommands, APerUserControlIsListedWithItsScopeAndWraps) {
  DialControl dial(p);
  ASSERT_TRUE(p.registry.RedirectClassesToUser());
  testing::AddControl(p.registry, kDialClsid, "Dial Control", "C:\\Users\\me\\dial.ocx");
  p.registry.RestoreClassesRoot();
  EXPECT_FALSE(p.registry.HasMachineClassKey(std::string("CLSID\\") + kDialClsid));

  EXPECT_EQ(Run({"list"}), kExitDone);
  // The merged view in the order of the names, as Windows lists it.
  EXPECT_EQ(output.out, std::string(kDialClsid) +
                            "\tDial Control\tC:\\Users\\me\\dial.ocx\t当前用户\n" + kGaugeClsid +
                            "\tGauge Control\t" + kServer + "\t本机\n");
  EXPECT_EQ(Run({"wrap", "C:\\Users\\me\\dial.ocx", "-o", "C:\\dial.opk"}), kExitDone)
      << output.err;
  EXPECT_NE(p.files.Get("C:\\dial.opk").find(kDialClsid), std::string::npos);
}

// A server file nobody registered: its own type library names the control,
// its own class factory makes it, and the registry stays as it was.
TEST_F(CliCommands, WrapReadsAServerFileThatIsNotRegistered) {
  DialControl dial(p);
  const std::string file = "C:\\新\\dial.ocx";
  p.files.Put(file, "MZ");
  p.controls.AddServerFile(file, {{kDialClsid, "Dial"}});
  EXPECT_EQ(Run({"wrap", file, "-o", "C:\\dial.opk"}), kExitDone) << output.err;
  EXPECT_NE(p.files.Get("C:\\dial.opk").find(std::string("@@ CLSID = ") + kDialClsid),
            std::string::npos);
  EXPECT_EQ(p.controls.openServerFiles, 0);
  EXPECT_FALSE(p.registry.HasKey(RegistryRoot::ClassesRoot, std::string("CLSID\\") + kDialClsid));

  // Several controls in one unregistered file: listed, as for a registered one.
  p.controls.AddServerFile(file, {{kDialClsid, "Dial"}, {kGaugeClsid, "Gauge"}});
  EXPECT_EQ(Run({"wrap", file}), kExitUsage);
  EXPECT_EQ(output.err, "ocxwrap: 组件文件 " + file + " 没有注册，其中有多个OCX组件：\n  " +
                            kDialClsid + "\tDial\n  " + kGaugeClsid +
                            "\tGauge\n请先注册此文件（没有管理员权限时可用 ocxwrap register "
                            "--user），再给出其中一个的类标识。\n");

  // One that will not be created here (a licensed one) is read from the
  // file's own library, named as the library names its class; the library
  // says it is a control, as nothing in the registry can.
  TypeBuilder licensed{"LicLib", "Licensed control library"};
  TypeNode& face = licensed.Dispatch("_DLicensed");
  face.Method("Run", 1);
  TypeNode& coclass = licensed.CoClass("Licensed", ParseGuid(kLicensedClsid))
                          .Implements(face, kImplTypeDefault)
                          .TypeFlags(kTypeFlagControl);
  licensed.RegisterControl(p.controls, kLicensedClsid, "Licensed Control", coclass).createResult =
      kClassENotLicensed;
  licensed.RegisterClassInfo(p.controls, ParseGuid(kLicensedClsid), coclass);
  p.files.Put("C:\\新\\lic.ocx", "MZ");
  p.controls.AddServerFile("C:\\新\\lic.ocx", {{kLicensedClsid, "Licensed"}});
  EXPECT_EQ(Run({"wrap", "C:\\新\\lic.ocx", "-o", "C:\\lic.opk"}), kExitDone) << output.err;
  EXPECT_NE(p.files.Get("C:\\lic.opk").find("_DLicensed.Run"), std::string::npos);

  // A file without a library is no control.
  p.files.Put("C:\\新\\plain.dll", "MZ");
  EXPECT_EQ(Run({"wrap", "C:\\新\\plain.dll"}), kExitFailed);
  EXPECT_EQ(output.err,
            "请选择欲包装的OCX组件！（生成支持库 C:\\新\\plain.dll：本机已注册的OCX组件中没有使用此"
            "文件的，文件中也没有可读的OCX组件类型库）\n");
}

TEST_F(CliCommands, WrapWritesWhatTheWindowsSaveWritesAndFeedsTheMemory) {
  GaugeControl gauge(p);
  p.files.Put(kMemory, "##Style = 外观\r\n仪表盘的外观。\r\n\r\n");
  p.files.Put(kGlossary, "##style = 样式\r\n\r\n\r\n##reset = 复位\r\n\r\n\r\n");
  const std::string expected = SavedByTheWindowsFunctions(kGaugeClsid);
  ASSERT_NE(expected.find("_DGauge.Style = 外观"), std::string::npos);  // the memory wins
  ASSERT_NE(expected.find("_DGauge.Reset = 复位"), std::string::npos);

  // By class id (any case), by the server's full path and by its file name.
  for (const Args& arguments : {Args{"wrap", "a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d", "-o", kOut},
                                Args{"wrap", "c:\\OCX\\Gauge.ocx", "-o", kOut, "--overwrite"},
                                Args{"wrap", "gauge.ocx", "--output=" + kOut, "--overwrite"}}) {
    SCOPED_TRACE(arguments[1]);
    EXPECT_EQ(Run(arguments), kExitDone) << output.err;
    EXPECT_EQ(p.files.Get(kOut), expected);
    EXPECT_EQ(output.out, "已写出组件包装支持库 " + kOut + "（GaugeLib  " + kGaugeClsid +
                              "：常量 1 项，属性 1 项，事件 2 项，方法 1 项）\n"
                              "其中 1 个中文名称是术语表的建议：已写入支持库，未记入翻译记忆"
                              "（核对无误后可加 --accept-suggestions 记入）。\n"
                              "已命名：属性 1/1，事件 0/1，方法 1/1（含建议 1），共 2/3（含建议 1）\n");
  }
  // The memory was written back with its own name; the glossary's stays out.
  EXPECT_NE(p.files.Get(kMemory).find("##Style = 外观"), std::string::npos);
  EXPECT_EQ(p.files.Get(kMemory).find("复位"), std::string::npos);

  // Accepted, the proposal is remembered too, and the package is the same.
  EXPECT_EQ(Run({"wrap", kGaugeClsid, "-o", kOut, "--overwrite", "--accept-suggestions"}),
            kExitDone);
  EXPECT_EQ(p.files.Get(kOut), expected);
  EXPECT_NE(output.out.find("术语表建议的 1 个中文名称已写入支持库，并记入翻译记忆。\n"
                            "已命名：属性 1/1，事件 0/1，方法 1/1，共 2/3\n"),
            std::string::npos)
      << output.out;
  EXPECT_NE(p.files.Get(kMemory).find("##Reset = 复位"), std::string::npos);

  // Without -o: the server's name with .opk, in the current folder.
  EXPECT_EQ(Run({"wrap", kGaugeClsid}), kExitDone);
  EXPECT_EQ(p.files.Get(".\\gauge.opk"), expected);
}

TEST_F(CliCommands, WrapStopsBeforeReplacingAFileAndOnServersThatNeedAChoice) {
  GaugeControl gauge(p);
  p.files.Put(kOut, "my translations");
  EXPECT_EQ(Run({"wrap", kGaugeClsid, "-o", kOut}), kExitFailed);
  EXPECT_EQ(p.files.Get(kOut), "my translations");
  EXPECT_EQ(output.err, "文件 " + kOut +
                            " 已经存在，请问是否覆盖？\n命令行下不提问：加上选项 --overwrite "
                            "即回答“是”。\n");

  // One server with two controls: name one by its class id.
  testing::AddControl(p.registry, kDialClsid, "Dial Control", kServer);
  EXPECT_EQ(Run({"wrap", kServer, "-o", "C:\\x.opk"}), kExitUsage);
  EXPECT_EQ(output.err, "ocxwrap: 组件文件 " + kServer +
                            " 提供多个OCX组件，请给出其中一个的类标识：\n  " + kGaugeClsid +
                            "\tGauge Control\n  " + kDialClsid + "\tDial Control\n");
  EXPECT_FALSE(p.files.Has("C:\\x.opk"));

  // Two servers of the same file name: give the full path.
  testing::AddControl(p.registry, kDialClsid, "Dial Control", "D:\\other\\GAUGE.OCX");
  EXPECT_EQ(Run({"wrap", "gauge.ocx"}), kExitUsage);
  EXPECT_EQ(output.err, "ocxwrap: 有多个已注册的组件文件名为“gauge.ocx”，请给出完整路径：\n  " +
                            kServer + "\n  D:\\other\\GAUGE.OCX\n");
  EXPECT_EQ(Run({"wrap", "D:\\other\\gauge.ocx", "-o", "C:\\x.opk"}), kExitFailed);
  // (the dial is registered there but not creatable: the load's own message)
  EXPECT_NE(output.err.find("载入类标识 " + std::string(kDialClsid)), std::string::npos);
}

TEST_F(CliCommands, CheckAndUpdateReportExactlyTheMembersAddedAndRemoved) {
  GaugeControl gauge(p);
  p.files.Put(kOut, OldPackage());
  const std::string report = "组件：GaugeLib  " + std::string(kGaugeClsid) +
                             "\n"
                             "常量：文件中 1 项，匹配 1 项，过期 0 项，缺少 0 项，无中文名 0 项\n"
                             "属性：文件中 2 项，匹配 1 项，过期 1 项，缺少 0 项，无中文名 0 项\n"
                             "  过期 _DGauge.Legacy\n"
                             "事件：文件中 2 项，匹配 2 项，过期 0 项，缺少 0 项，无中文名 0 项\n"
                             "方法：文件中 1 项，匹配 0 项，过期 1 项，缺少 1 项，无中文名 1 项\n"
                             "  过期 _DGauge.Blink\n"
                             "  缺少 _DGauge.Reset\n";
  EXPECT_EQ(Run({"check", kOut}), kExitStale);
  // The control's own English description is still the component's.
  EXPECT_EQ(output.out, report + "有 2 项过期、1 项缺少：可用 ocxwrap update 更新。\n" +
                            "已命名：属性 1/1，事件 1/1，方法 0/1，共 2/3\n" +
                            "名称检查：1 项（只是提醒）\n  组件“GaugeLib”：说明仍是英文\n");
  EXPECT_EQ(output.err, "");

  // update: the new member takes what the memory knows, the stale ones go,
  // the names stay.
  p.files.Put(kMemory, "##Reset = 复位\r\n\r\n\r\n");
  const std::string updated = "C:\\work\\gauge2.opk";
  EXPECT_EQ(Run({"update", kOut, "-o", updated}), kExitStale);
  EXPECT_EQ(output.out, std::string(report).replace(report.find("缺少 1 项，无中文名 1"),
                                                    std::string("缺少 1 项，无中文名 1").size(),
                                                    "缺少 1 项，无中文名 0") +
                            "已写出 " + updated + "：删去过期 2 项，加入缺少 1 项。\n" +
                            "已命名：属性 1/1，事件 1/1，方法 1/1，共 3/3\n");
  const std::string text = p.files.Get(updated);
  EXPECT_NE(text.find("##1 _DGauge.Reset = 复位"), std::string::npos);
  EXPECT_NE(text.find("##1 _DGauge.Style = 旧Style"), std::string::npos);
  EXPECT_EQ(text.find("Legacy"), std::string::npos);
  EXPECT_EQ(text.find("Blink"), std::string::npos);

  // The updated file is up to date: check and update in place both say 0.
  EXPECT_EQ(Run({"check", updated}), kExitDone);
  EXPECT_NE(output.out.find("支持库与已注册的组件一致。\n"), std::string::npos);
  EXPECT_EQ(Run({"update", updated}), kExitDone);
  EXPECT_EQ(p.files.Get(updated), text);
}

// Names the glossary proposed go into the package and never into the
// memory, a fresh wrap's or an update's, unless they are accepted; loaded
// again, such a name is still a proposal.
TEST_F(CliCommands, ProposedNamesStayOutOfTheMemoryUntilAccepted) {
  GaugeControl gauge(p);
  p.files.Put(kGlossary, "##style = 样式\r\n\r\n\r\n##reset = 复位\r\n\r\n\r\n");
  const std::string proposals = "其中 2 个中文名称是术语表的建议";
  EXPECT_EQ(Run({"wrap", kGaugeClsid, "-o", kOut}), kExitDone) << output.err;
  EXPECT_NE(output.out.find(proposals), std::string::npos) << output.out;
  EXPECT_NE(p.files.Get(kOut).find("_DGauge.Style = 样式"), std::string::npos);
  EXPECT_EQ(p.files.Get(kMemory), "");  // the gauge has no stock member: nothing at all

  EXPECT_EQ(Run({"check", kOut}), kExitDone);
  EXPECT_NE(output.out.find("已命名：属性 1/1（含建议 1），"), std::string::npos) << output.out;
  EXPECT_EQ(Run({"update", kOut}), kExitDone);
  EXPECT_NE(output.out.find(proposals), std::string::npos) << output.out;
  EXPECT_EQ(p.files.Get(kMemory), "");

  EXPECT_EQ(Run({"update", kOut, "--accept-suggestions"}), kExitDone);
  EXPECT_NE(output.out.find("术语表建议的 2 个中文名称已写入支持库，并记入翻译记忆。"),
            std::string::npos)
      << output.out;
  EXPECT_NE(p.files.Get(kMemory).find("##Style = 样式"), std::string::npos);
  EXPECT_NE(p.files.Get(kMemory).find("##Reset = 复位"), std::string::npos);
  // Now the memory's own: no proposal is left to report.
  EXPECT_EQ(Run({"check", kOut}), kExitDone);
  EXPECT_EQ(output.out.find("含建议"), std::string::npos) << output.out;
}

// check lists what the names would trip on after the comparison, and the
// exit code stays what the comparison says.
TEST_F(CliCommands, CheckListsTheNamesTheHostWouldTripOnWithoutChangingTheExitCode) {
  GaugeControl gauge(p);
  p.files.Put(kOut, OldPackage());
  ASSERT_EQ(Run({"update", kOut}), kExitStale);
  std::string text = p.files.Get(kOut);
  auto rename = [&](const std::string& item, const std::string& name) {
    const std::size_t at = text.find(item + " = ") + item.size() + 3;
    text.replace(at, text.find('\r', at) - at, name);
  };
  rename("_DGauge.Reset", "复 位");
  rename("_DGaugeEvents.Changed", "旧Style");
  rename("_DGaugeEvents.Changed.NewValue", "3值");
  p.files.Put(kOut, text);
  EXPECT_EQ(Run({"check", kOut}), kExitDone);
  const std::string tail = output.out.substr(output.out.find("名称检查"));
  EXPECT_EQ(tail,
            "名称检查：3 项（只是提醒）\n"
            "  组件“GaugeLib”：说明仍是英文\n"
            "  参数 Changed.NewValue“3值”：名称以数字开头\n"
            "  方法 Reset“复 位”：名称中有空格\n");
  // Members of two kinds may share a name.
  EXPECT_EQ(tail.find("同名"), std::string::npos);
}

// A hand edit that left an old CLSID line above the right one: check reads
// the control the last line names, as loading and installing do.
TEST_F(CliCommands, CheckTakesTheLastOfTwoClassIdLines) {
  GaugeControl gauge(p);
  std::string text = OldPackage();
  const std::string line = std::string("@@ CLSID = ") + kGaugeClsid;
  text.replace(text.find(line), 0, "@@ CLSID = {0D1A1000-0000-4000-8000-00000000FFFF}\r\n\r\n");
  p.files.Put(kOut, text);
  EXPECT_EQ(Run({"check", kOut}), kExitStale);
  EXPECT_EQ(output.out.rfind("组件：GaugeLib  " + std::string(kGaugeClsid) + "\n", 0), 0u);
  EXPECT_EQ(output.err, "");
}

TEST_F(CliCommands, LearnTeachesAnotherControlsWrapTheSharedNames) {
  GaugeControl gauge(p);
  DialControl dial(p);
  testing::AddControl(p.registry, kDialClsid, "Dial Control", "C:\\ocx\\dial.ocx");
  p.files.Put(kOut, OldPackage());
  p.files.Put(kMemory, "##Style = 风格\r\n\r\n\r\n");
  const std::string shared = "D:\\team\\shared.log";

  // Learned without the old control being registered in this form at all.
  EXPECT_EQ(Run({"learn", kOut, "--memory", shared}), kExitDone) << output.err;
  EXPECT_EQ(output.out,
            kOut + "：6 项\n翻译记忆 " + shared + "：新增 6 条，替换 0 条，共 6 条。\n");
  EXPECT_EQ(Run({"learn", kOut}), kExitDone);
  EXPECT_EQ(output.out,
            kOut + "：6 项\n翻译记忆 " + kMemory + "：新增 5 条，替换 1 条，共 6 条。\n");

  EXPECT_EQ(Run({"wrap", kDialClsid, "--memory", shared, "-o", "C:\\dial.opk"}), kExitDone);
  EXPECT_NE(p.files.Get("C:\\dial.opk").find("##1 _DDial.Style = 旧Style"), std::string::npos);

  // One bad file among several: the memory stays as it was.
  const std::string before = p.files.Get(shared);
  EXPECT_EQ(Run({"learn", kOut, "C:\\missing.opk", "--memory", shared}), kExitFailed);
  EXPECT_EQ(output.err, "读入组件包装支持库文件失败!（读取 C:\\missing.opk：找不到文件）\n");
  EXPECT_EQ(p.files.Get(shared), before);
}

// A colleague's package saved by a newer editor as UTF-8 teaches the same names.
TEST_F(CliCommands, LearnReadsAPackageSavedAsUtf8) {
  p.files.Put(kOut, FromGbk("UTF-8", OldPackage()));
  const std::string shared = "D:\\team\\shared.log";
  EXPECT_EQ(Run({"learn", kOut, "--memory", shared}), kExitDone) << output.err;
  p.files.Put("D:\\team\\gbk.opk", OldPackage());
  const std::string fromUtf8 = p.files.Get(shared);
  p.files.files.erase(HeadlessFiles::Fold(shared));
  EXPECT_EQ(Run({"learn", "D:\\team\\gbk.opk", "--memory", shared}), kExitDone);
  EXPECT_EQ(fromUtf8, p.files.Get(shared));
  EXPECT_NE(fromUtf8.find("##Style = 旧Style"), std::string::npos);
}

// A file named as a user types it at the prompt: bare, from the current
// folder, in a folder below it, or in full; with spaces and Chinese. Every
// command that writes or reads a file takes it from the same place.
TEST_F(CliCommands, EveryPathFormNamesTheSameFileForEveryCommand) {
  GaugeControl gauge(p);
  p.registry.SetValue(RegistryRoot::CurrentUser, kHostKey, "Path", "C:\\Tolvan\\lib");
  p.files.currentFolder = "D:\\团队 文件\\";
  struct Case {
    const char* typed;
    const char* file;
  } cases[] = {
      {"gauge.opk", "D:\\团队 文件\\gauge.opk"},
      {"仪表 盘.opk", "D:\\团队 文件\\仪表 盘.opk"},
      {".\\dot.opk", "D:\\团队 文件\\dot.opk"},
      {"子目录\\sub.opk", "D:\\团队 文件\\子目录\\sub.opk"},
      {"D:\\full path\\full.opk", "D:\\full path\\full.opk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string typed = c.typed, file = c.file;
    const std::string memory = typed + ".log", copy = typed + ".copy";
    EXPECT_EQ(Run({"wrap", kGaugeClsid, "-o", typed, "--memory", memory}), kExitDone) << output.err;
    const std::string wrapped = p.files.Get(file);
    ASSERT_NE(wrapped.find(kGaugeClsid), std::string::npos);
    EXPECT_EQ(Run({"wrap", kGaugeClsid, "-o", typed, "--overwrite", "--memory", memory}), kExitDone)
        << output.err;
    EXPECT_EQ(Run({"update", typed, "--memory", memory}), kExitDone) << output.err;
    EXPECT_EQ(Run({"update", typed, "-o", copy, "--overwrite", "--memory", memory}), kExitDone)
        << output.err;
    EXPECT_EQ(p.files.Get(file + ".copy"), wrapped);
    // Twice: the second replaces the memory the first one wrote.
    EXPECT_EQ(Run({"learn", typed, "--memory", memory}), kExitDone) << output.err;
    EXPECT_EQ(Run({"learn", typed, "--memory", memory}), kExitDone) << output.err;
    EXPECT_TRUE(p.files.Has(file + ".log"));
    EXPECT_TRUE(p.files.Has(file + ".log.bak"));
    EXPECT_EQ(Run({"install", typed, "--overwrite"}), kExitDone) << output.err;
    EXPECT_EQ(p.files.Get(std::string(kHostDir) + FileNameOf(file)), wrapped);
    p.files.files.erase(HeadlessFiles::Fold(std::string(kHostDir) + FileNameOf(file)));
  }
}

TEST_F(CliCommands, InstallStopsAtEachQuestionWithTheOptionNamedAndCopiesNothing) {
  p.registry.SetValue(RegistryRoot::CurrentUser, kHostKey, "Path", "C:\\Tolvan\\lib");
  const std::string package =
      "@@ TolvanOCX组件包装支持库\r\n\r\n@@ CLSID = " + std::string(kGaugeClsid) + "\r\n";
  p.files.Put(kOut, package);
  const std::string target = std::string(kHostDir) + "gauge.opk";
  const std::string other = std::string(kHostDir) + "old-gauge.opk";
  const char tail[] = "\n命令行下不提问：加上选项 ";

  p.hostWindow.running = true;
  EXPECT_EQ(Run({"install", kOut}), kExitFailed);
  EXPECT_EQ(output.err,
            std::string("Tolvan系统正在运行，强烈建议在安装新的支持库前先将其退出，请问您要将Tolvan"
                        "系统关闭吗？") +
                tail + "--close-host 即回答“是”。\n");
  EXPECT_FALSE(p.files.Has(target));
  EXPECT_EQ(p.hostWindow.closeRequests, 0);

  p.files.Put(target, "installed before");
  p.files.Put(other, package);
  EXPECT_EQ(Run({"install", kOut, "--close-host"}), kExitFailed);
  EXPECT_EQ(p.hostWindow.closeRequests, 1);
  EXPECT_EQ(output.err, std::string("指定包装支持库文件已经在系统中存在，请问是否覆盖？") + tail +
                            "--overwrite 即回答“是”。\n");
  EXPECT_EQ(p.files.Get(target), "installed before");

  EXPECT_EQ(Run({"install", kOut, "--overwrite"}), kExitFailed);
  EXPECT_NE(output.err.find("其文件名为 " + other), std::string::npos);
  EXPECT_NE(output.err.find(std::string(tail) + "--replace-duplicate 即回答“是”。\n"),
            std::string::npos);
  EXPECT_EQ(p.files.Get(target), "installed before");

  EXPECT_EQ(Run({"install", kOut, "--overwrite", "--replace-duplicate"}), kExitDone);
  EXPECT_EQ(output.out, "复制包装支持库成功!（" + kOut + " → " + kHostDir + "）\n");
  EXPECT_EQ(p.files.Get(target), package);
  EXPECT_EQ(p.files.Get(other), package);  // never deleted
}

// A folder given by hand takes the registry's place, with the same checks.
TEST_F(CliCommands, InstallIntoAHostFolderGivenByHand) {
  const std::string package =
      "@@ TolvanOCX组件包装支持库\r\n\r\n@@ CLSID = " + std::string(kGaugeClsid) + "\r\n";
  p.files.Put(kOut, package);
  p.files.MakeFolder("D:\\宿主\\lib");
  EXPECT_EQ(Run({"install", kOut, "--host-dir", "D:\\宿主\\lib"}), kExitDone);
  EXPECT_EQ(output.out, "复制包装支持库成功!（" + kOut + " → D:\\宿主\\lib\\）\n");
  EXPECT_EQ(p.files.Get("D:\\宿主\\lib\\gauge.opk"), package);

  EXPECT_EQ(Run({"install", kOut, "--host-dir=D:\\宿主\\lib\\"}), kExitFailed);
  EXPECT_EQ(output.err,
            "指定包装支持库文件已经在系统中存在，请问是否覆盖？\n命令行下不提问：加上选项 "
            "--overwrite 即回答“是”。\n");
  p.hostWindow.running = true;
  EXPECT_EQ(Run({"install", kOut, "--host-dir", "D:\\宿主\\lib", "--overwrite"}), kExitFailed);
  EXPECT_EQ(output.err.rfind("Tolvan系统正在运行", 0), 0u);
}

TEST_F(CliCommands, EveryFailureGivesTheWindowsMessageWhatWasDoneAndItsCode) {
  GaugeControl gauge(p);
  const std::string unknown = "{0D1A1000-0000-4000-8000-00000000FFFF}";
  const std::string loadFailed =
      LoadControl(ControlPorts{p.controls, p.files}, unknown, nullptr).outcome.message;
  ASSERT_FALSE(loadFailed.empty());
  p.files.Put("C:\\junk.opk", "not a package");
  p.files.Put("C:\\unnamed.opk", "@@ TolvanOCX组件包装支持库\r\n\r\n@@ 组件名 = x\r\n");
  p.files.Put("C:\\locked.opk", "@@ x");
  p.files.MakeUnreadable("C:\\locked.opk");
  p.files.Put("C:\\other.opk", "@@ TolvanOCX组件包装支持库\r\n\r\n@@ CLSID = " + unknown + "\r\n");
  p.files.MakeFolder("C:\\lib\\");

  struct Case {
    Args arguments;
    int code;
    std::string err;
  };
  const Case cases[] = {
      {{"wrap", unknown, "-o", kOut},
       kExitFailed,
       loadFailed + "（载入类标识 " + unknown + " 的组件：类标识 " + unknown +
           " 没有在本机注册）\n"},
      {{"check", "nosuch.opk"},
       kExitFailed,
       "读入组件包装支持库文件失败!（检查 nosuch.opk：找不到文件）\n"},
      {{"install", "C:\\nosuch.opk"},
       kExitFailed,
       "读取指定包装支持库文件失败!（安装 C:\\nosuch.opk：找不到文件）\n"},
      {{"wrap", "C:\\ocx\\nothing.ocx"},
       kExitFailed,
       "请选择欲包装的OCX组件！（生成支持库 "
       "C:\\ocx\\nothing.ocx：本机已注册的OCX组件中没有使用此文件的）\n"},
      {{"check", "C:\\locked.opk"},
       kExitFailed,
       "读入组件包装支持库文件失败!（检查 C:\\locked.opk）\n"},
      {{"check", "C:\\junk.opk"},
       kExitFailed,
       "指定文件不是组件包装支持库文件!（检查 C:\\junk.opk）\n"},
      {{"update", "C:\\unnamed.opk"}, kExitFailed, "指定包装文件无效!（更新 C:\\unnamed.opk）\n"},
      {{"check", "C:\\other.opk"},
       kExitFailed,
       loadFailed + "（检查 C:\\other.opk：类标识 " + unknown + " 没有在本机注册）\n"},
      {{"learn", "C:\\junk.opk"},
       kExitFailed,
       "指定文件不是组件包装支持库文件!（读取 C:\\junk.opk）\n"},
      {{"install", "C:\\other.opk"},
       kExitFailed,
       "无法找到Tolvan的安装目录!（安装 C:\\other.opk）\n\n"
       "请先安装Tolvan；若已经安装，请运行一次Tolvan，让它记下自己的安装目录，然后再试。（本程序"
       "从注册表 HKEY_CURRENT_USER\\Software\\Harlun\\Tolvan\\Install 的 Path "
       "值读取Tolvan的支持库目录。）\n也可以用选项 --host-dir 目录 "
       "指定要安装到的Tolvan支持库目录。\n"},
      {{"install", "C:\\other.opk", "--host-dir", "C:\\没有"},
       kExitFailed,
       "Tolvan的支持库目录 C:\\没有 不存在!（安装 C:\\other.opk）\n"},
      {{"install", "C:\\unnamed.opk"},
       kExitFailed,
       "指定包装支持库文件无效!（安装 C:\\unnamed.opk）\n"},
      {{"install", "C:\\locked.opk"},
       kExitFailed,
       "读取指定包装支持库文件失败!（安装 C:\\locked.opk）\n"},
      {{"check", "C:\\lib"},
       kExitFailed,
       "读入组件包装支持库文件失败!（检查 C:\\lib：C:\\lib 是文件夹，不是文件）\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    EXPECT_EQ(Run(c.arguments), c.code);
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, c.err);
  }
  EXPECT_FALSE(p.files.Has(kOut));

  // A full disk: the old file stays as it was, and so does the memory.
  p.files.Put(kOut, "old bytes");
  p.files.Put(kMemory, "##Style = 外观\r\n\r\n\r\n");
  p.files.failWriteAfter = 0;
  EXPECT_EQ(Run({"wrap", kGaugeClsid, "-o", kOut, "--overwrite"}), kExitFailed);
  EXPECT_EQ(output.err, "写出组件包装支持库文件失败!（写出 " + kOut + "）\n");
  EXPECT_EQ(p.files.Get(kOut), "old bytes");
  EXPECT_EQ(p.files.Get(kMemory), "##Style = 外观\r\n\r\n\r\n");
}

}  // namespace
}  // namespace ocx::cli
