/*
 * Shows the resource values that a board's driver offers below its NDI key and writes the user's
 * choice back. Opening the dialog reads what is in use, then picks a configuration, then fills one
 * combo box per resource kind; each fill depends on the two steps before it. Choosing another
 * configuration moves m_sConfigPath and fills the boxes again. OK checks every box before it
 * writes, so a refused value leaves nothing half stored.
 */
#include "panel/q9DlgRes.h"

#include <algorithm>

#include "base/names.h"
#include "base/q9reg.h"
#include "base/resource_ids.h"
#include "base/resource_text.h"
#include "base/trace.h"
#include "panel/messages.h"
#include "q9ixatdx/boards.hpp"
#include "q9ixatdx/routed_registry.hpp"
#include "q9ixatdx/strings.hpp"

namespace {

constexpr char kSubKeyConfigurations[] = "Logical Configurations";
constexpr char kValueCurrentConfig[] = "CurrentConfig";

// Before a value in a combo box
constexpr char kConflictMark = '*';
constexpr char kCurrentMark = '#';

struct ControlIds {
  int combo;
  int label;
};

// The table is indexed by the enum's value, so its rows must keep the order of ResourceKind.
ControlIds ControlsOf(ResourceKind kind) {
  constexpr ControlIds kIds[] = {{IDC_IRQ, IDC_IRQ_LABEL},
                                 {IDC_MEMORY, IDC_MEMORY_LABEL},
                                 {IDC_IO, IDC_IO_LABEL},
                                 {IDC_DMA, IDC_DMA_LABEL}};
  return kIds[static_cast<size_t>(kind)];
}

// For an alias "Card" and a number "1" this puts "Card<Board 1>" into the caption text. If the
// alias cannot be read, the caption is empty.
CString CaptionOf(const char* deviceId, const char* board) {
  CString alias;
  if (Q9RegGetValue(sKeyConcat(kKeyBoardDefinitions, deviceId), kValueAlias, alias)) return {};
  const CString number = WQSP_BoardGetMap(deviceId, board, FALSE);
  return FormatResString(IDS_RESOURCES_CAPTION, alias + "<Board " + number + '>');
}

}  // namespace

CDialogResources::CDialogResources(const char* deviceId, const char* board, const CWnd* parent)
    : CDialog(IDD_RESOURCES, parent), m_sBoard(board), m_sCaption(CaptionOf(deviceId, board)) {}

void CDialogResources::DoDataExchange() {
  Bind(m_comboConfig, IDC_CONFIG);
  for (const ResourceKind kind : kResourceKinds) Bind(m_combos[kind], ControlsOf(kind).combo);
}

CString CDialogResources::NdiKey() const { return sKeyConcat(kKeyServices, m_sBoard, kSubKeyNdi); }

CString CDialogResources::ConfigurationsKey() const {
  return sKeyConcat(NdiKey(), kSubKeyConfigurations);
}

CString CDialogResources::OffersKey() const { return sKeyConcat(NdiKey(), m_sConfigPath); }

BOOL CDialogResources::OnInitDialog() {
  TraceCall trace("board=%s", m_sBoard);
  SetText(m_sCaption);
  // FillResourceCombo compares each value with these uses, so they have to be read before any box
  // is filled.
  m_uses = ReadUsedResources(m_sBoard);
  FillConfigurations();
  if (m_configurations.empty()) HideConfigurations();

  // With no value for any kind there is nothing to choose: the NDI key gets a mark that says so,
  // and the dialog ends as unchanged.
  if (FillResourceCombos() == 0) {
    Q9RegSetValue(NdiKey(), kValueNoResources, kTrue);
    EndDialog(kUnchanged);
  }
  // Comes after the filling, which sets the enabled state of the boxes and would undo the
  // read-only one.
  if (Q9RegKeyExists(sKeyConcat(kKeyServices, m_sBoard), KEY_WRITE) == ERROR_ACCESS_DENIED)
    MakeReadOnly();
  return TRUE;
}

void CDialogResources::FillConfigurations() {
  const CStringList keys = RegSubKeys(ConfigurationsKey());
  if (keys.empty()) return;
  m_sCurConfig = RegText(ConfigurationsKey(), kValueCurrentConfig);
  if (m_sCurConfig.IsEmpty()) m_sCurConfig = keys.front();
  for (const CString& key : keys) {
    CString description = key;
    WQSP_RegGetValueLang(sKeyConcat(ConfigurationsKey(), key), kValueDescText, description);
    m_configurations.push_back({key, description});
    m_comboConfig.AddString(description);
    if (!EqualsNoCase(key, m_sCurConfig)) continue;
    m_comboConfig.SetCurSel(m_comboConfig.FindStringExact(description));
    ChooseConfiguration(m_sCurConfig);
  }
}

void CDialogResources::ChooseConfiguration(const CString& key) {
  m_sCurConfig = key;
  m_sConfigPath = sKeyConcat(kSubKeyConfigurations, key);
}

