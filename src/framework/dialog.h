// CDialog: a modal dialog made from a template of the resource module.
#pragma once

#include "framework/window.h"

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, const CWnd* parent = nullptr)
      : m_templateId(templateId), m_pParent(parent) {}
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;
  virtual ~CDialog() = default;

  // What EndDialog was given, or -1 when the dialog could not be made. Without a parent, the
  // thread's main window owns the dialog.
  INT_PTR DoModal();
  virtual void EndDialog(int result);

  // Moves the focus as the Tab key would: the default button follows, an edit's text is selected.
  void GotoDlgCtrl(const CWnd& control) const { Send(WM_NEXTDLGCTL, control.m_hWnd, TRUE); }
  // Makes a button the one that Enter presses.
  void SetDefID(int id) const;

  // For the Help button and F1: asks the application object for this dialog's topic.
  void OnHelp() const;

 protected:
  // Runs once before OnInitDialog: the place to Bind.
  virtual void DoDataExchange() {}
  template <class Control>
  void Bind(Control& control, int id) const {
    const HWND window = GetDlgItem(id).m_hWnd;
    if constexpr (requires { control.Attach(window); }) {
      control.Attach(window);
    } else {
      control.m_hWnd = window;
    }
  }

  // TRUE gives the focus to the first control; FALSE leaves it where the handler has put it.
  virtual BOOL OnInitDialog() { return TRUE; }
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }

  // Each returns true when it has dealt with the message. OnMessage is asked first, about all
  // messages; OK, Cancel and Help need no case in OnCommand.
  virtual bool OnMessage(UINT /*message*/, WPARAM, LPARAM, LRESULT& /*result*/) { return false; }
  virtual bool OnCommand(int /*id*/, int /*code*/) { return false; }
  virtual bool OnNotify(NMHDR& /*header*/, LRESULT& /*result*/) { return false; }

 private:
  friend class CPropertyPage;

  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  BOOL Start(HWND window);
  bool Route(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  virtual bool OnStandardButton(int id);
  virtual bool OnSheetNotify(UINT /*code*/, LRESULT& /*result*/) { return false; }

  UINT m_templateId;
  const CWnd* m_pParent;
};
