#include "catalogue/catalogue.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "catalogue/toolbox_value.h"
#include "resources/resource_ids.h"
#include "text/gbk.h"
#include "path/path_parts.h"

namespace ocx {

namespace {

constexpr int kImageGrowth = 5;
constexpr Rgb kBuiltInMask{0, 255, 0};
constexpr Rgb kToolboxMask{192, 192, 192};

// The modules mapped during one walk, by path: controls of one server share
// it, and mapping a file costs more than reading every key around it.
struct MappedModule {
  std::string path;
  UniqueModule module;  // empty when the file could not be mapped
};

// The image of a control with a toolbox bitmap value, or 0 (the built-in
// image). The module is only mapped as data: no control code runs to list it.
int ToolboxImage(const CataloguePorts& ports, RegistryKey controlKey, ImageListHandle images,
                 std::vector<MappedModule>& mapped) {
  RegistryPort& registry = ports.registry;
  std::string value;
  if (!registry.QueryDefaultValue(controlKey, "ToolboxBitmap32", &value) &&
      !registry.QueryDefaultValue(controlKey, "ToolboxBitmap", &value))
    return 0;
  ToolboxBitmapRef ref;
  if (!ParseToolboxValue(value, &ref)) return 0;
  auto found = std::find_if(mapped.begin(), mapped.end(), [&ref](const MappedModule& m) {
    return gbk::EqualsNoCase(m.path, ref.modulePath);
  });
  if (found == mapped.end()) {
    mapped.push_back({ref.modulePath,
                      UniqueModule(ports.modules.LoadDataFile(ref.modulePath), {&ports.modules})});
    found = mapped.end() - 1;
  }
  if (!found->module) return 0;
  UniqueBitmap bitmap(ports.modules.LoadBitmapResource(found->module.get(), ref.resourceId),
                      {&ports.modules});
  if (!bitmap) return 0;
  // A picture the list cannot take gets the built-in one: -1 would tell the
  // tree to ask the window for a picture, and nothing answers that.
  int image = ports.images.AddMasked(images, bitmap.get(), kToolboxMask);
  return image < 0 ? 0 : image;
}

// The current user's own classes, opened once for a walk.
UniqueRegistryKey UserClsidKey(RegistryPort& registry) {
  return OpenKeyHeld(registry, RegistryRoot::CurrentUser, 0, "Software\\Classes\\CLSID");
}

bool HasServerKey(RegistryPort& registry, RegistryKey key) {
  for (const char* server : {"InprocServer32", "InprocHandler32", "LocalServer32"})
    if (OpenKeyHeld(registry, RegistryRoot::ClassesRoot, key, server)) return true;
  return false;
}

}  // namespace

namespace {

// The catalogue's entry of one class key of HKCR\CLSID; false when the class
// is not a control the catalogue lists. With `images` null no toolbox
// picture is read and the image is 0.
bool ReadEntry(const CataloguePorts& ports, RegistryKey clsidKey, RegistryKey userClsidKey,
               const std::string& keyName, ImageListHandle images,
               std::vector<MappedModule>& mapped, CatalogueEntry* entry) {
  RegistryPort& registry = ports.registry;
  // Most classes are no controls; the Control subkey is the cheapest test
  // that rules them out, so it comes first.
  if (!OpenKeyHeld(registry, RegistryRoot::ClassesRoot, clsidKey, keyName + "\\Control"))
    return false;
  // The class key is opened once and every value read through it.
  UniqueRegistryKey key = OpenKeyHeld(registry, RegistryRoot::ClassesRoot, clsidKey, keyName);
  if (!key) return false;
  std::string displayName;
  if (!registry.QueryDefaultValue(key.get(), "", &displayName)) return false;
  // An InprocServer32 key that can be read is a server key too.
  std::string serverPath;
  const bool serverRead = registry.QueryDefaultValue(key.get(), "InprocServer32", &serverPath);
  if (!serverRead && !HasServerKey(registry, key.get())) return false;

  int image = images != 0 ? ToolboxImage(ports, key.get(), images, mapped) : 0;
  if (displayName.empty()) return false;

  entry->clsid = keyName;
  entry->text = displayName;
  entry->image = image;
  entry->serverPath.clear();
  // A class the current user registered for himself has its key under
  // HKCU\Software\Classes\CLSID (`userClsidKey`, 0 when there is none);
  // HKCR shows it merged with the machine's.
  entry->scope =
      userClsidKey != 0 && OpenKeyHeld(registry, RegistryRoot::CurrentUser, userClsidKey, keyName)
          ? RegistrationScope::User
          : RegistrationScope::Machine;
  if (serverRead && !serverPath.empty()) {
    entry->serverPath = std::move(serverPath);
    std::string fileName = FileNameOf(entry->serverPath);
    if (!fileName.empty()) entry->text += "  (" + fileName + ")";
  }
  return true;
}

}  // namespace

Catalogue ReadCatalogue(const CataloguePorts& ports, CataloguePictures pictures) {
  RegistryPort& registry = ports.registry;
  Catalogue catalogue;
  UniqueRegistryKey clsidKey = OpenKeyHeld(registry, RegistryRoot::ClassesRoot, 0, "CLSID");
  if (!clsidKey) return catalogue;
  catalogue.readable = true;
  if (pictures == CataloguePictures::Read)
    catalogue.images = UniqueImageList(
        ports.images.CreateFromResource(IDB_OCX, kCatalogueImageWidth, kImageGrowth, kBuiltInMask),
        {&ports.images});

  // Key names and display names are read whole: a long or odd key costs
  // only itself, never the rest of the walk.
  const UniqueRegistryKey userClsidKey = UserClsidKey(registry);
  std::string keyName;
  std::vector<MappedModule> mapped;
  CatalogueEntry entry;
  for (std::uint32_t index = 0; registry.EnumKey(clsidKey.get(), index, &keyName); ++index) {
    if (ReadEntry(ports, clsidKey.get(), userClsidKey.get(), keyName, catalogue.images.get(),
                  mapped, &entry))
      catalogue.entries.push_back(std::move(entry));
  }
  return catalogue;
}

bool FindCatalogueEntry(const CataloguePorts& ports, const std::string& clsid,
                        CatalogueEntry* entry) {
  RegistryPort& registry = ports.registry;
  UniqueRegistryKey clsidKey = OpenKeyHeld(registry, RegistryRoot::ClassesRoot, 0, "CLSID");
  if (!clsidKey) return false;
  UniqueRegistryKey classKey =
      OpenKeyHeld(registry, RegistryRoot::ClassesRoot, clsidKey.get(), clsid);
  // Not there at all: no need to look for how the registry spells it.
  if (!classKey) return false;
  std::vector<MappedModule> mapped;
  // The entry spells the class id as the listing does: the key tells its
  // own name, else the listing is searched for it (thousands of names).
  std::string keyName;
  bool spelled = registry.StoredName(classKey.get(), &keyName) && gbk::EqualsNoCase(keyName, clsid);
  for (std::uint32_t index = 0; !spelled && registry.EnumKey(clsidKey.get(), index, &keyName);
       ++index)
    spelled = gbk::EqualsNoCase(keyName, clsid);
  return spelled &&
         ReadEntry(ports, clsidKey.get(), UserClsidKey(registry).get(), keyName, 0, mapped, entry);
}

bool ServerOfClass(RegistryPort& registry, const std::string& classId, std::string* path,
                   ClassLookup lookup) {
  UniqueRegistryKey key =
      lookup == ClassLookup::UserClasses
          ? OpenKeyHeld(registry, RegistryRoot::CurrentUser, 0,
                        "Software\\Classes\\CLSID\\" + classId)
          : OpenKeyHeld(registry, RegistryRoot::ClassesRoot, 0, "CLSID\\" + classId);
  if (!key) return false;
  std::string value;
  if (!registry.QueryDefaultValue(key.get(), "InprocServer32", &value)) return false;
  value = Unquoted(std::move(value));
  if (value.empty()) return false;
  *path = value;
  return true;
}

std::string Unquoted(std::string path) {
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
    path = path.substr(1, path.size() - 2);
  return path;
}

}  // namespace ocx
