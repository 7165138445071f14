#include "pipe/exchange.h"

#include "base/trace.h"

PipeExchange::PipeExchange(PipeClient& client, PipeMutex* mutex, Request code,
                           const ReplyRules& rules)
    : m_client(&client), m_mutex(mutex), m_code(code), m_rules(rules) {
  if (mutex) m_failure = mutex->Lock();
  if (m_failure) return;
  client.ResetBuffers();
  m_failure = client.PutByte(code);
}

void PipeExchange::PutField(const char* text) {
  if (!m_failure) m_failure = m_client->PutString(text);
}

void PipeExchange::PutField(DWORD number) {
  if (!m_failure) m_failure = m_client->PutDword(number);
}

void PipeExchange::PutField(const CStringList& texts) {
  for (const CString& text : texts) PutField(text);
}

LONG PipeExchange::Transact(PipeClient& client, const ReplyRules& rules, LONG& status) {
  if (const LONG error = client.Send()) return error;
  if (const LONG error = client.Receive()) return error;

  BYTE marker = 0;
  if (const LONG error = client.GetByte(marker)) return error;
  if (marker != kReplyMarker) return rules.badMarker;

  DWORD value = 0;
  if (client.GetDword(value)) return rules.missingStatus;
  status = static_cast<LONG>(value);
  return ERROR_SUCCESS;
}

LONG PipeExchange::TakeField(const TextOut& out) {
  if (m_rules.texts == TextRule::kReportsAllLengths) {
    const LONG error = m_status ? ERROR_SUCCESS : TakeFittingText(out);
    if (!error) TakeNumber(out.size);
    return error;
  }
  if (m_status || m_tooShort) return ERROR_SUCCESS;
  if (m_rules.texts == TextRule::kFitsNamedLength) {
    return m_client->ReadStringAndCopyToUserBuffer(out.buffer, out.size);
  }
  const LONG error = TakeFittingText(out);
  return error ? error : TakeNumber(out.size);
}

LONG PipeExchange::TakeField(const ListOut& out) {
  // The length that the reply names is not believed: the caller walks as many bytes as we report.
  if (!m_status) return m_client->GetMultiString(out.buffer, Capacity(out.size), out.size);
  TakeNumber(out.size);
  return ERROR_SUCCESS;
}

LONG PipeExchange::TakeField(const NumberOut& out) {
  return m_status ? ERROR_SUCCESS : TakeNumber(out.value);
}

LONG PipeExchange::TakeFittingText(const TextOut& out) {
  char text[kTextCapacity];
  if (const LONG error = m_client->GetString(text)) return error;
  DWORD capacity = out.capacity;
  if (CopyToCaller(text, out.buffer, &capacity)) m_tooShort = true;
  return ERROR_SUCCESS;
}

LONG PipeExchange::TakeNumber(DWORD* number) {
  DWORD unwanted = 0;
  return m_client->GetDword(number ? *number : unwanted);
}

LONG PipeExchange::Finish() {
  Unlock();
  const LONG result = m_failure ? m_failure : m_tooShort ? WQSP_ERR_BUFFER_TOO_SHORT : m_status;
  if (result) TRACE_DETAIL("request 0x%02X gives %ld", m_code, result);
  return result;
}

void PipeExchange::Unlock() {
  if (m_mutex) std::exchange(m_mutex, nullptr)->Unlock();
}
