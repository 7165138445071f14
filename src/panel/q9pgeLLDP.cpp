#include "panel/q9pgeLLDP.h"

#include <iphlpapi.h>

#include <optional>

#include "base/caller_buffer.h"
#include "base/names.h"
#include "base/resource_ids.h"
#include "base/trace.h"
#include "panel/messages.h"
#include "q9ixatdx/q9ixatdx.h"
#include "q9ixatdx/strings.hpp"
#include "services/Compatib_boards.h"
#include "services/running_mode.h"

namespace {

constexpr char kFolder[] = "data";
constexpr char kSection[] = "LLDP";
constexpr char kSystemName[] = "SystemName";
constexpr char kSystemDesc[] = "SystemDesc";
constexpr char kAuto[] = "Auto";

constexpr int kTypedNameLimit = 24;
constexpr int kStoredNameLimit = 255;

std::optional<CString> Read(const char* parameter) {
  CString value;
  const LONG result = ReadText(value, [&](char* buffer, DWORD* size) {
    return WQSP_GetParameterMetaData(kFolder, nullptr, kSection, parameter, buffer, size);
  });
  return result == ERROR_SUCCESS ? std::optional(value) : std::nullopt;
}

bool ReadFlag(const char* parameter) { return Read(parameter).value_or("") == kTrue; }

LONG WriteText(const char* parameter, const char* text) {
  return WQSP_SetParameterMetaData(nullptr, kSection, parameter, text, "string");
}

LONG WriteFlag(const char* parameter, bool flag) {
  return WQSP_SetParameterMetaData(nullptr, kSection, parameter, flag ? kTrue : kFalse, "bool");
}

// The head of the chain of adapters comes first. Empty when the chain cannot be read.
std::vector<IP_ADAPTER_INFO> AllocAndReadAdapterInfo() {
  ULONG size = 0;
  DWORD result = GetAdaptersInfo(nullptr, &size);
  if (result != ERROR_SUCCESS && result != ERROR_BUFFER_OVERFLOW) {
    TRACE_ERROR("Sizing failed with error %lu", result);
    return {};
  }
  std::vector<IP_ADAPTER_INFO> records(size / sizeof(IP_ADAPTER_INFO) + 1);
  result = GetAdaptersInfo(records.data(), &size);
  if (result == ERROR_SUCCESS) return records;
  TRACE_ERROR("Failed with error %lu", result);
  return {};
}

// A row that has no box yet counts as clear.
bool IsChecked(UINT state) { return (state & LVIS_STATEIMAGEMASK) > INDEXTOSTATEIMAGEMASK(1); }

}  // namespace

CProPageLLDP::CProPageLLDP() : CPropertyPage(IDD_LLDP_PAGE) {}

void CProPageLLDP::DoDataExchange() {
  Bind(m_listAdapters, IDC_ADAPTERS);
  Bind(m_editStationName, IDC_STATION_NAME);
  Bind(m_editSystemDesc, IDC_SYSTEM_DESC);
  Bind(m_buttonReset, IDC_RESET);
}

BOOL CProPageLLDP::OnInitDialog() {
  TraceCall trace("");
  m_listAdapters.ResetContent();
  m_listAdapters.InsertColumn(1, sLoadResString(IDS_COLUMN_BOARD_NUMBER));
  m_listAdapters.SetColumnHeading(0, sLoadResString(IDS_COLUMN_BOARD));
  m_listAdapters.SetExtendedStyle(LVS_EX_CHECKBOXES);
  ApplyRights();

  const auto adapters = AllocAndReadAdapterInfo();
  if (adapters.empty()) {
    TRACE_ERROR("Can't read adapter info");
    return FALSE;
  }
  for (const IP_ADAPTER_INFO* adapter = adapters.data(); adapter; adapter = adapter->Next) {
    const CString row = BoardRowText(CString(adapter->Description) + ' ', "1");
    AddInstBoard({row, kProtocolTcp, adapter->AdapterName});
  }
  ShowStation();
  return FALSE;
}

