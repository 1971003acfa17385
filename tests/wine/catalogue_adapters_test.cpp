// The registry, module and image-list adapters against the real services.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "contracts/port_contracts.h"
#include "fixtures/register.h"
#include "platform/win32/image_list_win.h"
#include "platform/win32/module_win.h"
#include "platform/win32/registry_win.h"
#include "resources/resource_ids.h"

namespace ocx {
namespace {

// A throwaway key under HKEY_CURRENT_USER, removed with everything below it.
class ScratchKey {
 public:
  // A run that died before its destructor may have left values behind, so the tree is deleted
  // first and each test starts from an empty key. Where there is nothing to delete, the error is
  // ignored.
  ScratchKey() {
    RegDeleteTreeW(HKEY_CURRENT_USER, kPath);
    RegCreateKeyExW(HKEY_CURRENT_USER, kPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                    nullptr);
  }
  ~ScratchKey() {
    RegCloseKey(key_);
    RegDeleteTreeW(HKEY_CURRENT_USER, kPath);
  }
  // Creates the subkey, or opens it if it is there, and stores the characters with their
  // terminator, so an empty value still writes (0 + 1) * 2 = 2 bytes. The type is stored as passed
  // and not checked against the data, which lets a test put a non-text label on it.
  void Set(const std::wstring& subkey, const wchar_t* name, const std::wstring& value,
           DWORD type = REG_SZ) {
    HKEY key = nullptr;
    RegCreateKeyExW(key_, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }
  void Create(const std::wstring& subkey) {
    HKEY key = nullptr;
    RegCreateKeyExW(key_, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegCloseKey(key);
  }
  static constexpr const wchar_t* kPath = L"Software\\ocxwrap-catalogue-test";
  static constexpr const char* kNarrowPath = "Software\\ocxwrap-catalogue-test";

 private:
  HKEY key_ = nullptr;
};

// What else the registry adapter reads (long names and values, GBK, keys
// without a default, lengths) is the registry contract's, which the fake
// passes too; a value that is not text only the real registry can hold.
TEST(Win32Registry, AValueThatIsNotTextIsNotRead) {
  ScratchKey scratch;
  scratch.Set(L"short", L"Count", L"", REG_DWORD);
  Win32Registry registry;
  RegistryKey key = registry.OpenKey(RegistryRoot::CurrentUser, 0,
                                     std::string(ScratchKey::kNarrowPath) + "\\short");
  ASSERT_NE(key, 0u);
  std::string value;
  EXPECT_FALSE(registry.QueryValue(key, "Count", 260, &value));
  registry.CloseKey(key);
}

TEST(Win32Registry, SeesTheClassesOfTheSystem) {
  Win32Registry registry;
  RegistryKey clsid = registry.OpenKey(RegistryRoot::ClassesRoot, 0, "CLSID");
  ASSERT_NE(clsid, 0u);
  std::string name;
  std::uint32_t count = 0;
  while (registry.EnumKey(clsid, count, &name)) ++count;
  EXPECT_GT(count, 50u);
  registry.CloseKey(clsid);
}

// Loading, entry points, data files and bitmaps are the module contract's
// (tests/contracts); here, the size of the picture the program carries.
TEST(Win32Modules, TheProgramsBuiltInPictureIs16By16) {
  Win32Modules modules;
  // Our own program, mapped as data, carries the built-in picture.
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring exe(self);
  exe = exe.substr(0, exe.rfind(L'\\') + 1) + L"ocxwrap.exe";
  if (GetFileAttributesW(exe.c_str()) == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "no ocxwrap.exe";
  char narrow[MAX_PATH * 2];
  // The adapter takes narrow paths, here in code page 936. That page needs at most two bytes for a
  // UTF-16 unit, hence the doubled buffer, and the length -1 makes the call convert the terminator
  // too.
  WideCharToMultiByte(936, 0, exe.c_str(), -1, narrow, sizeof narrow, nullptr, nullptr);
  ModuleHandle data = modules.LoadDataFile(narrow);
  ASSERT_NE(data, 0u);
  BitmapHandle bitmap = modules.LoadBitmapResource(data, IDB_OCX);
  ASSERT_NE(bitmap, 0u);
  BITMAP info{};
  GetObjectW(reinterpret_cast<HBITMAP>(bitmap), sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 16);
  EXPECT_EQ(info.bmHeight, 16);
  EXPECT_EQ(modules.LoadBitmapResource(data, 1), 0u);
  modules.DeleteBitmap(bitmap);
  modules.Unload(data);
}

TEST(Win32Modules, CallsTheHostsTextFunctionInPlace) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring dir(self);
  dir = dir.substr(0, dir.rfind(L'\\') + 1);
  char path[MAX_PATH * 2];
  WideCharToMultiByte(936, 0, (dir + L"hzswap.qlb").c_str(), -1, path, sizeof path, nullptr,
                      nullptr);
  Win32Modules modules;
  ModuleHandle library = modules.LoadModule(path);
  if (library == 0) GTEST_SKIP() << "no hzswap.qlb beside the tests";
  char text[] = "標題 and 數";
  int result = 0;
  // Called many times: a call that left the stack unbalanced would not survive.
  for (int i = 0; i < 1000; ++i) {
    // True says only that the call was made; what the function returned arrives in result. The
    // first pass rewrites the buffer to simplified characters, and the other 999 get text already
    // converted, which they must leave alone and still answer with 1.
    ASSERT_TRUE(modules.CallTextFunction(library, "HzSwap", text, 5, &result));
    ASSERT_EQ(result, 1);
  }
  EXPECT_STREQ(text, "标题 and 数");
  // With 4 instead of 5 the call still goes through, but the function itself answers 0, so the two
  // outcomes stay apart.
  ASSERT_TRUE(modules.CallTextFunction(library, "HzSwap", text, 4, &result));
  EXPECT_EQ(result, 0);
  modules.Unload(library);
}

// --- image lists ---

// A bitmap of the given size: light grey with a red rectangle inside.
HBITMAP MakePicture(int width, int height, RECT red) {
  HDC screen = GetDC(nullptr);
  // Made from the screen DC because a new memory DC holds a monochrome bitmap, and one compatible
  // with it would have no colours. The caller owns the result.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, width, height};
  HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
  HBRUSH redBrush = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &all, grey);
  FillRect(dc, &red, redBrush);
  DeleteObject(grey);
  DeleteObject(redBrush);
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

// Draws image `index` onto white and reads pixel (x, y).
COLORREF PixelOf(HIMAGELIST list, int index, int x, int y) {
  HDC screen = GetDC(nullptr);
  HBITMAP canvas = CreateCompatibleBitmap(screen, 16, 16);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, canvas);
  RECT all{0, 0, 16, 16};
  // White stands for transparent: where the mask hides the image, the background stays and the
  // pixel reads as RGB(255, 255, 255).
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ImageList_Draw(list, index, dc, 0, 0, ILD_TRANSPARENT);
  COLORREF pixel = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteDC(dc);
  return pixel;
}

// Gives each test a fresh list holding the built-in picture. A skip or failure in SetUp still
// leads to TearDown, which therefore checks what was really acquired before releasing it.
class Win32ImageListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring exe(self);
    exe = exe.substr(0, exe.rfind(L'\\') + 1) + L"ocxwrap.exe";
    resources = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!resources) GTEST_SKIP() << "no ocxwrap.exe beside the tests";
    images = std::make_unique<Win32ImageLists>(resources);
    list = images->CreateFromResource(IDB_OCX, 16, 5, Rgb{0, 255, 0});
    ASSERT_NE(list, 0u);
  }
  void TearDown() override {
    if (images) images->Destroy(list);
    if (resources) FreeLibrary(resources);
  }
  // Takes over the bitmap and deletes it once the call returns. The tests draw the image
  // afterwards, so the list must keep its own pixels. Grey, the background of MakePicture, is the
  // colour that turns transparent.
  int Add(HBITMAP bitmap) {
    int index = images->AddMasked(list, reinterpret_cast<BitmapHandle>(bitmap), Rgb{192, 192, 192});
    DeleteObject(bitmap);
    return index;
  }
  HIMAGELIST Handle() const { return reinterpret_cast<HIMAGELIST>(list); }

