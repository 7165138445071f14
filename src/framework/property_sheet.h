// CPropertySheet: a modal window of tabbed pages with OK, Cancel and Help.
#pragma once

#include <optional>
#include <vector>

#include "framework/message_hook.h"
#include "framework/property_page.h"

class CPropertySheet : public CWnd, protected CMessageHook {
 public:
  // The Apply button, which is there but hidden.
  static constexpr int kApplyButton = 0x3021;

  CPropertySheet(const char* caption, const CWnd* parent, UINT firstPage)
      : m_caption(caption), m_parent(parent ? *parent : CWnd()), m_firstPage(firstPage) {}
  virtual ~CPropertySheet() = default;

  // The page must live as long as the sheet.
  void AddPage(CPropertyPage& page);

  // IDOK, IDCANCEL or what EndDialog was given; -1 when the sheet could not be made.
  INT_PTR DoModal();
  // Ends the sheet without telling its pages.
  void EndDialog(int result);

 protected:
  // Runs after that of the first page, before the sheet is shown.
  virtual BOOL OnInitDialog() { return TRUE; }
  // The Help button: asks for the topic of the active page.
  void OnHelp();
  // Calls OnCancel of each page that has a window.
  void CancelPages();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool Create();
  HWND ActivePage() const;
  void RunUntilEnded();

  CString m_caption;
  CWnd m_parent;
  UINT m_firstPage;
  std::vector<CPropertyPage*> m_pages;
  std::optional<int> m_result;
};
