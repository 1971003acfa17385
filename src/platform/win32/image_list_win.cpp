#include "platform/win32/image_list_win.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/win_handles.h"

namespace ocx {

namespace {

HIMAGELIST HandleOf(ImageListHandle list) {
  return reinterpret_cast<HIMAGELIST>(list);
}
COLORREF ColorOf(Rgb rgb) {
  return RGB(rgb.red, rgb.green, rgb.blue);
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

  int drawWidth = info.bmWidth, drawHeight = info.bmHeight;
  if (drawWidth > width || drawHeight > height) {
    // Scale by the tighter of the two limits, rounding to at least a pixel.
    if (static_cast<long long>(drawWidth) * height >= static_cast<long long>(drawHeight) * width) {
      drawHeight = std::max(1, drawHeight * width / drawWidth);
      drawWidth = width;
    } else {
      drawWidth = std::max(1, drawWidth * height / drawHeight);
      drawHeight = height;
    }
  }
  SetStretchBltMode(to.get(), COLORONCOLOR);
  StretchBlt(to.get(), (width - drawWidth) / 2, (height - drawHeight) / 2, drawWidth, drawHeight,
             from.get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);

  SelectObject(from.get(), oldFrom);
  SelectObject(to.get(), oldTo);
  return fitted.release();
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
  HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, 1, grow);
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
  UniqueHbitmap fitted(FitBitmap(source, info, width, height, ColorOf(mask)));
  if (!fitted.get()) return -1;
  return ImageList_AddMasked(HandleOf(list), fitted.get(), ColorOf(mask));
}

int Win32ImageLists::Count(ImageListHandle list) const {
  return list == 0 ? 0 : ImageList_GetImageCount(HandleOf(list));
}

}  // namespace ocx
