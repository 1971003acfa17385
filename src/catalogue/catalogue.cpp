// The tree of registered controls (tree 7017) with their toolbox images,
// built from HKEY_CLASSES_ROOT\CLSID.
#include <cstdint>

#include "app/wizard_dialog.h"
#include "catalogue/toolbox_value.h"
#include "resources/resource_ids.h"

namespace ocx {

namespace {

constexpr int kImageWidth = 16;
constexpr int kImageGrowth = 5;
constexpr int kItemHeight = 17;
constexpr Rgb kBuiltInMask{0, 255, 0};
constexpr Rgb kToolboxMask{192, 192, 192};

// Closes a registry key on every way out.
class ScopedKey {
 public:
  ScopedKey(RegistryPort& registry, RegistryKey key) : registry_(registry), key_(key) {}
  ~ScopedKey() {
    if (key_ != 0) registry_.CloseKey(key_);
  }
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;
  RegistryKey get() const { return key_; }
  explicit operator bool() const { return key_ != 0; }

 private:
  RegistryPort& registry_;
  RegistryKey key_;
};

// The image of a control with a toolbox bitmap value, or 0 (the built-in
// image). The module is only mapped as data: no control code runs to list it.
int ToolboxImage(Platform& platform, RegistryKey controlKey, ImageListHandle images) {
  RegistryPort& registry = platform.registry;
  std::string value;
  if (!registry.QueryDefaultValue(controlKey, "ToolboxBitmap32", &value) &&
      !registry.QueryDefaultValue(controlKey, "ToolboxBitmap", &value))
    return 0;
  ToolboxBitmapRef ref;
  if (!ParseToolboxValue(value, &ref)) return 0;
  ModulePort& modules = platform.modules;
  ModuleHandle module = modules.LoadDataFile(ref.modulePath);
  if (module == 0) return 0;
  int image = 0;
  if (BitmapHandle bitmap = modules.LoadBitmapResource(module, ref.resourceId)) {
    image = platform.images.AddMasked(images, bitmap, kToolboxMask);
    modules.DeleteBitmap(bitmap);
  }
  modules.Unload(module);
  return image;
}

}  // namespace

bool WizardDialog::HasServerKey(RegistryKey key) {
  for (const char* server : {"InprocServer32", "InprocHandler32", "LocalServer32"}) {
    RegistryKey serverKey = platform.registry.OpenKey(RegistryRoot::ClassesRoot, key, server);
    if (serverKey != 0) {
      platform.registry.CloseKey(serverKey);
      return true;
    }
  }
  return false;
}

void WizardDialog::RefreshCatalogue() {
  UiServices& ui = platform.ui;
  RegistryPort& registry = platform.registry;
  ui.SetWaitCursor(true);
  ScopedKey clsidKey(registry, registry.OpenKey(RegistryRoot::ClassesRoot, 0, "CLSID"));
  if (!clsidKey) {
    ui.SetWaitCursor(false);
    return;
  }

  DialogWindow& window = Window();
  window.ShowControl(IDC_CATALOGUE, false);
  window.ShowControl(IDC_SERVER_PATH, false);
  window.ShowControl(IDC_WAITING, true);
  window.UpdateNow();

  window.TreeClear(IDC_CATALOGUE);
  catalogueClsids.clear();
  cataloguePaths.clear();
  if (catalogueImages != 0) platform.images.Destroy(catalogueImages);
  catalogueImages =
      platform.images.CreateFromResource(IDB_OCX, kImageWidth, kImageGrowth, kBuiltInMask);
  window.TreeSetImageList(IDC_CATALOGUE, catalogueImages);
  window.TreeSetItemHeight(IDC_CATALOGUE, kItemHeight);

  // Key names and display names are read whole: a long or odd key costs
  // only itself, never the rest of the walk.
  std::string keyName, controlPath;
  for (std::uint32_t index = 0; registry.EnumKey(clsidKey.get(), index, &keyName); ++index) {
    // Most classes are no controls; the Control subkey is the cheapest test
    // that rules them out, so it comes first.
    controlPath.assign(keyName).append("\\Control");
    ScopedKey controlMark(registry,
                          registry.OpenKey(RegistryRoot::ClassesRoot, clsidKey.get(), controlPath));
    if (!controlMark) continue;
    std::string displayName;
    if (!registry.QueryDefaultValue(clsidKey.get(), keyName, &displayName)) continue;
    ScopedKey key(registry, registry.OpenKey(RegistryRoot::ClassesRoot, clsidKey.get(), keyName));
    if (!key || !HasServerKey(key.get())) continue;

    int image = ToolboxImage(platform, key.get(), catalogueImages);
    if (displayName.empty()) continue;

    std::string text = displayName;
    std::string serverPath;
    if (registry.QueryDefaultValue(key.get(), "InprocServer32", &serverPath) &&
        !serverPath.empty()) {
      std::string fileName = FileNameOf(serverPath);
      if (!fileName.empty()) text += "  (" + fileName + ")";
    } else {
      serverPath.clear();
    }
    window.TreeInsertSorted(IDC_CATALOGUE, text, image,
                            static_cast<std::intptr_t>(catalogueClsids.size()));
    cataloguePaths.push_back(serverPath);
    catalogueClsids.push_back(keyName);
  }

  window.ShowControl(IDC_WAITING, false);
  window.ShowControl(IDC_CATALOGUE, true);
  window.ShowControl(IDC_SERVER_PATH, true);
  ShowCataloguePath();
  window.SetFocus(IDC_CATALOGUE);
  ui.SetWaitCursor(false);
}

void WizardDialog::ShowCataloguePath() {
  DialogWindow& window = Window();
  std::string path;
  if (TreeItem item = window.TreeSelection(IDC_CATALOGUE)) {
    std::intptr_t index = window.TreeItemData(IDC_CATALOGUE, item);
    if (index >= 0 && static_cast<std::size_t>(index) < cataloguePaths.size())
      path = cataloguePaths[static_cast<std::size_t>(index)];
  }
  window.SetText(IDC_SERVER_PATH, path);
}

}  // namespace ocx
