// Loading a control: creating it once, reading its names and its default and
// event interfaces, and building the rows of its translation table.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_port.h"
#include "platform/type_info_port.h"
#include "base/outcome.h"
#include "typemodel/name_composer.h"
#include "typemodel/translation_table.h"

namespace ocx {

// Where a new row's name and description come from before the user types
// any: the translation memory, a glossary, or nothing while a package file
// is being read (the file itself brings them).
class NameSuggestions {
 public:
  virtual ~NameSuggestions() = default;
  // Fills what it knows for a short key (a member, parameter or constant
  // name); leaves the texts alone and returns false when it knows nothing.
  virtual bool Suggest(const std::string& shortKey, std::string* name,
                       std::string* description) const = 0;
  // The same for a row that has no name yet, knowing what the row names,
  // for a constant how many leading bytes the constants of its enumeration
  // share (a glossary may compose a name from the rest), and the scope the
  // name stands in (the interface's and control's names; for a constant
  // those and its enumeration's constants), which may decide a word's sense.
  virtual bool SuggestName(const std::string& shortKey, NameRole /*role*/,
                           std::size_t /*sharedPrefix*/, std::string* name,
                           std::string* description, std::string_view /*scope*/ = {}) const {
    return Suggest(shortKey, name, description);
  }
};

// Whether a load looks for the help file the control's library names: the
// window offers it, a console command that only writes a package does not
// (the search walks the whole search path).
enum class HelpFileLookup { Search, Skip };

struct ControlPorts {
  ControlFactoryPort& controls;
  FileSystemPort& files;
  HelpFileLookup helpFile = HelpFileLookup::Search;
};

struct LoadedControl {
  Outcome outcome;    // Failed with the message to show; the document is empty then
  Document document;  // the control's class id, names, models and rows
};

// Loads the control of `clsidText` (any text; it must name a class id).
// A new row's name comes from `suggestions` (the memory), else the stock
// name of its dispatch identifier, else `fallback` (the glossary); its
// description from `suggestions`, else the documentation, else `fallback`.
// Either may be null. The document holds no type description: its rows
// carry the parameters, enumerations and constants the editing needs.
LoadedControl LoadControl(const ControlPorts& ports, const std::string& clsidText,
                          const NameSuggestions* suggestions,
                          const NameSuggestions* fallback = nullptr);

// Adds the rows of one loaded interface model (Property, Event or Method,
// read through `typeInfo`) or, for Constant, of the enumerations the
// properties use; false when the interface's own name cannot be used.
bool BuildTranslationRows(Document& document, TypeInfo& typeInfo, MemberKind kind,
                          const NameSuggestions* suggestions,
                          const NameSuggestions* fallback = nullptr);

}  // namespace ocx
