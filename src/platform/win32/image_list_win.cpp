#include "platform/win32/image_list_win.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/win32/dpi_win.h"

#include "platform/win32/win_handles.h"

namespace ocx {

namespace {

HIMAGELIST HandleOf(ImageListHandle list) {
  return reinterpret_cast<HIMAGELIST>(list);
}
COLORREF ColorOf(Rgb rgb) {
  return RGB(rgb.red, rgb.green, rgb.blue);
}

// The size a picture of `width` by `height` is drawn at in an image of
// `boxWidth` by `boxHeight`: as it is when it fits, else scaled down by the
// tighter of the two limits, keeping its proportions, at least a pixel.
void FitSize(int width, int height, int boxWidth, int boxHeight, int* fitWidth, int* fitHeight) {
  *fitWidth = width;
  *fitHeight = height;
  if (width <= boxWidth && height <= boxHeight) return;
  if (static_cast<long long>(width) * boxHeight >= static_cast<long long>(height) * boxWidth) {
    *fitHeight = std::max(1, height * boxWidth / width);
    *fitWidth = boxWidth;
  } else {
    *fitWidth = std::max(1, width * boxHeight / height);
    *fitHeight = boxHeight;
  }
}

// A new bitmap of the list's image size holding `source` centred on the
// transparent colour, scaled down when it is larger. Pixels are copied, not
// blended, so the transparent colour stays exact at the picture's edges.
HBITMAP FitBitmap(HBITMAP source, const BITMAP& info, int width, int height, COLORREF fill) {
  UniqueHbitmap fitted(CreateCompatibleBitmap(GetDcHeld(nullptr).get(), width, height));
  if (!fitted) return nullptr;
  UniqueHdc to(CreateCompatibleDC(nullptr));
  UniqueHdc from(CreateCompatibleDC(nullptr));
  if (!to.get() || !from.get()) return nullptr;
  HGDIOBJ oldTo = SelectObject(to.get(), fitted.get());
  HGDIOBJ oldFrom = SelectObject(from.get(), source);

  RECT all{0, 0, width, height};
  UniqueHbrush brush(CreateSolidBrush(fill));
  FillRect(to.get(), &all, brush.get());

  int drawWidth = 0, drawHeight = 0;
  FitSize(info.bmWidth, info.bmHeight, width, height, &drawWidth, &drawHeight);
  SetStretchBltMode(to.get(), COLORONCOLOR);
  StretchBlt(to.get(), (width - drawWidth) / 2, (height - drawHeight) / 2, drawWidth, drawHeight,
             from.get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);

  SelectObject(from.get(), oldFrom);
  SelectObject(to.get(), oldTo);
  return fitted.release();
}

// For one axis: which source pixels make up each of `to` target pixels, and
// by how much. Enlarging blends the two nearest source pixels (smooth, not
// blocky); shrinking averages the source pixels a target pixel covers.
struct Tap {
  int index;
  float weight;
};
std::vector<std::vector<Tap>> AxisTaps(int from, int to) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(to));
  double scale = static_cast<double>(from) / to;
  for (int target = 0; target < to; ++target) {
    std::vector<Tap>& tap = taps[static_cast<std::size_t>(target)];
    if (to >= from) {
      double at = (target + 0.5) * scale - 0.5;
      int low = static_cast<int>(std::floor(at));
      float part = static_cast<float>(at - low);
      tap.push_back({std::clamp(low, 0, from - 1), 1.0f - part});
      tap.push_back({std::clamp(low + 1, 0, from - 1), part});
    } else {
      double low = target * scale, high = (target + 1) * scale;
      for (int index = static_cast<int>(low); index < from && index < high; ++index) {
        double cover = std::min(high, index + 1.0) - std::max(low, static_cast<double>(index));
        if (cover > 0) tap.push_back({index, static_cast<float>(cover / scale)});
      }
    }
  }
  return taps;
}

