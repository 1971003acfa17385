// Image lists of 16 by 16 pixel images for the catalogue tree (comctl32),
// at 96 DPI; above it the images are as much larger, scaled smoothly.
#pragma once

#include <windows.h>

#include "platform/image_list_port.h"

namespace ocx {

class Win32ImageLists : public ImageListPort {
 public:
  // `resources` holds the built-in bitmaps; the program itself by default.
  // `dpi` 0 is the system's.
  explicit Win32ImageLists(HINSTANCE resources = GetModuleHandleW(nullptr), int dpi = 0)
      : resources_(resources), dpi_(dpi) {}
  ImageListHandle CreateFromResource(int bitmapId, int width, int grow, Rgb mask) override;
  void Destroy(ImageListHandle list) override;
  // A bitmap of another size than the list's images is fitted first: one
  // that fits is centred on the transparent colour, a larger one is scaled
  // down to fit, keeping its proportions.
  int AddMasked(ImageListHandle list, BitmapHandle bitmap, Rgb mask) override;
  int Count(ImageListHandle list) const override;

 private:
  int Dpi() const;

  HINSTANCE resources_;
  int dpi_;
};

}  // namespace ocx
