/*
 * Copies a package file into the host's support-library directory, asking before it disturbs
 * anything there. The class id is read first, then the directory is settled, then the questions
 * come in the order running host, overwrite, duplicates. The target is written only after the last
 * answer, so a refusal leaves the directory's files as they were.
 */
#include "package/installer.h"

#include <new>

#include "package/host_lookup.h"
#include "package/package_format.h"
#include "files/text_files.h"
#include "text/gbk.h"
#include "path/path_parts.h"

namespace ocx {

bool ReadPackageClsid(FileSystemPort& files, SystemPort& system, const std::string& path,
                      std::string* clsid) try {
  // Cleared first, so a failed read comes with an empty id. True with an empty id means the file
  // was read but names no control.
  clsid->clear();
  std::string text;
  if (!ReadTextFile(files, system, path, &text)) return false;
  *clsid = PackageClassId(std::move(text));
  return true;
} catch (const std::bad_alloc&) {
  clsid->clear();
  return false;
}

namespace {

InstallQuestion CloseHostQuestion() {
  return {InstallQuestionKind::CloseHost,
          "Tolvan系统正在运行，强烈建议在安装新的支持库前先将其退出，请问您要将Tolvan系统关闭吗？",
          1};
}

InstallQuestion OverwriteQuestion() {
  return {InstallQuestionKind::Overwrite, "指定包装支持库文件已经在系统中存在，请问是否覆盖？", 2};
}

InstallQuestion DuplicateQuestion(const std::string& other) {
  return {InstallQuestionKind::Duplicate,
          "发现系统中已经存在与当前包装支持库指向同一OCX组件的支持库文件，其文件名为 " + other +
              " ，如果强行复制本文件，将会产生指向同一组件的重复包装支持库，请问您是否继续？",
          2};
}

}  // namespace

// Out of memory on a huge file is a failed read, never the end of the program.
Outcome InstallPackage(const InstallPorts& ports, const std::string& path,
                       InstallQuestions& questions, const std::string& hostDirectory) try {
  std::string clsid;
  if (!ReadPackageClsid(ports.files, ports.system, path, &clsid))
    return Outcome::Failed("读取指定包装支持库文件失败!");
  // InstallPackageFile does not repeat this check: an empty id there would match every other
  // package that names no control.
  if (clsid.empty()) return Outcome::Failed("指定包装支持库文件无效!");
  return InstallPackageFile(ports, path, clsid, questions, hostDirectory);
} catch (const std::bad_alloc&) {
  return Outcome::Failed("读取指定包装支持库文件失败!");
}

Outcome InstallPackageFile(const InstallPorts& ports, const std::string& path,
                           const std::string& clsidText, InstallQuestions& questions,
                           const std::string& hostDirectory) try {
  // A directory passed in is used as it stands and must end in a backslash, because names are
  // appended directly: "C:\lib" and "a.opk" would give "C:\liba.opk".
  std::string directory =
      hostDirectory.empty() ? HostLibraryDirectory(ports.registry) : hostDirectory;
  if (directory.empty()) return Outcome::Failed(HostNotFoundMessage());
  if (ports.hostWindow.Find(kHostWindowClass)) {
    switch (questions.Ask(CloseHostQuestion())) {
      case InstallAnswer::Stop:
        return Outcome::Cancelled();
      case InstallAnswer::Yes:
        if (!ports.hostWindow.FlashAndClose())
          return Outcome::Failed("Tolvan系统没有关闭，安装已停止，没有复制任何文件。");
        break;
      case InstallAnswer::No:
        break;  // a person may install with the host open; it loads the file at its next start
    }
  }
  std::string target = directory + FileNameOf(path);
  // The file may lie in the host folder already: copying it onto itself is
  // no copy, and nothing is asked about replacing it.
  const bool inPlace = ports.files.SameFile(path, target);
  // The order of the tests matters: nobody is asked about a file that is in place or absent. Stop
  // counts as No here.
  if (!inPlace && FileExists(ports.files, target) &&
      questions.Ask(OverwriteQuestion()) != InstallAnswer::Yes)
    return Outcome::Cancelled();
  for (const std::string& name : ports.files.List(directory + "*.opk")) {
    if (name.empty() || name[0] == '.') continue;
    std::string other = directory + name;
    // The target is either the package itself or a file whose replacement was just agreed to, so
    // it is no duplicate.
    if (gbk::EqualsNoCase(other, target)) continue;
    std::string otherClsid;
    // An unreadable neighbour is passed over instead of blocking the install.
    if (!ReadPackageClsid(ports.files, ports.system, other, &otherClsid)) continue;
    if (!gbk::EqualsNoCase(otherClsid, clsidText)) continue;
    // Asked once per duplicate found: with three of them, three Yes answers are needed before
    // anything is copied.
    if (questions.Ask(DuplicateQuestion(other)) != InstallAnswer::Yes) return Outcome::Cancelled();
  }
  const std::string failed = "复制包装支持库文件 " + path + " 到 " + target + " 失败!";
  if (inPlace) return Outcome::Done("复制包装支持库成功!");
  std::string bytes;
  if (!ports.files.ReadAll(path, &bytes)) return Outcome::Failed(failed);
  TextLoss loss;
  std::string gbk = TextAsGbk(ports.system, bytes, &loss);
  // Only GBK text that lost nothing is copied byte for byte; anything else is written from the
  // converted text.
  if (loss.encoding == TextEncoding::Gbk && loss.replaced == 0) {
    if (!ports.files.Copy(path, target)) return Outcome::Failed(failed);
    return Outcome::Done("复制包装支持库成功!");
  }
  // The host reads GBK alone, and stops at a NUL byte: what it gets is the
  // text as this program reads it.
  if (!ports.files.ReplaceWith(target, gbk)) return Outcome::Failed(failed);
  std::string message = "复制包装支持库成功!";
  if (loss.encoding != TextEncoding::Gbk)
    message += "\r\n\r\n此文件原为 " +
               std::string(loss.encoding == TextEncoding::Utf8 ? "UTF-8" : "UTF-16") +
               " 编码，已转换为Tolvan使用的 GBK 编码后复制。";
  // Independent of the encoding notice: a GBK file with replaced characters gets this one alone, a
  // UTF-8 file with some gets both.
  if (loss.replaced > 0)
    message += "\r\n\r\n" + ReplacedCharactersNotice("文件", path, loss, std::string()) +
               "复制到支持库目录的文件中是“?”，原文件没有改动。";
  return Outcome::Done(message);
} catch (const std::bad_alloc&) {
  return Outcome::Failed("读取指定包装支持库文件失败!");
}

}  // namespace ocx
