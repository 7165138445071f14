#include "base/multi_sz_list.h"

namespace {

constexpr size_t kClosingNuls = 4;

}  // namespace

CMultiSzList::CMultiSzList(const char* buffer, DWORD length) {
  SetRun(buffer, buffer ? length : 0);
  for (DWORD position = 0; position + 1 < m_dwLength;) {
    position += m_list.emplace_back(&m_buffer[position]).GetLength() + 1;
  }
}

char* CMultiSzList::GetBuffer() {
  RebuildIfModified();
  return m_buffer.empty() ? nullptr : m_buffer.data();
}

DWORD CMultiSzList::GetLength() {
  RebuildIfModified();
  return m_dwLength;
}

BOOL CMultiSzList::GetAt(int index, CString& text) const {
  if (m_list.empty()) return FALSE;
  const bool inside = index >= 0 && index < std::ssize(m_list);
  text = inside ? m_list[index] : m_list.back();
  return inside;
}

void CMultiSzList::SetRun(const char* run, DWORD length) {
  m_buffer.assign(run, run + length);
  m_buffer.resize(length + kClosingNuls);
  m_dwLength = length;
}

void CMultiSzList::RebuildIfModified() {
  if (!m_bModified) return;
  std::string run;
  for (const CString& text : m_list) run.append(text, text.GetLength() + 1);
  SetRun(run.data(), static_cast<DWORD>(run.size()));
}
