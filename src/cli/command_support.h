// Pieces the commands share: the ports of the subsystems, the memory file,
// the server of a class and the report of a package against its control.
#pragma once

#include <string>

#include "catalogue/catalogue.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "naming/glossary.h"
#include "package/package_compare.h"
#include "package/package_file.h"
#include "platform/command_output.h"
#include "platform/platform.h"

namespace ocx::cli {

inline PackagePorts PackagePortsOf(Platform& platform) {
  return PackagePorts{platform.files, platform.registry, platform.modules, platform.controls,
                      platform.system};
}

// --memory FILE, or the memory the window uses (beside the program, or in
// the user's folder where the program's cannot be written).
MemoryLocation MemoryLocationOf(const CommandArgs& args, Platform& platform);

// Opens the memory at its location and, the first time it moves to the
// user's folder, says where it is kept; what else the user should know
// about it goes to standard error too.
void OpenMemory(TranslationMemory& memory, const MemoryLocation& location, CommandOutput& output);
// Writes the memory back, its notices to standard error; false when it
// could not be written.
bool SaveMemory(TranslationMemory& memory, CommandOutput& output);
// For a command whose own work is done: a memory that could not be written
// although the command taught it something is said, and the command's
// result stands.
void SaveMemoryAfterWork(TranslationMemory& memory, CommandOutput& output);
// Opens the glossary beside the program and the user's own; one that
// cannot be read is said.
void OpenGlossary(Glossary& glossary, Platform& platform, CommandOutput& output);

// The catalogue as the console reads it: without pictures, which would cost
// every command.
Catalogue ReadCatalogueOf(Platform& platform);

// The catalogue's text of a control without the "  (file.ocx)" it appends,
// so that the columns of `list` cut cleanly.
std::string DisplayName(const CatalogueEntry& entry);

// Why a file could not be read or written, or a control not loaded, as the
// tail of a failure's aside ("：找不到文件"); empty when nothing more is known.
std::string WhyNotRead(Platform& platform, const std::string& path);
std::string WhyNotWritten(Platform& platform, const std::string& path);
std::string WhyNotLoaded(Platform& platform, const std::string& classId);
// The same for a package: its file, else the class it names.
std::string WhyPackageNotLoaded(Platform& platform, const std::string& path);

// A package read with characters replaced, on standard error: the file, the
// count and where its bytes are kept (may be empty); nothing when none was.
void ReportReadLoss(CommandOutput& output, const std::string& path, const TextLoss& loss,
                    const std::string& keptAs = std::string());

// "已有文件 X" met without --overwrite: the question and the option, exit 1.
int StopForExistingFile(CommandOutput& output, const std::string& path);

// Per kind: items in the file, matched, stale (dropped on the next save),
// missing (members the file lacks) and without a Chinese name, then the keys
// of the stale and missing ones.
void PrintComparison(CommandOutput& output, const Document& document,
                     const PackageComparison& comparison);

// With --accept-suggestions every proposed name of the document becomes the
// user's own before the save, so that the memory takes it as well; returns
// how many names the glossary proposed, accepted or not.
int TakeSuggestions(const CommandArgs& args, Document& document);
// After a save: how many names are the glossary's proposals, and whether
// the memory took them.
void SaySuggestions(CommandOutput& output, int suggestions, bool accepted);

// The last line of wrap, update and check: how many members that are on and
// supported have a Chinese name, per kind and in all, as the window shows it.
void PrintNamingProgress(CommandOutput& output, const Document& document);

}  // namespace ocx::cli
