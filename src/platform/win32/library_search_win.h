// Where the program's libraries come from: the system folder only, so that
// no library of a system name planted beside the program (or in the
// current folder) is ever loaded into it.
#pragma once

namespace ocx {

// Call before the first library other than kernel32 and the C runtime is
// loaded: the programs delay-load every other one, and each entry point
// calls this from a constructor that runs before all others.
void LimitLibrarySearchToSystemFolder();

// An entry point's static object of this type, with init_priority(101),
// runs the call before every other constructor.
struct SystemFolderLibraries {
  SystemFolderLibraries() { LimitLibrarySearchToSystemFolder(); }
};

}  // namespace ocx