void CProPageLLDP::ApplyRights() {
  m_bReadOnly = !g_uac || !g_uac->CanChangeConfiguration();
  m_bCanChange = !m_bReadOnly && (!g_bReadOnly || g_bUpdateMode);
  m_listAdapters.Enable(m_bCanChange);
  m_editStationName.SetReadOnly(m_bReadOnly);
  m_buttonReset.Enable(!m_bReadOnly);
}

void CProPageLLDP::AddInstBoard(const CBoardInfo& adapter) {
  TraceCall trace("sInstDisp=%s, sBoardDisp=%s", adapter.m_sInstDisp, adapter.m_sBoardDisp);
  const int row = m_listAdapters.AddString(adapter.m_sInstDisp, adapter.m_sInstDisp,
                                           CListBoxHorScroll::kNoIcon);
  if (row < 0) return;
  m_listBoards.push_back(adapter);
  SetAdapterCheck(row, ReadFlag(adapter.m_sBoardDisp) ? 1 : 0);
}

void CProPageLLDP::ShowStation() {
  if (const auto name = Read(kSystemName)) {
    m_editStationName.SetText(*name);
    m_editStationName.LimitText(kTypedNameLimit);
  }
  m_editSystemDesc.SetText(Read(kSystemDesc).value_or(""));
  if (ReadFlag(kAuto)) m_buttonReset.Enable(false);
  // The field reports the text that was just put into it as if the user had typed it.
  m_bNameChanged = false;
}

bool CProPageLLDP::OnCommand(int id, int code) {
  if (id == IDC_STATION_NAME && code == EN_UPDATE) {
    OnUpdateStationName();
  } else if (id == IDC_RESET && code == BN_CLICKED) {
    OnButtonReset();
  } else {
    return false;
  }
  return true;
}

bool CProPageLLDP::OnNotify(NMHDR& header, LRESULT&) {
  if (header.idFrom != IDC_ADAPTERS || header.code != LVN_ITEMCHANGED) return false;
  OnItemchangedAdapterList(reinterpret_cast<NMLISTVIEW&>(header));
  return true;
}

// Gives a row that has lost its box a clear one again.
void CProPageLLDP::OnItemchangedAdapterList(const NMLISTVIEW& change) {
  if (IsChecked(change.uOldState) != IsChecked(change.uNewState))
    SetAdapterCheck(change.iItem, IsChecked(change.uNewState) ? 1 : 0);
}

void CProPageLLDP::SetAdapterCheck(int row, int check) { m_listAdapters.SetCheck(row, check != 0); }

void CProPageLLDP::OnUpdateStationName() {
  m_bNameChanged = true;
  m_bAuto = false;
  m_buttonReset.Enable(!m_bReadOnly);
}

void CProPageLLDP::OnButtonReset() {
  CString name;
  ReadText(name, [](char* buffer, DWORD* size) {
    return GetComputerNameA(buffer, size) ? ERROR_SUCCESS : GetLastError();
  });
  m_editStationName.SetText(name);
  // A disabled button that kept the focus would leave the keyboard dead.
  GotoDlgCtrl(m_editStationName);
  m_buttonReset.Enable(false);
  m_bAuto = true;
  m_bNameChanged = true;
}

BOOL CProPageLLDP::OnApply() {
  if (m_bReadOnly) return TRUE;
  LONG result = WriteAdapterFlags();
  if (result == ERROR_SUCCESS) result = WriteStationName();
  if (result != ERROR_SUCCESS) ShowFailure(this, IDS_LLDP_SAVE_FAILED, result);
  return result == ERROR_SUCCESS;
}

LONG CProPageLLDP::WriteAdapterFlags() const {
  if (!m_bCanChange) return ERROR_SUCCESS;
  int row = 0;
  for (const CBoardInfo& adapter : m_listBoards) {
    if (const LONG result = WriteFlag(adapter.m_sBoardDisp, m_listAdapters.GetCheck(row++)))
      return result;
  }
  return ERROR_SUCCESS;
}

LONG CProPageLLDP::WriteStationName() const {
  if (!m_bNameChanged) return ERROR_SUCCESS;
  const LONG result = WriteText(kSystemName, m_editStationName.GetText().Left(kStoredNameLimit));
  return result != ERROR_SUCCESS ? result : WriteFlag(kAuto, m_bAuto);
}
