/*
 * Converts a memory draft to comma-separated text and such text back to records, with file reading
 * and writing around both. ExportMemoryCsv builds the GBK text with WriteMemoryCsv, re-encodes it
 * if asked and writes it in one go. ImportMemoryCsv reads a file as GBK, refuses it on any lost
 * character and hands the text to ParseMemoryCsv. Parsing is all or nothing: the first bad record
 * empties the result and leaves one error naming a line. Nothing here changes the draft; the
 * caller gets the records.
 */
#include "naming/memory_csv.h"

#include "files/text_files.h"
#include "text/gbk.h"

namespace ocx {

namespace {

// The bytes CSV gives a meaning to (quote, comma, CR, LF) are all below
// 0x40, where no second byte of a GBK character lies: the text may be
// scanned byte by byte.
bool NeedsQuotes(const std::string& field) {
  // Spaces at either end call for quotes too, since a reader may otherwise drop them.
  return field.find_first_of(",\"\r\n") != std::string::npos || field != gbk::Trim(field);
}

void AppendField(std::string& out, const std::string& field) {
  if (!NeedsQuotes(field)) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    // A quote inside is written twice, so a,"b" becomes "a,""b""" with the outer pair added.
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Line breaks of any kind inside a field become CR LF, as descriptions
// hold them.
std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      out += "\r\n";
      // Skips the LF of a CR LF pair so that it gives one break, not two; a lone CR or a lone LF
      // gives one as well.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string LineText(int line) {
  return "第 " + std::to_string(line) + " 行";
}

// Whether a record is one the memory can hold as it stands, else why not.
std::string RecordProblem(const std::vector<std::string>& fields) {
  // Extra columns are tolerated while blank, as a spreadsheet may write empty cells after the
  // third. fields[0] is always there, because the parser starts each record with one field.
  for (std::size_t f = 3; f < fields.size(); ++f)
    if (!gbk::Trim(fields[f]).empty()) return "多于三列（英文名、中文名称、说明）";
  const std::string key = gbk::Trim(fields[0]);
  if (key.empty()) return "没有英文名";
  // The memory file separates key and text by "=", so a key holding one could not be read back as
  // the same key.
  if (key.find_first_of("=\r\n") != std::string::npos) return "英文名中有“=”或换行";
  if (fields.size() > 1 && fields[1].find_first_of("\r\n") != std::string::npos)
    return "中文名称中有换行";
  return std::string();
}

bool IsHeader(const std::vector<std::string>& fields) {
  std::string joined;
  for (std::size_t f = 0; f < fields.size(); ++f) {
    if (f > 0) joined += ',';
    joined += gbk::Trim(fields[f]);
  }
  return gbk::EqualsNoCase(joined, kMemoryCsvHeader);
}

}  // namespace

// Skipped entries and the header are not counted, so `records` is the number of entries a user
// would see in the file.
std::string WriteMemoryCsv(const MemoryDraft& draft, int* records) {
  std::string out = std::string(kMemoryCsvHeader) + "\r\n";
  int written = 0;
  for (int i = 0; i < draft.Count(); ++i) {
    const DraftEntry& entry = draft.Entry(i);
    if (entry.removed || entry.key.empty()) continue;
    ++written;
    AppendField(out, entry.key);
    out += ',';
    AppendField(out, entry.name);
    out += ',';
    AppendField(out, entry.description);
    out += "\r\n";
  }
  if (records != nullptr) *records = written;
  return out;
}

MemoryCsv ParseMemoryCsv(const std::string& text) {
  MemoryCsv result;
  // Drops the records read so far and returns a copy of the result with `ok` still false, so no
  // caller can take half a file.
  auto fail = [&result](int line, const std::string& why) {
    result.records.clear();
    result.error = LineText(line) + why + "。";
    return result;
  };
  std::size_t p = 0;
  int line = 1;  // of the record's start
  bool first = true;
  // Each pass reads one record, which may span several lines. A line break at the very end of the
  // text starts no further record, as the loop ends there.
  while (p < text.size()) {
    const int recordLine = line;
    std::vector<std::string> fields(1);
    for (;;) {
      std::string& field = fields.back();
      // A quote opens a quoted field only while nothing but blanks came before it; in ab"c it is
      // an ordinary character.
      if (p < text.size() && text[p] == '"' && gbk::Trim(field).empty()) {
        // A quoted field; spaces a spreadsheet put before it are no part of it.
        field.clear();
        ++p;
        for (;;) {
          // Names the line where the record starts, because a missing quote lets the field run on
          // to the end of the text, far from its cause.
          if (p >= text.size()) return fail(recordLine, "的引号没有结束");
          if (text[p] == '"') {
            // Two quotes in a row stand for one and the field goes on; a single one closes it.
            if (p + 1 < text.size() && text[p + 1] == '"') {
              field += '"';
              p += 2;
              continue;
            }
            ++p;
            break;
          }
          if (text[p] == '\n') ++line;
          field += text[p++];
        }
        while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
        if (p < text.size() && text[p] != ',' && text[p] != '\r' && text[p] != '\n')
          return fail(line, "的引号后面还有文字");
      }
      // The last record needs no line break after it.
      if (p >= text.size()) break;
      const char c = text[p];
      if (c == ',') {
        fields.emplace_back();
        ++p;
        continue;
      }
      if (c == '\r' || c == '\n') {
        p += (c == '\r' && p + 1 < text.size() && text[p + 1] == '\n') ? 2 : 1;
        ++line;
        break;
      }
      field += c;
      ++p;
    }
    // An empty line, or a row a spreadsheet wrote with empty cells only.
    bool blank = true;
    for (const std::string& field : fields) blank = blank && gbk::Trim(field).empty();
    // Skipped before the header test, so empty lines above the header do not keep it from being
    // recognised.
    if (blank) continue;
    if (first && IsHeader(fields)) {
      first = false;
      continue;
    }
    // Only the first record that is not blank can be the header; the same words further down are
    // read as an entry.
    first = false;
    const std::string problem = RecordProblem(fields);
    if (!problem.empty()) return fail(recordLine, problem);
    MemoryRecord record;
    record.key = gbk::Trim(fields[0]);
    record.name = fields.size() > 1 ? gbk::Trim(fields[1]) : std::string();
    // Tells a missing column from an empty one: "a,b" gives false, "a,b," gives true with an empty
    // description.
    record.hasDescription = fields.size() > 2;
    record.description = record.hasDescription ? gbk::Trim(WithCrLf(fields[2])) : std::string();
    result.records.push_back(std::move(record));
  }
  result.ok = true;
  return result;
}

Outcome ExportMemoryCsv(FileSystemPort& files, SystemPort& system, const std::string& path,
                        const MemoryDraft& draft, CsvEncoding encoding) {
  int records = 0;
  const std::string text = WriteMemoryCsv(draft, &records);
  std::string bytes = text;
  if (encoding == CsvEncoding::Utf8WithBom) {
    std::string utf8;
    // Conversion comes before the write, so a failure here leaves a file already at `path`
    // untouched.
    if (!system.ConvertFromGbk(TextEncoding::Utf8, text, &utf8))
      return Outcome::Failed("翻译记忆中有不能转换为UTF-8的文字，请改用GBK编码导出。");
    bytes = "\xEF\xBB\xBF" + utf8;
  }
  if (!files.ReplaceWith(path, bytes)) return Outcome::Failed("写出文件 " + path + " 失败!");
  return Outcome::Done("已导出 " + std::to_string(records) + " 条到 " + path + "（" +
                       (encoding == CsvEncoding::Gbk ? "GBK" : "带BOM的UTF-8") + "）。");
}

MemoryCsv ImportMemoryCsv(FileSystemPort& files, SystemPort& system, const std::string& path) {
  MemoryCsv result;
  std::string text;
  TextLoss loss;
  if (!ReadTextFile(files, system, path, &text, &loss)) {
    result.error = UnreadableFileNotice("文件", path);
    return result;
  }
  // A replaced character would be stored as "?" and could make a wrong key or name, so a single
  // one refuses the file before parsing.
  if (loss.replaced > 0) {
    result.error = "文件 " + path + " 中有 " + std::to_string(loss.replaced) +
                   " 个字符读不出来（GBK不能表示的字符、错误的编码或NUL字节），没有导入任何一行。";
    return result;
  }
  result = ParseMemoryCsv(text);
  // The parser's error is already a full sentence beginning with the line, so the path goes in
  // front and the outcome after it.
  if (!result.ok) result.error = "文件 " + path + " " + result.error + "没有导入任何一行。";
  return result;
}

}  // namespace ocx