  HMODULE resources = nullptr;
  std::unique_ptr<Win32ImageLists> images;
  ImageListHandle list = 0;
};

TEST_F(Win32ImageListTest, BuiltInPictureIsFirstWithGreenTransparent) {
  EXPECT_EQ(images->Count(list), 1);
  int width = 0, height = 0;
  ImageList_GetIconSize(Handle(), &width, &height);
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 16);
  EXPECT_EQ(PixelOf(Handle(), 0, 0, 0), RGB(255, 255, 255));  // green corner shows through
  EXPECT_NE(PixelOf(Handle(), 0, 8, 8), RGB(255, 255, 255));
}

TEST_F(Win32ImageListTest, PicturesOfEverySizeBecomeOneImage) {
  struct Case {
    int width, height;
    RECT red;
    POINT redAt, clearAt;  // in the 16 by 16 image
  };
  // Sizes below 16 keep their scale. 8 by 8 gets a margin of (16 - 8) / 2 = 4 and covers 4 to 11,
  // so (8, 8) is red and (1, 1) clear. 32 by 16 is halved to 16 by 8 and sits on rows 4 to 11,
  // which leaves row 1 clear. Stretching 16 by 15 would paint row 15 red.
  const Case cases[] = {
      {16, 16, {0, 0, 16, 8}, {8, 2}, {8, 12}},   // as it is
      {16, 15, {0, 0, 16, 15}, {8, 7}, {8, 15}},  // one row short: padded, not stretched
      {8, 8, {0, 0, 8, 8}, {8, 8}, {1, 1}},       // small: centred
      {32, 32, {0, 0, 32, 16}, {8, 2}, {8, 12}},  // large: scaled down
      {32, 16, {0, 0, 32, 16}, {8, 8}, {8, 1}},   // wide: scaled, keeps proportions
  };
  int expected = images->Count(list);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    int index = Add(MakePicture(c.width, c.height, c.red));
    // The new index equals the count before the add, and the increment then gives the count after
    // it: 1 and 2 for the first picture.
    ASSERT_EQ(index, expected++);
    EXPECT_EQ(images->Count(list), expected);
    EXPECT_EQ(PixelOf(Handle(), index, c.redAt.x, c.redAt.y), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(Handle(), index, c.clearAt.x, c.clearAt.y), RGB(255, 255, 255));
  }
  EXPECT_EQ(images->AddMasked(list, 0, Rgb{192, 192, 192}), -1);
}

}  // namespace

