// CImageList: the small icons of a list view.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "framework/handle.h"

class CImageList {
 public:
  // Makes the list anew, and empty.
  void Create();
  // Appends an icon of the resource module, or else of our own. Returns its index, or -1.
  int Add(UINT iconId);

  HIMAGELIST Get() const { return m_list.Get(); }

 private:
  static void Destroy(HIMAGELIST list) { ImageList_Destroy(list); }

  Owned<HIMAGELIST, Destroy> m_list;
};
