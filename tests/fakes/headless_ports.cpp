/*
 * Implements in-memory versions of the platform's ports, so tests can set up a machine as plain
 * data and look at it afterwards. Names and paths are folded to lower case before they serve as
 * map keys, with steps over double-byte characters, and the original spelling is kept apart for
 * listings. The registry, modules and image lists hand out numeric handles from rising counters,
 * starting at 1, so 0 means failure and a closed handle is not found again. Registry writes and
 * reads of the class root both depend on one redirect flag. File calls turn a path into an
 * absolute folded key, most of them following an alias too, and then consult sets of marks that
 * make chosen paths fail.
 */
#include "fakes/headless_ports.h"

// The C library's converter; the Windows build of these adapters (for the
// tests under Wine) has none and converts nothing.
#if __has_include(<iconv.h>)
#include <iconv.h>
// Selects the iconv pair of conversions below; without it the pair that copies bytes unchanged is
// built.
#define OCX_HAVE_ICONV 1
#endif

#include <algorithm>
#include <cerrno>
#include <new>
#include <unordered_map>

#include "path/path.h"
#include "text/gbk.h"

namespace ocx {

// --- registry ---

// Key names fold ASCII letters only, stepping over double-byte characters.
static std::string FoldKeyName(const std::string& name) {
  // Folding swaps byte for byte, so the result has the length of the input.
  std::string folded = name;
  // The second byte of a GBK character can lie in the range of 'A' to 'Z'. A walk byte by byte
  // would alter it and so turn one character into another.
  for (std::size_t pos = 0; pos < folded.size(); pos += gbk::CharLength(folded, pos)) {
    char& c = folded[pos];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// One key of the tree. `children` owns the subkeys and gives their order, `index` only points at
// them, and both must change together. The unique_ptr keeps a node's address fixed while the
// vector grows, which the index and the views of open keys rely on.
struct HeadlessRegistry::Node {
  std::string name;
  bool hasDefault = false;
  std::string defaultValue;
  std::map<std::string, std::string> values;
  std::vector<std::unique_ptr<Node>> children;  // in creation order
  // Children by folded name: a real registry finds a subkey without a scan,
  // and the catalogue benchmark fills one key with thousands.
  std::unordered_map<std::string, Node*> index;
  bool unopenable = false;

  // Expects a name that is folded already; one with capitals is not found.
  Node* ChildFolded(const std::string& folded) {
    auto it = index.find(folded);
    return it == index.end() ? nullptr : it->second;
  }
  // Does not look for an existing child of that name. Find does so first; a second one would take
  // over the index entry and still be listed twice.
  Node* AddChild(const std::string& childName) {
    children.push_back(std::make_unique<Node>());
    Node* child = children.back().get();
    child->name = childName;
    index[FoldKeyName(childName)] = child;
    return child;
  }
  // Drops the index entry and then the node, whose whole subtree goes with it.
  void RemoveChild(const std::string& childName) {
    index.erase(FoldKeyName(childName));
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [&](const std::unique_ptr<Node>& c) {
                                    return gbk::EqualsNoCase(c->name, childName);
                                  }),
                   children.end());
  }
};

HeadlessRegistry::HeadlessRegistry()
    : classesRoot_(std::make_unique<Node>()), currentUser_(std::make_unique<Node>()) {
  // Every Windows has the class list, if empty; the wizard warns without it.
  Find(classesRoot_.get(), "CLSID", true);
}
// Defined here because destroying a unique_ptr<Node> needs the complete Node, which the header
// only declares.
HeadlessRegistry::~HeadlessRegistry() = default;

// Walks down from `from` one path part at a time. "CLSID\\{A}" looks up "clsid" (bytes 0 to 4),
// then "{a}" (bytes 6 to 8). An empty path gives `from` itself. Without `create` a missing part
// ends the walk with null; with it the missing keys are added on the way.
HeadlessRegistry::Node* HeadlessRegistry::Find(Node* from, const std::string& path, bool create) {
  // Folded once, looked up part by part in reused buffers: the walk over
  // thousands of classes should measure the wizard, not this stand-in.
  foldedPath_.assign(path);
  for (std::size_t pos = 0; pos < foldedPath_.size(); pos += gbk::CharLength(foldedPath_, pos)) {
    char& c = foldedPath_[pos];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  Node* node = from;
  std::size_t start = 0;
  while (node && start <= path.size()) {
    // Separators are sought in the unfolded path. Its offsets hold for the folded copy too, since
    // folding keeps the length.
    std::size_t end = gbk::FindFirst(path, '\\', start);
    if (end == std::string::npos) end = path.size();
    // Empty parts are stepped over, so a leading, doubled or trailing backslash changes nothing.
    if (end > start) {
      part_.assign(foldedPath_, start, end - start);
      Node* child = node->ChildFolded(part_);
      // The new key takes its name from the path as written, so that listings show the caller's
      // capitals.
      if (!child && create) child = node->AddChild(path.substr(start, end - start));
      node = child;
    }
    start = end + 1;
  }
  return node;
}

namespace {

const char kUserClasses[] = "Software\\Classes";

}  // namespace

// May rewrite `path`, which is why the writers take theirs by value. While redirected,
// "CLSID\\{A}" under ClassesRoot becomes "Software\\Classes\\CLSID\\{A}" under the current user.
HeadlessRegistry::Node* HeadlessRegistry::WriteRoot(RegistryRoot root, std::string* path) {
  if (root == RegistryRoot::CurrentUser) return currentUser_.get();
  if (!redirected_) return classesRoot_.get();
  *path = std::string(kUserClasses) + "\\" + *path;
  return currentUser_.get();
}

void HeadlessRegistry::SetDefault(RegistryRoot root, std::string path, const std::string& value) {
  // Find takes the path by reference, so it sees WriteRoot's change whichever argument is
  // evaluated first. With a path passed by value, that order would matter.
  Node* node = Find(WriteRoot(root, &path), path, true);
  node->hasDefault = true;
  node->defaultValue = value;
}

void HeadlessRegistry::CreateKey(RegistryRoot root, std::string path) {
  Find(WriteRoot(root, &path), path, true);
}

void HeadlessRegistry::SetValue(RegistryRoot root, std::string path, const std::string& name,
                                const std::string& value) {
  Find(WriteRoot(root, &path), path, true)->values[name] = value;
}

// Removes the key from its parent's children. A missing parent is not created, and a path without
// a backslash names a child of the starting node.
void HeadlessRegistry::DeleteTree(RegistryRoot root, std::string path) {
  Node* from = WriteRoot(root, &path);
  // Split only after WriteRoot, which may have put the user's class folder in front.
  std::size_t slash = gbk::FindLast(path, '\\');
  Node* parent = slash == std::string::npos ? from : Find(from, path.substr(0, slash), false);
  if (!parent) return;
  parent->RemoveChild(slash == std::string::npos ? path : path.substr(slash + 1));
}

// Creates the key when it is missing, so a test can mark a key it has not written before.
void HeadlessRegistry::SetUnopenable(RegistryRoot root, std::string path, bool unopenable) {
  Find(WriteRoot(root, &path), path, true)->unopenable = unopenable;
}

// Looks at the machine's tree directly, past the user's overlay, the redirect and the unopenable
// mark.
bool HeadlessRegistry::HasMachineClassKey(const std::string& path) {
  return Find(classesRoot_.get(), path, false) != nullptr;
}

// Asks through OpenKey, so it sees the merged view, and a key marked unopenable counts as absent.
// Closing key 0 after a failed open erases nothing.
bool HeadlessRegistry::HasKey(RegistryRoot root, const std::string& path) {
  RegistryKey key = OpenKey(root, 0, path);
  CloseKey(key);
  return key != 0;
}

// Follows the path in both trees separately. A side that lacks the key stays null, and a view with
// both sides null means the key does not exist.
HeadlessRegistry::View HeadlessRegistry::ViewBelow(const View& from, const std::string& path) {
  View view;
  if (from.user) view.user = Find(from.user, path, false);
  if (from.machine) view.machine = Find(from.machine, path, false);
  return view;
}

// With a parent the root is ignored and the path is taken below the parent's view; an unknown or
// closed parent gives 0. No view with both nodes missing is stored, so the other methods may count
// on one being there.
RegistryKey HeadlessRegistry::OpenKey(RegistryRoot root, RegistryKey parent,
                                      const std::string& path) {
  View view;
  if (parent != 0) {
    auto it = open_.find(parent);
    if (it == open_.end()) return 0;
    view = ViewBelow(it->second, path);
  } else if (root == RegistryRoot::CurrentUser) {
    view.user = Find(currentUser_.get(), path, false);
  } else {
    View top;
    // Null when the user has no classes of their own; ViewBelow then leaves that side empty.
    top.user = Find(currentUser_.get(), kUserClasses, false);
    // While redirected HKEY_CLASSES_ROOT is the user's classes alone, as the
    // platform's override of the predefined key makes it.
    if (!redirected_) top.machine = classesRoot_.get();
    view = ViewBelow(top, path);
  }
  if (!view.user && !view.machine) return 0;
  // One marked side refuses the whole key. Only the key at the end of the path is tested, so a
  // child of a marked key still opens.
  if ((view.user && view.user->unopenable) || (view.machine && view.machine->unopenable)) return 0;
  RegistryKey key = nextKey_++;
  open_[key] = std::move(view);
  return key;
}

void HeadlessRegistry::CloseKey(RegistryKey key) {
  open_.erase(key);
}

bool HeadlessRegistry::EnumKey(RegistryKey key, std::uint32_t index, std::string* name) {
  auto it = open_.find(key);
  if (it == open_.end()) return false;
  // A reference, so that the merged list built below stays with the open key for the next index.
  View& view = it->second;
  // With one side there is nothing to merge: children come in creation order, straight from the
  // node.
  if (!view.user || !view.machine) {
    Node* node = view.user ? view.user : view.machine;
    if (index >= node->children.size()) return false;
    *name = node->children[index]->name;
    return true;
  }
  // Built once for each open key, so indexes stay steady through an enumeration. Children added
  // after that show up when the key is opened anew.
  if (view.merged.empty()) {
    // The user's children go in first; a machine child is added only where the user has none of
    // that folded name. User "B" with machine "b" and "A" lists "A", "B".
    for (const auto& child : view.user->children) view.merged.push_back(child.get());
    for (const auto& child : view.machine->children)
      if (!view.user->ChildFolded(FoldKeyName(child->name))) view.merged.push_back(child.get());
    // Windows lists the merged view in the order of the names.
    std::stable_sort(view.merged.begin(), view.merged.end(), [](const Node* a, const Node* b) {
      return FoldKeyName(a->name) < FoldKeyName(b->name);
    });
  }
  if (index >= view.merged.size()) return false;
  *name = view.merged[index]->name;
  return true;
}

// Gives the last part of the key's path, spelled as when it was created. A key opened at a root
// has an empty name.
bool HeadlessRegistry::StoredName(RegistryKey key, std::string* name) {
  auto it = open_.find(key);
  if (it == open_.end()) return false;
  // The user's key wins in the merged view, as it does in the listing.
  const View& view = it->second;
  *name = (view.user ? view.user : view.machine)->name;
  return true;
}

// An empty `subkey` asks for the default value of the open key itself.
bool HeadlessRegistry::QueryDefaultValue(RegistryKey key, const std::string& subkey,
                                         std::string* value) {
  auto it = open_.find(key);
  if (it == open_.end()) return false;
  View below = subkey.empty() ? it->second : ViewBelow(it->second, subkey);
  // The user's key, where there is one, stands for the class.
  Node* node = below.user ? below.user : below.machine;
  // The mark is tested here as well, because a subkey reached by path has not gone through
  // OpenKey. It counts for the chosen node alone: a user's key hides a marked machine key.
  if (!node || node->unopenable) return false;
  // RegQueryValue gives an empty text for a key without a default value.
  // The value ends at its first NUL, as on the platform.
  *value = node->hasDefault ? node->defaultValue.substr(0, node->defaultValue.find('\0'))
                            : std::string();
  return true;
}

bool HeadlessRegistry::QueryValue(RegistryKey key, const std::string& name, std::size_t maxBytes,
                                  std::string* value) {
  auto it = open_.find(key);
  if (it == open_.end()) return false;
  // The machine's key is not consulted for a value that the user's key lacks.
  Node* node = it->second.user ? it->second.user : it->second.machine;
  // Value names compare without ASCII case, as on the platform.
  auto v = std::find_if(node->values.begin(), node->values.end(),
                        [&](const auto& entry) { return gbk::EqualsNoCase(entry.first, name); });
  if (v == node->values.end()) return false;
  // The limit counts the terminating NUL: a value of 4 bytes needs a `maxBytes` of 5. The full
  // stored size is measured, including what follows an embedded NUL.
  if (v->second.size() + 1 > maxBytes) return false;
  // Without a NUL this is npos, and substr then takes the whole value.
  std::size_t nul = v->second.find('\0');
  *value = v->second.substr(0, nul);
  return true;
}

// Affects later opens and writes; keys open already keep the view they were given. A failure
// leaves the state as it was.
bool HeadlessRegistry::RedirectClassesToUser() {
  if (!redirectWorks) return false;
  redirected_ = true;
  return true;
}

// Ends the redirect but keeps what was written meanwhile: those keys stay in the user's classes
// and show through the overlay.
void HeadlessRegistry::RestoreClassesRoot() {
  redirected_ = false;
}

// --- modules ---

static std::string FoldPath(const std::string& path) {
  // "C:/Dir/A.ocx" and "c:\\dir\\a.ocx" both become "c:\\dir\\a.ocx". Like the folding of key
  // names this keeps the length, which List relies on.
  std::string folded = path;
  for (std::size_t pos = 0; pos < folded.size(); pos += gbk::CharLength(folded, pos)) {
    char& c = folded[pos];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '/') c = '\\';
  }
  return folded;
}

// Returns the module of that path, made empty if it is new. The reference survives later
// additions, since a map does not move its elements; loaded handles point at them in the same way.
HeadlessModules::Module& HeadlessModules::Add(const std::string& path) {
  return modules[FoldPath(path)];
}

HeadlessModules::Module* HeadlessModules::Lookup(const std::string& path) {
  auto it = modules.find(FoldPath(path));
  return it == modules.end() ? nullptr : &it->second;
}

// Every successful load gives a fresh handle, even for a path loaded before, and each needs its
// own Unload. A path that was not added gives 0 and is not counted.
ModuleHandle HeadlessModules::LoadModule(const std::string& path) {
  Module* module = Lookup(path);
  if (!module) return 0;
  ++codeLoads;
  ModuleHandle handle = next_++;
  loaded_[handle] = module;
  return handle;
}

ModuleHandle HeadlessModules::LoadDataFile(const std::string& path) {
  Module* module = Lookup(path);
  if (!module) return 0;
  ++dataLoads;
  ModuleHandle handle = next_++;
  loaded_[handle] = module;
  // The mark makes the calls below refuse this handle, while its bitmaps can still be loaded.
  dataOnly_.insert(handle);
  return handle;
}

// Bitmaps already loaded from the module live on, being copies with handles of their own.
void HeadlessModules::Unload(ModuleHandle module) {
  loaded_.erase(module);
  dataOnly_.erase(module);
}

// The return value says whether the function was found and run; its own success or failure is in
// `result`, untouched when nothing ran. Names must match in case.
bool HeadlessModules::CallEntryPoint(ModuleHandle module, const std::string& name,
                                     HResult* result) {
  auto it = loaded_.find(module);
  if (it == loaded_.end() || dataOnly_.count(module)) return false;
  auto entry = it->second->entryPoints.find(name);
  if (entry == it->second->entryPoints.end()) return false;
  *result = entry->second();
  return true;
}

bool HeadlessModules::CallTextFunction(ModuleHandle module, const std::string& name, char* text,
                                       int number, int* result) {
  auto it = loaded_.find(module);
  if (it == loaded_.end() || dataOnly_.count(module)) return false;
  auto entry = it->second->textFunctions.find(name);
  if (entry == it->second->textFunctions.end()) return false;
  *result = entry->second(text, number);
  return true;
}

// Accepts modules loaded either way. The copy lasts until DeleteBitmap.
BitmapHandle HeadlessModules::LoadBitmapResource(ModuleHandle module, int id) {
  auto it = loaded_.find(module);
  if (it == loaded_.end()) return 0;
  auto bitmap = it->second->bitmaps.find(id);
  if (bitmap == it->second->bitmaps.end()) return 0;
  // Drawn from the same counter as module handles, so within this object no number names both a
  // module and a bitmap.
  BitmapHandle handle = next_++;
  bitmaps_[handle] = bitmap->second;
  return handle;
}

void HeadlessModules::DeleteBitmap(BitmapHandle bitmap) {
  bitmaps_.erase(bitmap);
}

// The pointer holds until that bitmap is deleted.
const HeadlessModules::Bitmap* HeadlessModules::BitmapOf(BitmapHandle handle) const {
  auto it = bitmaps_.find(handle);
  return it == bitmaps_.end() ? nullptr : &it->second;
}

// --- image lists ---

ImageListHandle HeadlessImages::CreateFromResource(int bitmapId, int width, int grow, Rgb mask) {
  ImageListHandle handle = next_++;
  List& list = lists[handle];
  list.width = width;
  list.grow = grow;
  // The resource counts as a single image at index 0, whatever its width, so the first bitmap
  // added gets index 1.
  list.images.push_back(Image{0, bitmapId, mask});
  return handle;
}

// Returns the index of the new image, or -1 with the list unchanged.
int HeadlessImages::AddMasked(ImageListHandle list, BitmapHandle bitmap, Rgb mask) {
  auto it = lists.find(list);
  if (failAdds || it == lists.end() || bitmap == 0) return -1;
  it->second.images.push_back(Image{bitmap, 0, mask});
  return static_cast<int>(it->second.images.size()) - 1;
}

int HeadlessImages::Count(ImageListHandle list) const {
  auto it = lists.find(list);
  return it == lists.end() ? 0 : static_cast<int>(it->second.images.size());
}

// --- system ---

#ifdef OCX_HAVE_ICONV
namespace {

// Runs one iconv conversion over all of `in`; an input sequence it cannot
// take is skipped (`skip` bytes) and `stand_in` written instead. False when
// anything was skipped.
bool Iconv(const char* to, const char* from, const std::string& in, std::size_t skip,
           const std::string& standIn, std::string* out) {
  // A pair of encodings the converter does not know fails here, before `out` is touched.
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  bool intact = true;
  char* input = const_cast<char*>(in.data());
  std::size_t inputLeft = in.size();
  std::string result;
  char buffer[4096];
  while (inputLeft > 0) {
    char* output = buffer;
    std::size_t outputLeft = sizeof buffer;
    std::size_t done = iconv(converter, &input, &inputLeft, &output, &outputLeft);
    // Appended before the error is looked at, since iconv may have converted a good part before it
    // stopped.
    result.append(buffer, static_cast<std::size_t>(output - buffer));
    if (done != static_cast<std::size_t>(-1)) break;
    // Only the buffer was full: nothing is lost, and the next round goes on from where the input
    // stands.
    if (errno == E2BIG) continue;
    // EILSEQ (no such character, or malformed) or EINVAL (cut short).
    intact = false;
    result += standIn;
    // At a cut-short end fewer bytes than `skip` may be left, as with one stray byte of UTF-16.
    // Taking 2 from 1 would wrap the unsigned count.
    std::size_t step = std::min(skip, inputLeft);
    input += step;
    inputLeft -= step;
  }
  iconv_close(converter);
  out->swap(result);
  return intact;
}

}  // namespace

bool HeadlessSystem::ConvertToGbk(TextEncoding from, const std::string& bytes, std::string* gbk) {
  // Bytes that are said to be GBK are handed on unexamined.
  if (from == TextEncoding::Gbk) {
    *gbk = bytes;
    return true;
  }
  // Through UTF-32 first, so that an unmappable character is one 4-byte unit.
  const char* source = from == TextEncoding::Utf8      ? "UTF-8"
                       : from == TextEncoding::Utf16Le ? "UTF-16LE"
                                                       : "UTF-16BE";
  std::string wide;
  bool intact = Iconv("UTF-32LE", source, bytes, from == TextEncoding::Utf8 ? 1 : 2,
                      std::string("\x3F\0\0\0", 4), &wide);
  // The conversion comes before `&& intact` so that it runs, and fills `gbk`, even after a loss in
  // the first step. A 4-byte UTF-8 emoji is one unit here and becomes a single '?'.
  return Iconv("GBK", "UTF-32LE", wide, 4, "?", gbk) && intact;
}

bool HeadlessSystem::ConvertFromGbk(TextEncoding to, const std::string& gbk, std::string* bytes) {
  if (to == TextEncoding::Gbk) {
    *bytes = gbk;
    return true;
  }
  const char* target = to == TextEncoding::Utf8      ? "UTF-8"
                       : to == TextEncoding::Utf16Le ? "UTF-16LE"
                                                     : "UTF-16BE";
  // Skips one byte at a time, so a bad lead byte does not take the next character with it. "a\xD6"
  // to UTF-8 gives "a?" and false.
  return Iconv(target, "GBK", gbk, 1, "?", bytes);
}
#else
// Reports any source but GBK as not intact, even plain ASCII, because nothing was converted.
bool HeadlessSystem::ConvertToGbk(TextEncoding from, const std::string& bytes, std::string* gbk) {
  *gbk = bytes;
  return from == TextEncoding::Gbk;
}

bool HeadlessSystem::ConvertFromGbk(TextEncoding to, const std::string& gbk, std::string* bytes) {
  *bytes = gbk;
  return to == TextEncoding::Gbk;
}
#endif

// --- files ---

std::string HeadlessFiles::Fold(const std::string& path) {
  return FoldPath(path);
}

std::string HeadlessFiles::Absolute(const std::string& path) const {
  // Full ("C:\\x", "\\\\server\\x") and drive- or root-relative ("C:x", "\\x")
  // paths stand as they are; anything else starts in the current folder.
  if (path.empty() || path[0] == '\\' || path[0] == '/' || (path.size() >= 2 && path[1] == ':'))
    return path;
  std::string folder = currentFolder;
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  std::size_t at = 0;
  for (;;) {
    if (path.compare(at, 2, ".\\") == 0 || path.compare(at, 2, "./") == 0) {
      at += 2;
    } else if (path.compare(at, 3, "..\\") == 0 || path.compare(at, 3, "../") == 0) {
      at += 3;
      // The last character is the folder's own backslash and is left out, so that the search finds
      // the one before it.
      std::size_t parent = folder.size() > 1
                               ? gbk::FindLast(folder.substr(0, folder.size() - 1), '\\')
                               : std::string::npos;
      // Stops at the top: "C:\\" has no earlier backslash, and in "\\\\server\\" the one found is
      // at 1, part of the prefix. In "C:\\x\\" it is at 2, which leaves "C:\\".
      if (parent != std::string::npos && parent >= 2) folder.resize(parent + 1);
    } else {
      break;
    }
  }
  return folder + path.substr(at);
}

// Does not follow `links`; Resolve does.
std::string HeadlessFiles::Key(const std::string& path) const {
  return Fold(Absolute(path));
}

// Sets up a file directly: marks, folders and links are not consulted, and an existing file is
// overwritten.
void HeadlessFiles::Put(const std::string& path, const std::string& bytes) {
  files[Key(path)] = bytes;
  originalNames_[Key(path)] = Absolute(path);
}

bool HeadlessFiles::Has(const std::string& path) const {
  return files.count(Resolve(path)) != 0;
}

// A missing file and an empty one both give an empty string; Has tells them apart.
std::string HeadlessFiles::Get(const std::string& path) const {
  auto it = files.find(Key(path));
  return it == files.end() ? std::string() : it->second;
}

bool HeadlessFiles::Exists(const std::string& path) {
  return Has(path);
}

bool HeadlessFiles::ReadAll(const std::string& path, std::string* bytes) {
  // Tested first, so a path can be made to throw whether or not a file is there.
  if (exhaustedReads.count(Resolve(path))) throw std::bad_alloc();
  auto it = files.find(Resolve(path));
  if (it == files.end() || unreadable.count(it->first)) return false;
  *bytes = it->second;
  return true;
}

// The closing backslash keeps "c:\\a" from matching files of "c:\\ab". The folder is not made
// absolute here; callers do that first.
std::string HeadlessFiles::FolderKey(const std::string& folder) {
  std::string key = Fold(folder);
  if (key.empty() || key.back() != '\\') key += '\\';
  return key;
}

// Follows one link and no chain. The target is used as it stands, so it must be a folded absolute
// path.
std::string HeadlessFiles::Resolve(const std::string& path) const {
  std::string key = Key(path);
  auto link = links.find(key);
  return link == links.end() ? key : link->second;
}

// Succeeds through a temporary file where the folder takes new files, and otherwise by rewriting a
// file that exists. In each case that returns false the stored bytes are unchanged.
bool HeadlessFiles::ReplaceWith(const std::string& path, const std::string& bytes) {
  // Reset first, so that a refusal does not show the outcome of an earlier call.
  lastReplace = LastReplace::None;
  std::string key = Resolve(path);
  if (exhaustedWrites.count(key)) throw std::bad_alloc();
  std::size_t slash = gbk::FindLast(key, '\\');
  if (slash == std::string::npos) return false;  // no folder, not even the current one
  if (readOnly.count(key)) return false;
  // With a limit of 10, 10 bytes fit and 11 do not; a negative limit never fails.
  bool fits = failWriteAfter < 0 || static_cast<long>(bytes.size()) <= failWriteAfter;
  auto it = files.find(key);
  if (!unwritableFolders.count(key.substr(0, slash + 1))) {
    if (!fits) return false;  // the temporary file is removed, the target untouched
    lastReplace = LastReplace::Temporary;
  } else {
    // No temporary file can be made; an existing target is rewritten.
    if (it == files.end()) return false;
    if (!fits) {
      lastReplace = LastReplace::Restored;  // old bytes written back
      return false;
    }
    lastReplace = LastReplace::InPlace;
  }
  files[key] = bytes;
  // A file that has a recorded name keeps its spelling when it is replaced under another.
  if (!originalNames_.count(key)) originalNames_[key] = Absolute(path);
  return true;
}

// A mark on a path without a file does not count.
bool HeadlessFiles::IsReadOnly(const std::string& path) {
  std::string key = Resolve(path);
  return files.count(key) && readOnly.count(key);
}

// The file has to exist: two equal spellings of a missing path are not the same file.
bool HeadlessFiles::SameFile(const std::string& a, const std::string& b) {
  std::string first = Resolve(a);
  return files.count(first) && first == Resolve(b);
}

bool HeadlessFiles::SearchFile(const std::string& name, std::string* fullPath) {
  if (name.empty()) return false;
  // A name with a folder is checked at that place alone and not sought in the search folders.
  if (HasFolder(name)) {
    if (!files.count(Resolve(name))) return false;
    *fullPath = Absolute(name);
    return true;
  }
  // The first folder that holds the file wins. The current folder is not tried unless it is
  // listed.
  for (const std::string& folder : searchFolders) {
    std::string candidate = folder;
    if (!candidate.empty() && candidate.back() != '\\') candidate += '\\';
    candidate += name;
    if (files.count(Resolve(candidate))) {
      *fullPath = candidate;
      return true;
    }
  }
  return false;
}

// Looks at the marks alone, so a folder that does not exist counts as writable. Lock asks
// FolderExists as well for that reason.
bool HeadlessFiles::CanWriteIn(const std::string& folder) {
  return !unwritableFolders.count(FolderKey(Absolute(folder)));
}

// Neither needs nor records the parent folders. For "C:\\a\\b" the key is "c:\\a\\b\\" and the
// parent tested is "c:\\a\\"; if that is marked unwritable, the call succeeds only for a folder
// made before.
bool HeadlessFiles::MakeFolder(const std::string& folder) {
  std::string key = FolderKey(Absolute(folder));
  std::size_t parent =
      key.size() > 1 ? gbk::FindLast(key.substr(0, key.size() - 1), '\\') : std::string::npos;
  if (parent != std::string::npos && unwritableFolders.count(key.substr(0, parent + 1)))
    return folders.count(key) != 0;
  folders.insert(key);
  return true;
}

bool HeadlessFiles::FolderExists(const std::string& folder) {
  const std::string key = FolderKey(Absolute(folder));
  // A bare drive such as "c:\\" is three characters long and exists without any entry.
  if (key.size() == 3 && key[1] == ':') return true;
  if (folders.count(key) || unwritableFolders.count(key)) return true;
  for (const auto& file : files)
    if (file.first.compare(0, key.size(), key) == 0) return true;
  return false;
}

namespace {

// Owns one hold on a lock file and ends it when destroyed. It keeps a reference to the file
// system, which must therefore outlive it.
class HeadlessLock : public FileLock {
 public:
  HeadlessLock(HeadlessFiles& files, std::string key) : files_(files), key_(std::move(key)) {}
  // The file goes with the hold, as one opened to be deleted on closing.
  ~HeadlessLock() override {
    files_.heldLocks.erase(key_);
    files_.files.erase(key_);
  }

