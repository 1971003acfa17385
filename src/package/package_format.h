// The package file ("opk"): GBK text with CR LF lines, "@@" marker lines and
// "##" item lines. The writer lays out a component and its translation table;
// the reader loads the control a file names and lays the file's names,
// descriptions and states over the rows that loading built.
#pragma once

#include <functional>
#include <string>

#include "files/text_files.h"
#include "platform/com_types.h"
#include "base/outcome.h"
#include "typemodel/load_control.h"
#include "typemodel/translation_table.h"

namespace ocx {

// The registry form of a GUID; empty text for the all-zero GUID.
std::string GuidText(const Guid& guid);

// The file dialogs' filter for package files.
constexpr char kPackageFilter[] = "组件包装支持库(*.opk)|*.opk|所有文件 (*.*)|*.*||";

// The whole file for a component and its table.
std::string WritePackageText(const ComponentInfo& component, const TranslationTable& table);

// Told of an item line read into a section of a loaded control: `matched`
// when the control has a row of that key.
using PackageItemHook =
    std::function<void(MemberKind kind, const std::string& key, const std::string& name,
                       const std::string& description, ItemState state, bool matched)>;

// What the reader needs while it scans.
struct PackageReadHooks {
  // Language check of the text being scanned (which it may rewrite in place);
  // false with the message to show when the language cannot be used.
  std::function<bool(std::string& text, int code, std::string* message)> checkLanguage;
  // Loads a control afresh, with no suggestions: the file brings its names.
  std::function<LoadedControl(const std::string& clsid)> loadControl;
  // Told of every item line (may be empty).
  PackageItemHook onItem;
};

struct PackageReadResult {
  // Failed with the message to show (the file's own fault, or the named
  // control's load failure); the document is empty then.
  Outcome outcome;
  bool loadFailed = false;  // the failure was the named control's load
  Document document;
  // What reading the file cost: its encoding, and the characters replaced
  // by '?' (ReadPackageFile fills it in; the text alone has no such loss).
  TextLoss loss;
};

// Reads a whole file (any bytes). A file that names no control is a failure
// ("指定包装文件无效!"), and so is one in which not one section or item line
// is found for a control that has members: it was not read as what it is.
// Only the control that PackageClassId names is loaded.
PackageReadResult ReadPackageText(std::string text, const PackageReadHooks& hooks);

// The class id a package names: the value of its last "@@ CLSID" line (any
// line but the first), empty when there is none or that line has no '='.
// The writer writes one such line; of several in a hand-edited file the
// last one wins, as it always has for loading, so that loading, checking
// and installing agree on the control.
std::string PackageClassId(std::string text);

}  // namespace ocx
