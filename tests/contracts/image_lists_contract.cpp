// What every image-list port does with the catalogue's pictures: the
// built-in picture first, then one image per bitmap of whatever size, and
// no image where there is no bitmap.
#include <string>

#include "contracts/port_contracts.h"
#include "resources/resource_ids.h"

namespace ocx::contracts {
namespace {

using ImageListsCase = Contract<ImageListsRig>;

TEST_P(ImageListsCase, TheBuiltInPictureComesFirstAndEachBitmapIsOneImageMore) {
  if (!rig().Ready()) GTEST_SKIP() << "the program's pictures are not to hand";
  ImageListPort& images = rig().Images();
  UniqueImageList list(images.CreateFromResource(IDB_OCX, 16, 5, Rgb{0, 255, 0}), {&images});
  ASSERT_TRUE(list);
  EXPECT_EQ(images.Count(list.get()), 1);
  int expected = 1;
  for (auto [width, height] : {std::pair{16, 16}, {16, 15}, {8, 8}, {32, 32}, {32, 16}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    BitmapHandle bitmap = rig().MakeBitmap(width, height);
    int index = images.AddMasked(list.get(), bitmap, Rgb{192, 192, 192});
    rig().FreeBitmap(bitmap);
    EXPECT_EQ(index, expected++);
    EXPECT_EQ(images.Count(list.get()), expected);
  }
  EXPECT_EQ(images.AddMasked(list.get(), 0, Rgb{192, 192, 192}), -1);
  EXPECT_EQ(images.Count(list.get()), expected);
}

INSTANTIATE_TEST_SUITE_P(ImageLists, ImageListsCase, testing::ValuesIn(ImageListsRigs()),
                         RigName<ImageListsRig>);

}  // namespace
}  // namespace ocx::contracts
