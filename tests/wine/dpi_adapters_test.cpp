// The image lists above 96 DPI: larger images, scaled smoothly, with the
// transparent colour still transparent.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

#include "platform/win32/image_list_win.h"
#include "resources/resource_ids.h"

namespace ocx {
namespace {

// A `width` by `height` picture of 1-pixel red and blue squares, with its
// right-most column in the transparent grey.
HBITMAP MakeChequer(int width, int height) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      COLORREF colour = (x + y) % 2 == 0 ? RGB(255, 0, 0) : RGB(0, 0, 255);
      SetPixel(dc, x, y, x == width - 1 ? RGB(192, 192, 192) : colour);
    }
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

// The pixels of image `index` drawn onto white.
class Drawn {
 public:
  Drawn(HIMAGELIST list, int index) {
    ImageList_GetIconSize(list, &width, &height);
    HDC screen = GetDC(nullptr);
    canvas_ = CreateCompatibleBitmap(screen, width, height);
    dc_ = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, canvas_);
    RECT all{0, 0, width, height};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ImageList_Draw(list, index, dc_, 0, 0, ILD_TRANSPARENT);
  }
  ~Drawn() {
    SelectObject(dc_, old_);
    DeleteObject(canvas_);
    DeleteDC(dc_);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

  int width = 0, height = 0;

 private:
  HBITMAP canvas_;
  HDC dc_;
  HGDIOBJ old_;
};

class HighDpiImageListTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring exe(self);
    exe = exe.substr(0, exe.rfind(L'\\') + 1) + L"ocxwrap.exe";
    resources = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!resources) GTEST_SKIP() << "no ocxwrap.exe beside the tests";
    images = std::make_unique<Win32ImageLists>(resources, GetParam());
    list = images->CreateFromResource(IDB_OCX, 16, 5, Rgb{0, 255, 0});
    ASSERT_NE(list, 0u);
  }
  void TearDown() override {
    if (images) images->Destroy(list);
    if (resources) FreeLibrary(resources);
  }
  HIMAGELIST Handle() const { return reinterpret_cast<HIMAGELIST>(list); }
  int Scaled(int pixels) const { return MulDiv(pixels, GetParam(), 96); }

  HMODULE resources = nullptr;
  std::unique_ptr<Win32ImageLists> images;
  ImageListHandle list = 0;
};

TEST_P(HighDpiImageListTest, ImagesGrowWithTheDpiAndKeepTheirTransparentColour) {
  int width = 0, height = 0;
  ImageList_GetIconSize(Handle(), &width, &height);
  EXPECT_EQ(width, Scaled(16));
  EXPECT_EQ(height, Scaled(16));
  Drawn builtIn(Handle(), 0);
  EXPECT_EQ(builtIn.At(0, 0), RGB(255, 255, 255));  // the green corner shows through
  EXPECT_NE(builtIn.At(width / 2, height / 2), RGB(255, 255, 255));

  // A toolbox picture of 16 by 15 with a transparent last column.
  HBITMAP picture = MakeChequer(16, 15);
  int index = images->AddMasked(list, reinterpret_cast<BitmapHandle>(picture), Rgb{192, 192, 192});
  DeleteObject(picture);
  ASSERT_EQ(index, 1);
  Drawn drawn(Handle(), index);
  int blended = 0, white = 0;
  for (int y = 0; y < drawn.height; ++y) {
    for (int x = 0; x < drawn.width; ++x) {
      COLORREF c = drawn.At(x, y);
      if (c == RGB(255, 255, 255)) {
        ++white;
      } else if (c != RGB(255, 0, 0) && c != RGB(0, 0, 255)) {
        ++blended;
      }
    }
  }
  // Enlarged smoothly: neighbouring squares blend, where doubling pixels
  // would leave only pure red and blue.
  EXPECT_GT(blended, drawn.width * drawn.height / 2);
  // The transparent column, and the row the picture lacks, stay white.
  EXPECT_EQ(drawn.At(drawn.width - 1, drawn.height / 2), RGB(255, 255, 255));
  EXPECT_EQ(drawn.At(drawn.width / 2, drawn.height - 1), RGB(255, 255, 255));
  EXPECT_LT(white, drawn.width * drawn.height / 4);
}

INSTANTIATE_TEST_SUITE_P(Dpi, HighDpiImageListTest, ::testing::Values(144, 192),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "dpi" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace ocx
