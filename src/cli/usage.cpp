// The usage text of the command-line form.
#include "cli/command_line.h"
#include "ocxwrap_version.h"

namespace ocx::cli {

// The space and the version are joined by the compiler, which works only while OCXWRAP_VERSION is
// a string literal. UsageText opens with this same line.
std::string VersionLine() {
  return "ocxwrap " OCXWRAP_VERSION;
}

// An empty memoryPath selects the plain default note; any other value is shown as the place now in
// use because the program folder cannot be written. The text is kept by hand: the memory words and
// their operands also stand in kActions in the memory command, and a change there has to be
// repeated here.
std::string UsageText(const std::string& memoryPath) {
  // This piece is set into the middle of the --memory row, so both forms begin without a line
  // break and end with one; otherwise --close-host would run on behind it. The 24 spaces in the
  // longer form line its second row up with the option descriptions, counting a Chinese character
  // as two columns.
  const std::string memory = memoryPath.empty()
                                 ? "（默认为程序目录下的 vextrin.log）\n"
                                 : "（默认为程序目录下的 vextrin.log；\n"
                                   "                        程序目录不能写入，现在为 " +
                                       memoryPath + "）\n";
  // Starting from a std::string is what lets + join the literals that follow. Columns are padded
  // with spaces by hand, so a longer command or option needs its padding adjusted or its
  // description moved to the next row, as wrap does. Exit code 3 also covers an update that wrote
  // its file successfully but had found stale or missing items.
  return VersionLine() +
         "  Tolvan的OCX组件包装向导（命令行版本）\n"
         "\n"
         "用法：ocxwrap 命令 [参数...] [选项...]\n"
         "\n"
         "双击 ocxwrap.exe 打开向导窗口；在命令提示符下可用以下命令：\n"
         "\n"
         "  list                          列出已注册的OCX组件（末列为注册范围）\n"
         "  wrap 类标识|组件文件 [-o 文件] [--memory 文件] [--overwrite]\n"
         "                                [--accept-suggestions]\n"
         "                                读取组件的类型信息，生成组件包装支持库(*.opk)\n"
         "  check 支持库文件 [--memory 文件]\n"
         "                                检查支持库是否与已注册的组件一致\n"
         "  update 支持库文件 [-o 文件] [--memory 文件] [--overwrite]\n"
         "                                [--accept-suggestions]\n"
         "                                按组件当前的类型信息更新支持库\n"
         "  learn 支持库文件... [--memory 文件]\n"
         "                                把支持库中的中文名称和说明记入翻译记忆\n"
         "  memory [list | find 文字] [--memory 文件]\n"
         "                                列出翻译记忆的条目，或查找英文名（不分大小写）、\n"
         "                                中文名称或说明中含有给出文字的条目\n"
         "  memory rename 英文名 中文名称 [说明] [--memory 文件]\n"
         "                                修改翻译记忆中一个条目的中文名称（和说明）\n"
         "  memory remove 英文名... [--memory 文件]\n"
         "                                从翻译记忆中删除条目\n"
         "  memory export 文件 [--gbk] [--overwrite] [--memory 文件]\n"
         "                                把翻译记忆导出为CSV文件（英文名,中文名称,说明）\n"
         "  memory import 文件 [--memory 文件]\n"
         "                                把CSV文件中的条目并入翻译记忆（同名的替换）\n"
         "  install 支持库文件 [--close-host] [--replace-duplicate] [--overwrite]\n"
         "                                [--host-dir 目录]\n"
         "                                把支持库安装到Tolvan系统\n"
         "  register 组件文件 [--user]    注册OCX组件\n"
         "  unregister 组件文件|类标识 [--yes] [--user]\n"
         "                                取消OCX组件的注册\n"
         "  help 或 /?                    显示本用法\n"
         "  --version                     显示版本\n"
         "\n"
         "选项：\n"
         "  -o 文件               写出的支持库文件\n"
         "  --memory 文件         使用的翻译记忆文件" +
         memory +
         "  --close-host          Tolvan正在运行时先关闭它再安装\n"
         "  --replace-duplicate   已安装有同一组件的另一个支持库时仍然安装（两者并存）\n"
         "  --overwrite           覆盖已存在的目标文件\n"
         "  --accept-suggestions  术语表建议的中文名称也记入翻译记忆（默认只写入支持库）\n"
         "  --host-dir 目录       安装到给出的Tolvan支持库目录（不读注册表）\n"
         "  --yes                 取消注册前不再询问（回答“是”）\n"
         "  --user                只为当前用户注册或取消注册（不需要管理员权限）\n"
         "  --gbk                 导出的CSV文件用GBK编码（默认为带BOM的UTF-8）\n"
         "\n"
         "类标识写作 {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}。命令行下不会提问：需要回答时\n"
         "命令就此停止，并说明应加上的选项。\n"
         "\n"
         "退出码：\n"
         "  0  完成\n"
         "  1  失败\n"
         "  2  用法错误\n"
         "  3  check 或 update 发现过期或缺失的项目\n";
}

}  // namespace ocx::cli
