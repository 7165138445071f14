// The Access Path page's list of parameter sets, its filter, and what the page shows about a set.
// Nothing here changes an assignment.
#include "base/names.h"
#include "base/q9reg.h"
#include "base/resource_ids.h"
#include "base/trace.h"
#include "panel/q9ixaPge.h"
#include "q9ixatdx/definitions.hpp"
#include "q9ixatdx/strings.hpp"
#include "services/Compatib_boards.h"

namespace {

CString NetTypeAlias(const CString& netType) {
  return RegText(sKeyConcat(kKeyNetTypeDefinitions, netType), kValueAlias, netType);
}

// A last line counts as visible when only its descenders are cut off.
int VisibleLines(const CEdit& edit) {
  TEXTMETRICA font = {};
  const HDC context = GetDC(edit.m_hWnd);
  const HGDIOBJ previous = SelectObject(context, reinterpret_cast<HFONT>(edit.Send(WM_GETFONT)));
  GetTextMetricsA(context, &font);
  SelectObject(context, previous);
  ReleaseDC(edit.m_hWnd, context);

  RECT client = {};
  GetClientRect(edit.m_hWnd, &client);
  return (client.bottom + font.tmDescent) / std::max(font.tmHeight, 1L);
}

}  // namespace

// ---- The filter ----

void CPropPageDevice::NetTypesFillBox() {
  m_cbNetTypes.ResetContent();
  m_cbNetTypes.AddString(sLoadResString(IDS_ALL));
  CString netType;
  for (DWORD index = 0; NetTypeGetEnum(index, &netType) == ERROR_SUCCESS; ++index) {
    m_cbNetTypes.AddString(NetTypeAlias(netType));
  }
}

bool CPropPageDevice::NetTypeSelect() {
  int entry = m_cbNetTypes.FindStringExact(m_sNetTypeName);
  if (entry < 0) entry = m_cbNetTypes.FindStringExact(NetTypeAlias(m_sNetTypeName));
  m_cbNetTypes.SetCurSel(entry);
  return entry >= 0;
}

void CPropPageDevice::OnSelchangeNetType() {
  m_sNetTypeName = WQSP_AliasRecalcNetType(m_cbNetTypes.GetString(m_cbNetTypes.GetCurSel()));
  LogDeviceFillBox(m_sNetTypeName);
  ShowAssignment();
}

// ---- The list ----

// Leaves no row selected.
void CPropPageDevice::LogDeviceFillBox(const CString& netType) {
  TraceCall trace("netType=%s", netType);
  const auto filter = LogDeviceFilter::FromSettings(
      netType == sLoadResString(IDS_ALL) ? CString() : netType, !m_bEnableLogNameCB);
  std::vector<CListBoxHorScroll::Row> rows;
  m_arrLogDevices.Clear();
  const auto add = [&](const CString& logDevice, int icon) {
    rows.push_back({LogDeviceText(m_regBuffer, logDevice), icon, m_arrLogDevices.Add(logDevice)});
    ShowDetail(rows.back().text);
  };

  m_lbLogDevices.Send(WM_SETREDRAW, FALSE);
  m_lbLogDevices.ResetContent();
  add("", CListBoxHorScroll::kStopIcon);
  for (const auto& [logDevice, deactivated] : ListedLogDevices(m_regBuffer, filter)) {
    add(logDevice, deactivated ? CListBoxHorScroll::kWarningIcon : CListBoxHorScroll::kBoardIcon);
  }
  m_lbLogDevices.AddStrings(rows);
  m_lbLogDevices.Send(WM_SETREDRAW, TRUE);
  LogDeviceEnableButtons("");
}

// Shows the set of the selected access point, whether or not the list has a row for it.
void CPropPageDevice::ShowAssignment() {
  const CString logDevice = AssignedLogDevice(m_regBuffer, m_sLogNameName);
  m_stLogDevice.SetText(m_sLogNameName.IsEmpty() ? CString()
                                                 : LogDeviceText(m_regBuffer, logDevice));
  LogDeviceSelect(logDevice);
}

// A set that is refused, or not listed, leaves no row selected and no button enabled.
bool CPropPageDevice::LogDeviceSelect(const CString& logDevice) {
  TraceCall trace("logDevice=%s", logDevice);
  const bool allowed = CanSelectLogDevice(m_regBuffer, logDevice);
  if (allowed) NoteNeedForLift(logDevice);
  m_sLogDevice = logDevice;
  const LPARAM data = m_arrLogDevices.DataOf(logDevice);
  SelectRow(allowed && data >= 0 ? m_lbLogDevices.FindItemData(data) : -1);
  LogDeviceEnableButtons(logDevice);
  if (logDevice.IsEmpty()) m_lbLogDevices.SetFocus();
  return allowed;
}

// The row gets the focus mark too, so that the arrow keys go on from it.
void CPropPageDevice::SelectRow(int row) {
  const bool wasSelecting = std::exchange(m_bSelecting, true);
  m_lbLogDevices.SetCurSel(row);
  if (row >= 0) m_lbLogDevices.SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
  m_bSelecting = wasSelecting;
}

// ---- The buttons and the description ----

void CPropPageDevice::NoteNeedForLift(const CString& logDevice) {
  const CString deviceId = m_regBuffer.Text(LogDeviceKey(logDevice), kValueDeviceId);
  if (deviceId.IsEmpty()) return;
  m_btnProperties.MakeFlat();
  m_pUac->CurrentConfigurationNeedsLift = WQSP_Is48x3EthernetBoard(deviceId) &&
                                          m_pUac->CanChangeConfiguration() && m_pUac->CanBeLifted();
}

void CPropPageDevice::LogDeviceEnableButtons(const CString& logDevice) {
  const bool hasRow = m_lbLogDevices.GetCurSel() >= 0;
  const LogDeviceButtons buttons = ButtonsFor(m_regBuffer, hasRow ? logDevice : "", *m_pUac);
  const CWnd focus(GetFocus());

  m_btnProperties.Enable(buttons.properties);
  m_btnDiagnosis.Show(buttons.diagnosis);
  m_btnCopy.Enable(buttons.copy);
  m_btnDelete.Enable(buttons.remove);
  m_btnStandard.Enable(buttons.standard);
  m_btnMap.Enable(hasRow && logDevice != AssignedLogDevice(m_regBuffer, m_sLogNameName));
  if (buttons.lift) {
    SetLiftButton();
  } else if (m_bLift) {
    RemoveLiftButton();
  }
  ShowDescription(logDevice);

  // A disabled button would take the keyboard with it.
  if (IsChild(m_hWnd, focus.m_hWnd) && !focus.IsEnabled()) m_lbLogDevices.SetFocus();
}

void CPropPageDevice::ShowDescription(const CString& logDevice) {
  CString text;
  if (!logDevice.IsEmpty()) {
    text = sLoadResString(IDS_USER_DEFINED_SET);
    if (!ReadStoredDescription(m_regBuffer, logDevice, text)) {
      m_regBuffer.LogDeviceQuerySubValue(logDevice, kValueDescText, &text);
    }
    text = Format("(%s)", text.c_str());
  }
  // The bar takes room from the text, so the lines are counted without it.
  ShowScrollBar(m_editDescription.m_hWnd, SB_VERT, FALSE);
  m_editDescription.SetText(text);
  ShowScrollBar(m_editDescription.m_hWnd, SB_VERT,
                m_editDescription.GetLineCount() > VisibleLines(m_editDescription));
}