 private:
  HeadlessFiles& files_;
  std::string key_;
};

}  // namespace

// Never waits: a held lock is reported busy at once and the wait asked for is only recorded.
// `lock` is set for Held alone.
LockOutcome HeadlessFiles::Lock(const std::string& path, int waitMilliseconds,
                                std::unique_ptr<FileLock>* lock) {
  const std::string key = Key(path);
  const std::size_t slash = gbk::FindLast(key, '\\');
  if (slash == std::string::npos) return LockOutcome::Unavailable;
  const std::string folder = key.substr(0, slash + 1);
  if (!FolderExists(folder) || !CanWriteIn(folder)) return LockOutcome::Unavailable;
  if (heldLocks.count(key) || locksHeldElsewhere.count(key)) {
    lastLockWait = waitMilliseconds;
    return LockOutcome::Busy;
  }
  heldLocks.insert(key);
  // The lock file shows up among the files while it is held; bytes it had before are kept until
  // then.
  Put(path, files.count(key) ? files[key] : std::string());
  *lock = std::make_unique<HeadlessLock>(*this, key);
  return LockOutcome::Held;
}

static bool MatchPattern(const std::string& name, const std::string& pattern) {
  // Enough of the platform's wildcard rules for "*.ext" and "*".
  if (pattern == "*" || pattern == "*.*") return true;
  if (pattern.size() >= 2 && pattern[0] == '*') {
    // "*.ocx" leaves the suffix ".ocx", which "Ball.OCX" matches. A star anywhere but in front is
    // compared as a plain character.
    std::string suffix = pattern.substr(1);
    return name.size() >= suffix.size() &&
           gbk::EqualsNoCase(name.substr(name.size() - suffix.size()), suffix);
  }
  return gbk::EqualsNoCase(name, pattern);
}

// Returns bare names without their folder, in the order of the folded paths. A pattern without a
// backslash lists the current folder.
std::vector<std::string> HeadlessFiles::List(const std::string& pattern) {
  std::vector<std::string> names;
  std::size_t slash = gbk::FindLast(pattern, '\\');
  std::string folder =
      Key(slash == std::string::npos ? std::string(".\\") : pattern.substr(0, slash + 1));
  std::string mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  for (const auto& [folded, bytes] : files) {
    if (folded.compare(0, folder.size(), folder) != 0) continue;
    std::string rest = folded.substr(folder.size());
    // What still holds a backslash lies in a subfolder and is not listed.
    if (rest.empty() || gbk::Contains(rest, '\\')) continue;
    std::string original = originalNames_.count(folded) ? originalNames_[folded] : folded;
    // Folded and original path have the same length, so the name is the tail of equal size: 8
    // bytes of "C:\\Dir\\Ball.ocx" give "Ball.ocx".
    std::string name = original.substr(original.size() - rest.size());
    if (MatchPattern(name, mask)) names.push_back(name);
  }
  return names;
}

// Overwrites an existing target under the rules of ReplaceWith, whose `lastReplace` and bad_alloc
// apply here too.
bool HeadlessFiles::Copy(const std::string& from, const std::string& to) {
  std::string bytes;
  if (!ReadAll(from, &bytes)) return false;
  return ReplaceWith(to, bytes);
}

// Refuses to replace an existing target, unlike Copy, and needs a source folder that is not marked
// unwritable.
bool HeadlessFiles::Rename(const std::string& from, const std::string& to) {
  const std::string source = Resolve(from), target = Resolve(to);
  auto it = files.find(source);
  if (it == files.end() || files.count(target)) return false;
  std::size_t slash = gbk::FindLast(source, '\\');
  if (slash == std::string::npos || unwritableFolders.count(source.substr(0, slash + 1)))
    return false;
  files[target] = std::move(it->second);
  files.erase(source);
  originalNames_[target] = Absolute(to);
  originalNames_.erase(source);
  // The marks belong to the file and move with it to the new key.
  if (readOnly.erase(source)) readOnly.insert(target);
  if (unreadable.erase(source)) unreadable.insert(target);
  return true;
}

// --- controls ---

HResult HeadlessControls::ClsidFromString(const std::string& text, Guid* clsid) {
  // Known ProgIDs are tried first, matched in exact case; any other text must be a GUID in text
  // form.
  auto progId = progIds.find(text);
  if (progId != progIds.end()) {
    *clsid = progId->second;
    return kOk;
  }
  return GuidFromString(text, clsid) ? kOk : static_cast<HResult>(0x800401F3u);  // CO_E_CLASSSTRING
}

HResult HeadlessControls::CreateControl(const Guid& clsid, RefPtr<ControlObject>* control) {
  auto it = factories.find(GuidToString(clsid));
  if (it == factories.end()) return kRegDbEClassNotReg;
  return it->second(control);
}

// Independent of the factories: a class can be creatable and yet have no registered type
// information, or the reverse.
HResult HeadlessControls::RegisteredClassInfo(const Guid& clsid, TypeInfoPtr* classInfo) {
  auto it = registeredClassInfo.find(GuidToString(clsid));
  if (it == registeredClassInfo.end()) return kRegDbEClassNotReg;
  return it->second(classInfo);
}

HResult HeadlessControls::RegisteredUserType(const Guid& clsid, std::string* text) {
  // Cleared first, so that every failure leaves an empty text.
  text->clear();
  auto it = registeredUserTypes.find(GuidToString(clsid));
  if (it == registeredUserTypes.end()) return kRegDbEClassNotReg;
  if (Succeeded(it->second.first)) *text = it->second.second;
  return it->second.first;
}

void HeadlessControls::AddServerFile(const std::string& path,
                                     std::vector<ServerFileClass> classes) {
  // A second call for the same path replaces the list.
  serverFiles[FoldPath(path)] = std::move(classes);
}

HResult HeadlessControls::ReadServerFile(const std::string& path,
                                         std::vector<ServerFileClass>* classes) {
  auto it = serverFiles.find(FoldPath(path));
  if (it == serverFiles.end()) return kTypeECantLoadLibrary;
  *classes = it->second;
  return kOk;
}

namespace {

// One file's classes, served by the controls they were declared with.
class HeadlessFileControls final : public ControlFactoryPort {
 public:
  // Holds its own copy of the list, so a later AddServerFile does not change a factory already
  // open. `all` must outlive it, as the destructor lowers its count.
  HeadlessFileControls(HeadlessControls& all, std::vector<ServerFileClass> classes)
      : all_(all), classes_(std::move(classes)) {
    ++all_.openServerFiles;
  }
  ~HeadlessFileControls() override { --all_.openServerFiles; }
  HResult ClsidFromString(const std::string& text, Guid* clsid) override {
    return all_.ClsidFromString(text, clsid);
  }
  HResult CreateControl(const Guid& clsid, RefPtr<ControlObject>* control) override {
    // Being listed is not enough: without a factory for the class, the shared controls still
    // answer not registered.
    return Serves(clsid) ? all_.CreateControl(clsid, control) : kRegDbEClassNotReg;
  }
  HResult RegisteredClassInfo(const Guid& clsid, TypeInfoPtr* classInfo) override {
    return Serves(clsid) ? all_.RegisteredClassInfo(clsid, classInfo) : kRegDbEClassNotReg;
  }
  HResult RegisteredUserType(const Guid& clsid, std::string* text) override {
    text->clear();
    // The name comes from the file's list and not from the registry. A class that is not listed,
    // or listed with an empty name, counts as not registered.
    for (const ServerFileClass& entry : classes_)
      if (entry.clsid == GuidToString(clsid)) *text = entry.name;
    return text->empty() ? kRegDbEClassNotReg : kOk;
  }
  // Nothing of an unregistered file is in the registry; a class of its
  // library is a control by its own flag.
  bool RegisteredAsControl(const Guid&) override { return false; }

 private:
  bool Serves(const Guid& clsid) const {
    for (const ServerFileClass& entry : classes_)
      if (entry.clsid == GuidToString(clsid)) return true;
    return false;
  }
  HeadlessControls& all_;
  std::vector<ServerFileClass> classes_;
};

}  // namespace

// Null for a path that was not added. Each call makes a separate factory, counted in
// `openServerFiles` until it is destroyed.
std::unique_ptr<ControlFactoryPort> HeadlessControls::OpenServerFile(const std::string& path) {
  auto it = serverFiles.find(FoldPath(path));
  if (it == serverFiles.end()) return nullptr;
  return std::make_unique<HeadlessFileControls>(*this, it->second);
}

}  // namespace ocx