// A 32-bit image of `width` by `height` with alpha holding `source` scaled
// smoothly to `drawWidth` by `drawHeight` and centred; `mask` becomes
// transparent before scaling, so its colour never bleeds into the edges.
HBITMAP SmoothBitmap(HBITMAP source, const BITMAP& info, int width, int height, int drawWidth,
                     int drawHeight, COLORREF mask) {
  int sourceWidth = info.bmWidth, sourceHeight = info.bmHeight;
  BITMAPINFO format = {};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = sourceWidth;
  format.bmiHeader.biHeight = -sourceHeight;  // top row first
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(sourceWidth) * sourceHeight);
  UniqueHdc dc(CreateCompatibleDC(nullptr));
  if (!dc.get() || GetDIBits(dc.get(), source, 0, static_cast<UINT>(sourceHeight), pixels.data(),
                             &format, DIB_RGB_COLORS) == 0)
    return nullptr;

  // Premultiplied colour, as the image list blends it.
  struct Premultiplied {
    float blue, green, red, alpha;
  };
  std::vector<Premultiplied> colours(pixels.size());
  std::uint32_t transparent = (GetRValue(mask) << 16) | (GetGValue(mask) << 8) | GetBValue(mask);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    std::uint32_t pixel = pixels[i] & 0xFFFFFF;
    if (pixel == transparent) continue;
    colours[i] = {static_cast<float>(pixel & 0xFF), static_cast<float>((pixel >> 8) & 0xFF),
                  static_cast<float>((pixel >> 16) & 0xFF), 255.0f};
  }

  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;
  void* bits = nullptr;
  HBITMAP image = CreateDIBSection(dc.get(), &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!image || !bits) return nullptr;
  auto* target = static_cast<std::uint32_t*>(bits);
  std::fill(target, target + static_cast<std::size_t>(width) * height, 0u);

  std::vector<std::vector<Tap>> across = AxisTaps(sourceWidth, drawWidth);
  std::vector<std::vector<Tap>> down = AxisTaps(sourceHeight, drawHeight);
  int left = (width - drawWidth) / 2, top = (height - drawHeight) / 2;
  auto channel = [](float value) {
    return static_cast<std::uint32_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
  };
  for (int y = 0; y < drawHeight; ++y) {
    for (int x = 0; x < drawWidth; ++x) {
      Premultiplied sum = {};
      for (const Tap& row : down[static_cast<std::size_t>(y)]) {
        for (const Tap& column : across[static_cast<std::size_t>(x)]) {
          const Premultiplied& c =
              colours[static_cast<std::size_t>(row.index) * sourceWidth + column.index];
          float weight = row.weight * column.weight;
          sum.blue += c.blue * weight;
          sum.green += c.green * weight;
          sum.red += c.red * weight;
          sum.alpha += c.alpha * weight;
        }
      }
      float scale = sum.alpha / 255.0f;  // premultiply
      target[static_cast<std::size_t>(top + y) * width + left + x] =
          (channel(sum.alpha) << 24) | (channel(sum.red * scale) << 16) |
          (channel(sum.green * scale) << 8) | channel(sum.blue * scale);
    }
  }
  return image;
}

}  // namespace

ImageListHandle Win32ImageLists::CreateFromResource(int bitmapId, int width, int grow, Rgb mask) {
  // A true-colour list, so that toolbox pictures keep their colours; the
  // built-in picture is its first image.
  UniqueHbitmap picture(static_cast<HBITMAP>(
      LoadImageW(resources_, MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
  if (!picture.get()) return 0;
  BITMAP info{};
  GetObjectW(picture.get(), sizeof info, &info);
  int height = info.bmHeight > 0 ? info.bmHeight : width;
  // Above 96 DPI the images are larger, and 32-bit so that their smoothly
  // scaled edges blend with what is behind them.
  int dpi = Dpi();
  UINT depth = dpi == 96 ? ILC_COLOR24 : ILC_COLOR32;
  HIMAGELIST list =
      ImageList_Create(ScaleToDpi(width, dpi), ScaleToDpi(height, dpi), depth | ILC_MASK, 1, grow);
  if (!list) return 0;
  if (AddMasked(reinterpret_cast<ImageListHandle>(list),
                reinterpret_cast<BitmapHandle>(picture.get()), mask) != 0) {
    ImageList_Destroy(list);
    return 0;
  }
  return reinterpret_cast<ImageListHandle>(list);
}

void Win32ImageLists::Destroy(ImageListHandle list) {
  if (list != 0) ImageList_Destroy(HandleOf(list));
}

int Win32ImageLists::AddMasked(ImageListHandle list, BitmapHandle bitmap, Rgb mask) {
  if (list == 0 || bitmap == 0) return -1;
  HBITMAP source = reinterpret_cast<HBITMAP>(bitmap);
  BITMAP info{};
  if (GetObjectW(source, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0)
    return -1;
  int width = 0, height = 0;
  if (!ImageList_GetIconSize(HandleOf(list), &width, &height)) return -1;
  if (info.bmWidth == width && info.bmHeight == height)
    return ImageList_AddMasked(HandleOf(list), source, ColorOf(mask));
  int dpi = Dpi();
  if (dpi != 96) {
    // Fitted as at 96 DPI, then enlarged as a whole.
    int fitWidth = 0, fitHeight = 0;
    FitSize(info.bmWidth, info.bmHeight, MulDiv(width, 96, dpi), MulDiv(height, 96, dpi), &fitWidth,
            &fitHeight);
    int drawWidth = std::clamp(ScaleToDpi(fitWidth, dpi), 1, width);
    int drawHeight = std::clamp(ScaleToDpi(fitHeight, dpi), 1, height);
    UniqueHbitmap smooth(
        SmoothBitmap(source, info, width, height, drawWidth, drawHeight, ColorOf(mask)));
    if (!smooth.get()) return -1;
    return ImageList_Add(HandleOf(list), smooth.get(), nullptr);
  }
  UniqueHbitmap fitted(FitBitmap(source, info, width, height, ColorOf(mask)));
  if (!fitted.get()) return -1;
  return ImageList_AddMasked(HandleOf(list), fitted.get(), ColorOf(mask));
}

int Win32ImageLists::Dpi() const {
  return dpi_ > 0 ? dpi_ : SystemDpi();
}

int Win32ImageLists::Count(ImageListHandle list) const {
  return list == 0 ? 0 : ImageList_GetImageCount(HandleOf(list));
}

}  // namespace ocx