namespace contracts {
namespace {

// The image-list contract's rig, beside the pictures it is made of.
class Win32ImageListsRig : public ImageListsRig {
 public:
  // A missing program raises no failure here: images_ stays null and Ready() reports it. Images()
  // dereferences that pointer, so Ready() has to be asked first.
  Win32ImageListsRig() {
    std::wstring exe = fixture::FixturePath("ocxwrap.exe");
    resources_ = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (resources_) images_ = std::make_unique<Win32ImageLists>(resources_);
  }
  ~Win32ImageListsRig() override {
    images_.reset();
    if (resources_) FreeLibrary(resources_);
  }
  bool Ready() override { return images_ != nullptr; }
  ImageListPort& Images() override { return *images_; }
  BitmapHandle MakeBitmap(int width, int height) override {
    return reinterpret_cast<BitmapHandle>(MakePicture(width, height, RECT{0, 0, width, height}));
  }
  void FreeBitmap(BitmapHandle bitmap) override { DeleteObject(reinterpret_cast<HBITMAP>(bitmap)); }

 private:
  HMODULE resources_ = nullptr;
  std::unique_ptr<Win32ImageLists> images_;
};

}  // namespace

// Stands outside the unnamed namespace so that other files can link to it. The lambda builds a new
// rig at each call, so nothing is loaded until one is asked for.
std::vector<RigMaker<ImageListsRig>> ImageListsRigs() {
  return {{"Win32", [] { return std::unique_ptr<ImageListsRig>(new Win32ImageListsRig); }}};
}

}  // namespace contracts
}  // namespace ocx
