// The registered controls, read from HKEY_CLASSES_ROOT\CLSID into a value
// with their toolbox pictures; registering and unregistering servers; the
// loaded component's help file.
#pragma once

#include <string>
#include <vector>

#include "platform/image_list_port.h"
#include "platform/module_port.h"
#include "platform/registry_port.h"
#include "platform/shell_port.h"
#include "base/outcome.h"

namespace ocx {

// Where a class is registered: for every user of the machine (what a
// server's own registration writes to HKEY_CLASSES_ROOT), or for the current
// user alone, under HKEY_CURRENT_USER\Software\Classes.
enum class RegistrationScope { Machine, User };

struct CatalogueEntry {
  std::string clsid;       // the key's name as the registry spells it
  std::string serverPath;  // the in-process server, empty when there is none
  std::string text;        // display name, with the server's file name
  int image = 0;           // index in the catalogue's image list
  RegistrationScope scope = RegistrationScope::Machine;
};

struct Catalogue {
  bool readable = false;                // HKEY_CLASSES_ROOT\CLSID could be opened
  std::vector<CatalogueEntry> entries;  // in registry order
  UniqueImageList images;               // the built-in picture first, then the toolbox pictures
};

struct CataloguePorts {
  RegistryPort& registry;
  ModulePort& modules;
  ImageListPort& images;
};

// Tree pictures are this many pixels wide and the tree's items this high (at 96 DPI).
constexpr int kCatalogueImageWidth = 16;
constexpr int kCatalogueItemHeight = 17;

// Whether a walk reads the controls' toolbox pictures: the console lists
// and looks up controls without them.
enum class CataloguePictures { Read, Skip };

// Walks the registry once. No control code runs: toolbox pictures come from
// modules mapped as data. Without pictures there is no image list and every
// entry's image is 0.
Catalogue ReadCatalogue(const CataloguePorts& ports,
                        CataloguePictures pictures = CataloguePictures::Read);

// The in-process server registered for the class, as its InprocServer32 key
// names it (quotes around a path with spaces taken off): through
// HKEY_CLASSES_ROOT, or in the current user's classes alone.
enum class ClassLookup { ClassesRoot, UserClasses };
bool ServerOfClass(RegistryPort& registry, const std::string& classId, std::string* path,
                   ClassLookup lookup = ClassLookup::ClassesRoot);

// A server path as the registry may hold it, quoted for its spaces, without
// the quotes.
std::string Unquoted(std::string path);

// The entry the catalogue would list for one class id (any letter case;
// the entry spells it as the registry does), without its picture; false
// when the catalogue would not list it.
bool FindCatalogueEntry(const CataloguePorts& ports, const std::string& clsid,
                        CatalogueEntry* entry);

// Where running a server's entry point stopped, for a caller that tells
// more than the message.
struct ServerCallDetail {
  enum class Step { None, Load, Redirect, Export, Result };
  // Load: the module did not load; Redirect: the user's classes could not
  // stand in for HKEY_CLASSES_ROOT; Export: no such entry point.
  Step failedAt = Step::None;
  HResult result = 0;  // the entry point's result, at Result
};

struct RegistrationPorts {
  ModulePort& modules;
  RegistryPort& registry;
};

// Runs a server's DllRegisterServer / DllUnregisterServer. For the User
// scope, what the server writes to HKEY_CLASSES_ROOT goes to the current
// user's classes for the length of the call, and back whatever happens.
// Done and Failed both carry the message to show (the User scope's says
// so); `detail` (may be null) says where it stopped.
Outcome RegisterServer(const RegistrationPorts& ports, const std::string& path,
                       RegistrationScope scope, ServerCallDetail* detail = nullptr);
Outcome UnregisterServer(const RegistrationPorts& ports, const std::string& path,
                         RegistrationScope scope, ServerCallDetail* detail = nullptr);

// Whether a failed machine registration is worth offering for the current
// user alone: the server refused for lack of rights, or ran in a process
// without administrator rights in force.
bool RegisterForUserMayHelp(const ServerCallDetail& detail, bool elevated);

// The question that offers it.
std::string RegisterForUserQuestion();

// The scope as the list and the messages name it.
const char* ScopeName(RegistrationScope scope);

// What is asked before a server's registration is removed, by the window
// and by the console alike.
std::string UnregisterQuestion(const std::string& serverPath);

// The loaded component's help file: compiled HTML help through the shell,
// anything else in the help viewer, which is closed again here.
class ComponentHelp {
 public:
  explicit ComponentHelp(ShellPort& shell) : shell_(shell) {}
  ComponentHelp(const ComponentHelp&) = delete;
  ComponentHelp& operator=(const ComponentHelp&) = delete;
  void Show(const std::string& helpFile);
  void Close();
  const std::string& OpenFile() const { return openFile_; }

 private:
  ShellPort& shell_;
  std::string openFile_;  // the file the help viewer shows, if any
};

}  // namespace ocx
