#include "panel/row_tips.h"

#include <windowsx.h>

#include <vector>

namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr int kMaxTipWidth = 600;  // wide enough for any line; lines break at '\n' only

}  // namespace

RowTips::~RowTips() { Detach(); }

void RowTips::Attach(HWND list) {
  Detach();
  m_tip.Reset(CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                              WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, list, nullptr, nullptr, nullptr));
  if (!m_tip ||
      !SetWindowSubclass(list, ListProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
    m_tip.Reset();
    return;
  }
  m_list = list;
  TOOLINFOA tool = {};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = list;
  tool.uId = reinterpret_cast<UINT_PTR>(list);
  tool.lpszText = LPSTR_TEXTCALLBACKA;
  SendMessageA(m_tip.Get(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageA(m_tip.Get(), TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
}

void RowTips::Detach() {
  if (m_list) RemoveWindowSubclass(std::exchange(m_list, nullptr), ListProc, kSubclassId);
  m_tip.Reset();
}

LRESULT CALLBACK RowTips::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR /*id*/, DWORD_PTR self) {
  auto& tips = *reinterpret_cast<RowTips*>(self);
  switch (message) {
    case WM_MOUSEMOVE:
      tips.OnMouseMove({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      break;
    case WM_NOTIFY: {
      auto& header = *reinterpret_cast<NMHDR*>(lParam);
      if (header.hwndFrom != tips.m_tip.Get() || header.code != TTN_GETDISPINFOA) break;
      tips.FillText(reinterpret_cast<NMTTDISPINFOA&>(header));
      return 0;
    }
    case WM_NCDESTROY: {
      const LRESULT result = DefSubclassProc(list, message, wParam, lParam);
      tips.Detach();
      return result;
    }
    default:
      break;
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

int RowTips::RowAt(POINT point) const {
  LVHITTESTINFO hit = {};
  hit.pt = point;
  const int row =
      static_cast<int>(SendMessageA(m_list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  return hit.flags & LVHT_ONITEM ? row : -1;
}

// A tip that is showing changes with the row.
void RowTips::OnMouseMove(POINT point) {
  const int row = RowAt(point);
  if (row == m_row) return;
  m_row = row;
  SendMessageA(m_tip.Get(), TTM_UPDATE, 0, 0);
}

void RowTips::FillText(NMTTDISPINFOA& request) {
  POINT cursor = {};
  GetCursorPos(&cursor);
  ScreenToClient(m_list, &cursor);
  m_row = RowAt(cursor);
  m_text.Empty();
  if (m_row >= 0) {
    std::vector<char> text(INFOTIPSIZE, '\0');
    NMLVGETINFOTIPA ask = {};
    ask.hdr = {m_list, static_cast<UINT_PTR>(GetDlgCtrlID(m_list)), LVN_GETINFOTIPA};
    ask.pszText = text.data();
    ask.cchTextMax = INFOTIPSIZE;
    ask.iItem = m_row;
    SendMessageA(GetParent(m_list), WM_NOTIFY, ask.hdr.idFrom, reinterpret_cast<LPARAM>(&ask));
    text.back() = '\0';
    m_text = text.data();
  }
  request.lpszText = m_text.GetBuffer(0);
}
