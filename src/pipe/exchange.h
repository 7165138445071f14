// PipeExchange: one request and its reply, from taking the pipe mutex to releasing it.
//
//   return ServerExchange(ReqLogNameGetEnum, kExportReply)
//       .Put(index, Capacity(size))
//       .Take(TextOut{buffer, size});
//
// The first failure skips all later steps and is the result of Take. Nothing is allocated.
#pragma once

#include <concepts>

#include "pipe/pipe_client.h"
#include "pipe/pipe_mutex.h"
#include "pipe/requests.h"

// <windows.h> renames TextOut to its drawing function TextOutA.
#undef TextOut

// How the texts of a reply reach the caller. A buffer that is too short stays untouched and gives
// WQSP_ERR_BUFFER_TOO_SHORT, and the caller's size receives the length that the reply names.
enum class TextRule {
  // The buffer must exceed the length that the reply names. A failure ends the reading, and a
  // status other than 0 touches nothing.
  kFitsNamedLength,
  // The same, but it is enough that the text itself fits.
  kFitsText,
  // The text itself must fit, and every size learns its length if the reply has one: also after a
  // buffer that was too short, and after a status other than 0.
  kReportsAllLengths,
};

// Callers have come to rely on each function's own results for an unsound reply.
struct ReplyRules {
  LONG badMarker;
  LONG missingStatus = ERROR_BUFFER_OVERFLOW;
  TextRule texts = TextRule::kFitsNamedLength;
};

// Most exported functions, and all that concerns the connection itself
inline constexpr ReplyRules kPlainReply = {.badMarker = ERROR_READ_FAULT};
// The other exported functions on parameter sets and access points
inline constexpr ReplyRules kExportReply = {.badMarker = WQSP_INVALID_RESPONSE};
// Meta data, LLDP values and resource strings
inline constexpr ReplyRules kMetaDataReply = {.badMarker = ERROR_READ_FAULT,
                                              .texts = TextRule::kFitsText};
// Most request methods of CQ9IxaMailSlot
inline constexpr ReplyRules kMethodReply = {.badMarker = WQSP_ERR_BAD_REPLY_MARKER,
                                            .texts = TextRule::kReportsAllLengths};

// Where the fields of a reply go. Any of the pointers may be null.
struct TextOut {
  char* buffer;
  DWORD* size;
  // Noted at once, since a caller may pass one size for several buffers.
  DWORD capacity = buffer ? Capacity(size) : 0;
};
struct ListOut {
  char* buffer;
  DWORD* size;  // receives the bytes of the list, terminators included
};
struct NumberOut {
  DWORD* value;
};

// The result of an exchange, and whether it is the server's word. It is not when the request or its
// reply failed on the way.
struct Outcome {
  LONG result;
  bool answered;
};

class [[nodiscard]] PipeExchange {
 public:
  // `mutex` is null for a connection that only one thread uses.
  PipeExchange(PipeClient& client, PipeMutex* mutex, Request code,
               const ReplyRules& rules = kPlainReply);
  // An exchange that failed before it began.
  explicit PipeExchange(LONG failure) : m_failure(failure) {}
  PipeExchange(const PipeExchange&) = delete;
  PipeExchange& operator=(const PipeExchange&) = delete;
  ~PipeExchange() { Unlock(); }

  // Appends texts (null is allowed) and numbers. A CStringList stands for each of its texts.
  template <class... Fields>
  PipeExchange& Put(const Fields&... fields) {
    (PutField(fields), ...);
    return *this;
  }

  // Sends the request, reads the reply into `outputs` and releases the mutex. Returns the first
  // failure, or else the server's status.
  template <class... Outputs>
  [[nodiscard]] LONG Take(const Outputs&... outputs) {
    if (!m_failure) m_failure = Transact(*m_client, m_rules, m_status);
    ((m_failure = m_failure ? m_failure : TakeField(outputs)), ...);
    return Finish();
  }

  // Take, for a caller to whom a refusal by the server is no error.
  template <class... Outputs>
  [[nodiscard]] Outcome Ask(const Outputs&... outputs) {
    const LONG result = Take(outputs...);
    return {result, m_failure == ERROR_SUCCESS};
  }

  // Sends the message that `client` holds, and reads the reply up to its status.
  static LONG Transact(PipeClient& client, const ReplyRules& rules, LONG& status);

 private:
  void PutField(const char* text);
  void PutField(DWORD number);
  void PutField(const CStringList& texts);
  void PutField(std::same_as<char> auto letter) = delete;

  LONG TakeField(const TextOut& out);
  LONG TakeField(const ListOut& out);
  LONG TakeField(const NumberOut& out);
  LONG TakeFittingText(const TextOut& out);
  LONG TakeNumber(DWORD* number);

  LONG Finish();
  void Unlock();

  PipeClient* m_client = nullptr;
  PipeMutex* m_mutex = nullptr;
  Request m_code = ReqNone;
  ReplyRules m_rules = kPlainReply;
  LONG m_failure = ERROR_SUCCESS;
  LONG m_status = ERROR_SUCCESS;
  bool m_tooShort = false;
};
