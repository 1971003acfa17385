// Image lists of 16-pixel images for the catalogue tree.
#pragma once

#include <cstdint>

#include "platform/module_port.h"
#include "platform/ui_port.h"

namespace ocx {

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
};

class ImageListPort {
 public:
  virtual ~ImageListPort() = default;
  // A list whose first image is bitmap resource `bitmapId` of the program
  // itself, `width` pixels per image, growing by `grow`, `mask` transparent.
  virtual ImageListHandle CreateFromResource(int bitmapId, int width, int grow, Rgb mask) = 0;
  virtual void Destroy(ImageListHandle list) = 0;
  // Appends a bitmap with `mask` as its transparent colour; returns the new
  // image's index, or -1 when it cannot be appended.
  virtual int AddMasked(ImageListHandle list, BitmapHandle bitmap, Rgb mask) = 0;
  virtual int Count(ImageListHandle list) const = 0;
};

using UniqueImageList =
    UniqueAny<ImageListHandle, PortCloser<ImageListPort, ImageListHandle, &ImageListPort::Destroy>>;

}  // namespace ocx
