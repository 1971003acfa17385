// In-memory stand-ins for the registry, modules, image lists, files, shell,
// host window and process services, for the native tests and benchmarks.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace ocx {

class HeadlessSystem : public SystemPort {
 public:
  bool oleWorks = true;
  int oleInitialized = 0;
  std::string exePath = "C:\\Program Files\\ocxwrap\\ocxwrap.exe";
  bool InitializeOle() override {
    if (oleWorks) ++oleInitialized;
    return oleWorks;
  }
  void UninitializeOle() override { --oleInitialized; }
  std::string ExecutablePath() override { return exePath; }
  // Empty: no such folder.
  std::string appDataDirectory = "C:\\Users\\user\\AppData\\Roaming\\";
  std::string AppDataDirectory() override { return appDataDirectory; }
  std::string documentsDirectory = "C:\\Users\\user\\Documents\\";
  std::string DocumentsDirectory() override { return documentsDirectory; }
  // Through iconv, as the platform would convert.
  bool ConvertToGbk(TextEncoding from, const std::string& bytes, std::string* gbk) override;
  bool ConvertFromGbk(TextEncoding to, const std::string& gbk, std::string* bytes) override;
  bool elevated = true;
  bool IsElevated() override { return elevated; }
};

// The registry in memory. Paths use '\\'; key names compare without ASCII
// case. HKEY_CLASSES_ROOT is read as Windows reads it: the current user's
// HKCU\Software\Classes laid over the machine's classes (the ClassesRoot
// tree here), the user's key winning where both have one; while redirected
// to the user, it is the user's classes alone.
class HeadlessRegistry : public RegistryPort {
 public:
  HeadlessRegistry();
  ~HeadlessRegistry() override;
  // Creates the key (and its parents) and sets its default value. Writes to
  // ClassesRoot go to the machine's classes, or, while redirected, to the
  // user's, as a server's own writes do.
  void SetDefault(RegistryRoot root, std::string path, const std::string& value);
  // Creates the key without a default value.
  void CreateKey(RegistryRoot root, std::string path);
  void SetValue(RegistryRoot root, std::string path, const std::string& name,
                const std::string& value);
  void DeleteTree(RegistryRoot root, std::string path);
  // Makes a key fail to open (as one without access rights).
  void SetUnopenable(RegistryRoot root, std::string path, bool unopenable = true);
  int OpenKeyCount() const { return static_cast<int>(open_.size()); }
  // Whether a key exists in the machine's classes alone / anywhere under root.
  bool HasMachineClassKey(const std::string& path);
  bool HasKey(RegistryRoot root, const std::string& path);
  bool Redirected() const { return redirected_; }
  bool redirectWorks = true;  // false: RedirectClassesToUser fails

  RegistryKey OpenKey(RegistryRoot root, RegistryKey parent, const std::string& path) override;
  void CloseKey(RegistryKey key) override;
  bool EnumKey(RegistryKey key, std::uint32_t index, std::string* name) override;
  bool StoredName(RegistryKey key, std::string* name) override;
  bool QueryDefaultValue(RegistryKey key, const std::string& subkey, std::string* value) override;
  bool QueryValue(RegistryKey key, const std::string& name, std::size_t maxBytes,
                  std::string* value) override;
  bool RedirectClassesToUser() override;
  void RestoreClassesRoot() override;

  struct Node;

 private:
  // An open key: the user's and the machine's node of one class key (either
  // may be missing), or a plain key of the user's hive (user only).
  struct View {
    Node* user = nullptr;
    Node* machine = nullptr;
    std::vector<Node*> merged;  // the children of both, built at the first EnumKey
  };
  Node* Find(Node* from, const std::string& path, bool create);
  // Where a write to `root` goes: the node it starts from and the path below it.
  Node* WriteRoot(RegistryRoot root, std::string* path);
  View ViewBelow(const View& from, const std::string& path);
  std::unique_ptr<Node> classesRoot_;
  std::unique_ptr<Node> currentUser_;
  std::map<RegistryKey, View> open_;
  RegistryKey nextKey_ = 1;
  bool redirected_ = false;
  std::string foldedPath_, part_;  // buffers of Find
};

// Modules as data: each path names a fake module with entry points and
// bitmaps. Loading for code and mapping as data are counted apart.
class HeadlessModules : public ModulePort {
 public:
  struct Bitmap {
    int width = 16;
    int height = 16;
  };
  struct Module {
    std::map<std::string, std::function<HResult()>> entryPoints;
    std::map<std::string, std::function<int(char*, int)>> textFunctions;
    std::map<int, Bitmap> bitmaps;
  };
  // Paths compare without ASCII case, as on Windows.
  std::map<std::string, Module> modules;
  Module& Add(const std::string& path);