void CDialogResources::HideConfigurations() {
  const CWnd group = GetDlgItem(IDC_CONFIG_GROUP);
  group.Show(false);
  m_comboConfig.Show(false);

  // With the group at 40 and the memory box at 90, gap is 50: every control moves up by 50 and the
  // frame loses 50 at the bottom.
  const int gap = m_combos[ResourceKind::kMemory].GetRect().top - group.GetRect().top;
  for (HWND child = GetWindow(m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // Without a size, since the rectangle of a combo box lacks its list.
    const RECT place = CWnd(child).GetRect();
    // SWP_NOZORDER also keeps the sibling order steady, which the GW_HWNDNEXT walk relies on.
    SetWindowPos(child, nullptr, place.left, place.top - gap, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  RECT frame = GetRect();
  frame.bottom -= gap;
  Move(frame);
}

void CDialogResources::MakeReadOnly() {
  m_bReadOnly = true;
  m_comboConfig.Enable(false);
  for (const ResourceKind kind : kResourceKinds) m_combos[kind].Enable(false);
  GetDlgItem(IDOK).SetText(sLoadResString(IDS_CLOSE));
  GetDlgItem(IDCANCEL).Show(false);
}

int CDialogResources::FillResourceCombos() {
  int count = 0;
  for (const ResourceKind kind : kResourceKinds) count += FillResourceCombo(kind);
  return count;
}

// With 5, 7 and 10 on offer, 5 current and 7 in use elsewhere, the box holds "#5", "*7" and "10"
// and selects "#5". Were 3 current instead, "5" would be selected as the first free value.
int CDialogResources::FillResourceCombo(ResourceKind kind) {
  CStringList values;
  const bool used = ReadOfferedResources(OffersKey(), kind, values);
  const CComboBox& combo = m_combos[kind];
  combo.ResetContent();
  // The enabled state matters later too: CheckResourceCombo passes a disabled box, and
  // WriteChoices deletes the setting of its kind.
  combo.Enable(used);
  GetDlgItem(ControlsOf(kind).label).Enable(used);

  // The current setting if it is on offer, else the first free value.
  CString preferred;
  for (const CString& value : values) {
    const bool isFree = IsResourceFree(m_uses[kind].others, value, kind);
    // An empty value is the current one of a board that has none.
    const bool isCurrent = EqualsNoCase(value, m_uses[kind].current);
    CString item;
    if (!isFree) item += kConflictMark;
    if (isCurrent) item += kCurrentMark;
    item += value;
    combo.AddString(item);
    m_offered[kind].push_back(value);
    if (isCurrent || (isFree && preferred.IsEmpty())) preferred = item;
  }
  // A negative answer means no match, as when all values are in conflict and none is current; the
  // first item is selected then.
  combo.SetCurSel(std::max(combo.FindStringExact(preferred), 0));
  return combo.GetCount();
}

bool CDialogResources::OnCommand(int id, int code) {
  if (id != IDC_CONFIG || code != CBN_SELCHANGE) return false;
  OnSelchangeConfiguration();
  return true;
}

void CDialogResources::OnSelchangeConfiguration() {
  const CString description = m_comboConfig.GetString(m_comboConfig.GetCurSel());
  const auto chosen = std::ranges::find(m_configurations, description, &Configuration::description);
  ChooseConfiguration(chosen == m_configurations.end() ? description : chosen->key);
  FillResourceCombos();
}

CString CDialogResources::ChosenValue(ResourceKind kind) const {
  // The marks are for display only and must not reach a comparison or the registry: "*#5" becomes
  // "5".
  CString value = ToUpper(m_combos[kind].GetText());
  while (value[0] == kConflictMark || value[0] == kCurrentMark) value = value.Mid(1);
  return value;
}

// Sets `changed` but never clears it, so that OnOK can gather one answer over all kinds.
bool CDialogResources::CheckResourceCombo(ResourceKind kind, bool& changed) {
  const CString value = ChosenValue(kind);
  if (!m_combos[kind].IsEnabled() || EqualsNoCase(value, m_uses[kind].current)) return true;
  changed = true;
  // m_offered grows with every fill, so a value from a configuration shown earlier passes too. An
  // emptied box is refused here, since an empty value that is current has already passed above.
  if (!value.IsEmpty() && std::ranges::count(m_offered[kind], value) > 0) return true;
  ShowMessage(this, IDS_RESOURCE_NOT_SUPPORTED, IDS_ERROR, MB_ICONEXCLAMATION,
              IDS_RESOURCE_NOT_SUPPORTED);
  GotoDlgCtrl(m_combos[kind]);
  return false;
}

// Stops at the first failure of WriteResource; kinds written before it stay written.
LONG CDialogResources::WriteChoices() const {
  for (const ResourceKind kind : kResourceKinds) {
    const CString value = ChosenValue(kind);
    if (!m_combos[kind].IsEnabled()) {
      DeleteResource(m_sBoard, kind);
      continue;
    }
    // Empty stands for a setting that the board does not have: nothing is stored, not a 0.
    if (value.IsEmpty()) continue;
    if (const LONG result = WriteResource(m_sBoard, kind, value)) return result;
  }
  // A key without configurations is told that none is chosen.
  if (Q9RegKeyExists(ConfigurationsKey(), KEY_READ) != ERROR_SUCCESS) return ERROR_SUCCESS;
  return Q9RegSetValue(ConfigurationsKey(), kValueCurrentConfig, m_sCurConfig);
}

void CDialogResources::OnOK() {
  if (m_bReadOnly) return EndDialog(kUnchanged);
  bool changed = false;
  for (const ResourceKind kind : kResourceKinds) {
    if (!CheckResourceCombo(kind, changed)) return;
  }
  if (const LONG result = WriteChoices()) {
    ShowMessage(this, FormatResString(IDS_SAVE_FAILED, m_sBoard, std::to_string(result)), IDS_ERROR,
                MB_OK | MB_ICONHAND);
    return;
  }
  EndDialog(changed ? IDOK : kUnchanged);
}
