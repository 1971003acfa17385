// The translation memory as a spreadsheet file: comma-separated values with
// the columns key, name and description, one entry a record, quoted where a
// text holds a comma, a quote or a line break, records ended by CR LF.
// Written as UTF-8 with a byte-order mark, which spreadsheet programs on
// Chinese Windows open as it is, or as GBK; read as the program reads its
// other files, whatever an editor saved it as.
#pragma once

#include <string>
#include <vector>

#include "base/outcome.h"
#include "naming/memory_draft.h"
#include "platform/file_port.h"
#include "platform/system_port.h"

namespace ocx {

enum class CsvEncoding { Utf8WithBom, Gbk };

// The first record of an exported file, and the one an import skips.
inline constexpr const char kMemoryCsvHeader[] = "key,name,description";

// The file's text (GBK) for the draft's entries in list order (those not
// removed), the header first. An entry without a key (a hand-edited line
// without "=") is left out: no lookup ever finds it, and no import could
// take it back. `records` (may be null) gets how many were written.
std::string WriteMemoryCsv(const MemoryDraft& draft, int* records = nullptr);

// A file read whole, or the first reason it cannot be: with the record's
// line in the file. Records that are empty lines are skipped; texts are
// trimmed as the memory file trims them, and line breaks in a description
// become CR LF.
struct MemoryCsv {
  bool ok = false;
  std::vector<MemoryRecord> records;
  std::string error;  // GBK, one sentence, naming the line
};
MemoryCsv ParseMemoryCsv(const std::string& text);

// Writes the draft's entries to `path` in `encoding`; the message says how
// many went where, or why none did.
// A GBK text always converts to UTF-8 without loss.
Outcome ExportMemoryCsv(FileSystemPort& files, SystemPort& system, const std::string& path,
                        const MemoryDraft& draft, CsvEncoding encoding);
// Reads and parses the file at `path`. A file that cannot be read, that
// holds characters GBK lacks or NUL bytes, or that has a record the memory
// cannot hold, is refused whole, with the reason.
MemoryCsv ImportMemoryCsv(FileSystemPort& files, SystemPort& system, const std::string& path);

}  // namespace ocx