  int codeLoads = 0;
  int dataLoads = 0;
  int OpenModules() const { return static_cast<int>(loaded_.size()); }
  int LiveBitmaps() const { return static_cast<int>(bitmaps_.size()); }
  const Bitmap* BitmapOf(BitmapHandle handle) const;

  ModuleHandle LoadModule(const std::string& path) override;
  ModuleHandle LoadDataFile(const std::string& path) override;
  void Unload(ModuleHandle module) override;
  bool CallEntryPoint(ModuleHandle module, const std::string& name, HResult* result) override;
  bool CallTextFunction(ModuleHandle module, const std::string& name, char* text, int number,
                        int* result) override;
  BitmapHandle LoadBitmapResource(ModuleHandle module, int id) override;
  void DeleteBitmap(BitmapHandle bitmap) override;

 private:
  Module* Lookup(const std::string& path);
  std::map<ModuleHandle, Module*> loaded_;
  std::set<ModuleHandle> dataOnly_;  // mapped as data: no code of theirs runs
  std::map<BitmapHandle, Bitmap> bitmaps_;
  std::uintptr_t next_ = 1;
};

class HeadlessImages : public ImageListPort {
 public:
  struct Image {
    BitmapHandle bitmap = 0;  // 0 for the built-in resource image
    int resourceId = 0;
    Rgb mask;
  };
  struct List {
    int width = 0;
    int grow = 0;
    std::vector<Image> images;
  };
  bool failAdds = false;
  std::map<ImageListHandle, List> lists;
  int LiveLists() const { return static_cast<int>(lists.size()); }

  ImageListHandle CreateFromResource(int bitmapId, int width, int grow, Rgb mask) override;
  void Destroy(ImageListHandle list) override { lists.erase(list); }
  int AddMasked(ImageListHandle list, BitmapHandle bitmap, Rgb mask) override;
  int Count(ImageListHandle list) const override;

 private:
  ImageListHandle next_ = 1;
};

// Files in memory. Paths compare without ASCII case; '\\' separates folders;
// a relative path is taken from `currentFolder`.
class HeadlessFiles : public FileSystemPort {
 public:
  std::string currentFolder = "C:\\Users\\user\\Documents\\";
  std::map<std::string, std::string> files;  // key: path folded to lower case
  std::set<std::string> unreadable;          // paths that exist but cannot be read
  // Folded paths whose reading / writing throws std::bad_alloc, as a file of
  // some hundred MiB does under a low address-space limit.
  std::set<std::string> exhaustedReads, exhaustedWrites;
  // Fails ReplaceWith after writing this many bytes (a full disk); -1: never.
  // Counts both the temporary file and a rewrite in place.
  long failWriteAfter = -1;
  std::set<std::string> readOnly;           // folded paths of read-only files
  std::set<std::string> unwritableFolders;  // folded, ending in '\\': no new files there
  std::set<std::string> folders;            // folded, ending in '\\': made by MakeFolder
  // Folders SearchFile looks in for a bare name, in order (program's
  // folder, system folders, PATH).
  std::vector<std::string> searchFolders = {"C:\\Program Files\\ocxwrap\\",
                                            "C:\\Windows\\system32\\", "C:\\Windows\\"};
  // Paths (folded) that name one file under two spellings: alias -> file.
  std::map<std::string, std::string> links;
  // Lock files (folded) held by this process and by other programs; the
  // longest wait asked of a lock that stayed busy.
  std::set<std::string> heldLocks, locksHeldElsewhere;
  int lastLockWait = -1;
  // How the last ReplaceWith went: through a temporary file, rewritten in
  // place, or restored after a failed rewrite.
  enum class LastReplace { None, Temporary, InPlace, Restored } lastReplace = LastReplace::None;
  void Put(const std::string& path, const std::string& bytes);
  void MakeReadOnly(const std::string& path) { readOnly.insert(Key(path)); }
  // A folder where no file can be created (as one without the right to).
  void MakeUnwritable(const std::string& folder) {
    unwritableFolders.insert(FolderKey(Absolute(folder)));
  }
  static std::string FolderKey(const std::string& folder);
  bool Has(const std::string& path) const;
  std::string Get(const std::string& path) const;
  void MakeUnreadable(const std::string& path) { unreadable.insert(Key(path)); }
  static std::string Fold(const std::string& path);
  // The path from the current folder, when it does not start at a drive or
  // a root; its folded form, the key of `files`.
  std::string Absolute(const std::string& path) const;
  std::string Key(const std::string& path) const;

