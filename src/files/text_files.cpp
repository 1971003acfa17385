/*
 * Turns bytes read through the file port into GBK text, words the notices about files that fail or
 * lose characters, and makes side copies of files. ReadTextFile reads the bytes and passes them to
 * TextAsGbk, which leaves the decoding to DecodeAsGbk and lends it the system port's conversion.
 * The TextLoss filled on the way is what ReplacedCharactersNotice puts into words. KeepOriginal
 * works on the raw bytes instead, since converted text could no longer give back the file as it
 * was.
 */
#include "files/text_files.h"

#include <cstring>
#include <utility>
#include <vector>

#include "text/gbk.h"

namespace ocx {

bool FileExists(FileSystemPort& files, const std::string& path) {
  return files.Exists(path);
}

namespace {

// The lines of the package format beyond ASCII: what tells its GBK reading
// from its UTF-8 one.
const std::vector<std::string>& FormatLines() {
  static const std::vector<std::string> lines = {"@@ TolvanOCX组件包装支持库",
                                                 "@@ 组件名",
                                                 "@@ 组件说明信息",
                                                 "@@ 常量",
                                                 "@@ 属性",
                                                 "@@ 事件",
                                                 "@@ 方法"};
  return lines;
}

const char* EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return "UTF-8";
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
      return "UTF-16";
    default:
      return "GBK";
  }
}

}  // namespace

std::string TextAsGbk(SystemPort& system, std::string bytes, TextLoss* loss) {
  DecodedText decoded = DecodeAsGbk(
      std::move(bytes),
      [&system](TextEncoding from, const std::string& text, std::string* gbk) {
        return system.ConvertToGbk(from, text, gbk);
      },
      FormatLines());
  if (loss) *loss = {decoded.encoding, decoded.replaced};
  return std::move(decoded.gbk);
}

bool ReadTextFile(FileSystemPort& files, SystemPort& system, const std::string& path,
                  std::string* gbk, TextLoss* loss) {
  std::string bytes;
  // On failure both `gbk` and `loss` stay as the caller passed them, so they must not be read
  // after false.
  if (!files.ReadAll(path, &bytes)) return false;
  *gbk = TextAsGbk(system, std::move(bytes), loss);
  return true;
}

std::string UnreadableFileNotice(const std::string& what, const std::string& path) {
  return "无法读取" + what + " " + path + "（也许正被其他程序独占打开）。";
}

std::string ReplacedCharactersNotice(const std::string& what, const std::string& path,
                                     const TextLoss& loss, const std::string& keptAs) {
  std::string notice = what + " " + path + "（按 " + EncodingName(loss.encoding) + " 读入）中有 " +
                       std::to_string(loss.replaced) +
                       " 个字符无法用 GBK 保存（GBK 没有的字符、空字符或残缺的字符），已换成“?”";
  // The kept name joins the same sentence, whose full stop is added last; with an empty `keptAs`
  // the notice makes no mention of a copy.
  if (!keptAs.empty()) notice += "；原文件已原样保留为 " + keptAs;
  return notice + "。";
}

std::string KeepOriginal(FileSystemPort& files, const std::string& path, const std::string& why) {
  std::string bytes;
  if (!files.ReadAll(path, &bytes)) return std::string();
  // A plain byte search could stop inside a character: the backslash, 0x5C, is also a valid second
  // byte in GBK.
  const std::size_t slash = gbk::FindLast(path, '\\');
  const std::size_t dot = gbk::FindLast(path, '.');
  // A dot before the last backslash belongs to a folder: "C:\a.b\x" has no extension, so with the
  // reason "bad" it is kept as "C:\a.b\x.bad".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExtension ? path.substr(0, dot) : path;
  std::string extension = hasExtension ? path.substr(dot) : std::string();
  if (gbk::EqualsNoCase(extension, ".opk")) extension = ".txt";
  for (int n = 1; n <= 100; ++n) {
    const std::string kept =
        stem + "." + why + (n == 1 ? std::string() : "-" + std::to_string(n)) + extension;
    if (FileExists(files, kept)) {
      std::string there;
      // Equal bytes mean this file was kept before, and that name is the answer. A copy that
      // differs or cannot be read is left alone and the next number is tried.
      if (files.ReadAll(kept, &there) && there == bytes) return kept;
      continue;
    }
    // The first free name settles it: a failed write gives an empty result and no further number
    // is tried.
    return files.ReplaceWith(kept, bytes) ? kept : std::string();
  }
  return std::string();
}

}  // namespace ocx
