#include "framework/image_list.h"

#include "framework/module.h"

namespace {

constexpr int kIconSize = 16;

}  // namespace

void CImageList::Create() {
  m_list.Reset(ImageList_Create(kIconSize, kIconSize, ILC_COLOR32 | ILC_MASK, 0, 1));
}

int CImageList::Add(UINT iconId) {
  for (const HMODULE module : {ResourceModule(), OwnModule()}) {
    const Owned<HICON, DestroyIcon> icon(static_cast<HICON>(
        LoadImageA(module, MAKEINTRESOURCEA(iconId), IMAGE_ICON, kIconSize, kIconSize, 0)));
    if (icon) return ImageList_AddIcon(Get(), icon.Get());
  }
  return -1;
}