  bool Exists(const std::string& path) override;
  bool ReadAll(const std::string& path, std::string* bytes) override;
  bool ReplaceWith(const std::string& path, const std::string& bytes) override;
  std::vector<std::string> List(const std::string& pattern) override;
  bool Copy(const std::string& from, const std::string& to) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool IsReadOnly(const std::string& path) override;
  bool SameFile(const std::string& a, const std::string& b) override;
  bool SearchFile(const std::string& name, std::string* fullPath) override;
  bool CanWriteIn(const std::string& folder) override;
  bool MakeFolder(const std::string& folder) override;
  // A drive, a folder made or marked unwritable, or one that holds a file.
  bool FolderExists(const std::string& folder) override;
  // Busy while held here or elsewhere; Unavailable in a folder that does not
  // exist or where no file can be made.
  LockOutcome Lock(const std::string& path, int waitMilliseconds,
                   std::unique_ptr<FileLock>* lock) override;

 private:
  std::string Resolve(const std::string& path) const;  // folded, links followed
  std::map<std::string, std::string> originalNames_;   // folded -> as written
};

class HeadlessShell : public ShellPort {
 public:
  std::vector<std::string> opened;      // documents opened through the shell
  std::vector<std::string> helpOpened;  // help files opened in the viewer
  std::vector<std::string> helpClosed;
  bool helpWorks = true;
  void OpenDocument(const std::string& path) override { opened.push_back(path); }
  bool OpenHelpContents(const std::string& file) override {
    helpOpened.push_back(file);
    return helpWorks;
  }
  void CloseHelp(const std::string& file) override { helpClosed.push_back(file); }
};

class HeadlessHostWindow : public HostWindowPort {
 public:
  bool running = false;
  int closeRequests = 0;
  // False: the host ignores the request or hangs; it keeps running.
  bool closes = true;
  bool Find(const std::string& windowClass) override {
    return running && windowClass == "TolvanNewFrame";
  }
  bool FlashAndClose() override {
    ++closeRequests;
    if (closes) running = false;
    return !running;
  }
};

// Controls as data: a CLSID maps to a function that creates the instance,
// and, apart from it, to what the registry holds for the class: its type
// information from the registered library, its registered name and whether
// its key has a Control subkey. A class with nothing registered answers
// kRegDbEClassNotReg everywhere.
class HeadlessControls : public ControlFactoryPort {
 public:
  // All by GuidToString.
  std::map<std::string, std::function<HResult(RefPtr<ControlObject>*)>> factories;
  std::map<std::string, std::function<HResult(TypeInfoPtr*)>> registeredClassInfo;
  std::map<std::string, std::pair<HResult, std::string>> registeredUserTypes;
  std::set<std::string> controlKeys;
  // ProgIDs that ClsidFromString knows, as CLSIDFromString reads them from the registry.
  std::map<std::string, Guid> progIds;
  void Add(const Guid& clsid, std::function<HResult(RefPtr<ControlObject>*)> factory) {
    factories[GuidToString(clsid)] = std::move(factory);
  }
  void AddClassInfo(const Guid& clsid, std::function<HResult(TypeInfoPtr*)> lookup) {
    registeredClassInfo[GuidToString(clsid)] = std::move(lookup);
  }
  // RegisteredClassInfo fails with `hr` (kRegDbEKeyMissing: no TypeLib
  // value; kTypeELibNotRegistered; kTypeECantLoadLibrary: the file is gone).
  void FailClassInfo(const Guid& clsid, HResult hr) {
    AddClassInfo(clsid, [hr](TypeInfoPtr*) { return hr; });
  }
  void SetUserType(const Guid& clsid, const std::string& text) {
    registeredUserTypes[GuidToString(clsid)] = {kOk, text};
  }
  void FailUserType(const Guid& clsid, HResult hr) {
    registeredUserTypes[GuidToString(clsid)] = {hr, std::string()};
  }
  HResult ClsidFromString(const std::string& text, Guid* clsid) override;
  HResult CreateControl(const Guid& clsid, RefPtr<ControlObject>* control) override;
  HResult RegisteredClassInfo(const Guid& clsid, TypeInfoPtr* classInfo) override;
  HResult RegisteredUserType(const Guid& clsid, std::string* text) override;
  bool RegisteredAsControl(const Guid& clsid) override {
    return controlKeys.count(GuidToString(clsid)) > 0;
  }

  // Server files that hold a type library, by folded path: the classes it
  // lists. A file's factory makes and describes those classes as the
  // factories and lookups above do, and knows no others.
  std::map<std::string, std::vector<ServerFileClass>> serverFiles;
  int openServerFiles = 0;  // factories of files alive now
  void AddServerFile(const std::string& path, std::vector<ServerFileClass> classes);
  HResult ReadServerFile(const std::string& path, std::vector<ServerFileClass>* classes) override;
  std::unique_ptr<ControlFactoryPort> OpenServerFile(const std::string& path) override;
};

}  // namespace ocx
