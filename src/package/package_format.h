// The package file ("opk"): GBK text with CR LF lines, "@@" marker lines and
// "##" item lines. The writer lays out a component and its translation table;
// the reader lays a file's names, descriptions and states back over a table
// that loading the named control has built.
#pragma once

#include <functional>
#include <string>

#include "platform/com_types.h"
#include "typemodel/model_records.h"
#include "typemodel/translation_table.h"

namespace ocx {

// The registry form of a GUID; empty text for the all-zero GUID.
std::string GuidText(const Guid& guid);

// The file dialogs' filter for package files.
constexpr char kPackageFilter[] = "组件包装支持库(*.opk)|*.opk|所有文件 (*.*)|*.*||";

// The whole file for a component and its table.
std::string WritePackageText(const ComponentInfo& component, const TranslationTable& table);

// What the reader needs from the wizard while it scans.
struct PackageScanHooks {
  // Language check of the text being scanned (which it may rewrite in place).
  std::function<bool(std::string& text, int code, std::string* message)> checkLanguage;
  // Creates the control and builds the table afresh; shows its own message
  // on failure.
  std::function<bool(const std::string& clsid)> loadControl;
  std::function<void()> resetComponent;
};

struct PackageScanResult {
  std::string error;        // the message to show, empty when none
  bool loadFailed = false;  // the named control could not be loaded
};

// Scans a whole file (any bytes) into the component and the table.
PackageScanResult ScanPackage(std::string& text, ComponentInfo& component, TranslationTable& table,
                              const PackageScanHooks& hooks);

}  // namespace ocx
