#include "server/reply.h"

#include <algorithm>

#include "pipe/requests.h"
#include "q9ixatdx/results.h"

namespace {

// With these a client reports trouble of its own, and callers must be able to rely on that.
constexpr LONG kClientCodes[] = {
    ERROR_INVALID_HANDLE, ERROR_READ_FAULT,         ERROR_BUFFER_OVERFLOW,    WAIT_ABANDONED,
    WAIT_TIMEOUT,         WQSP_ERR_NO_REPLY_STATUS, WQSP_ERR_BAD_REPLY_MARKER};

// What the text takes of the caller's buffer.
DWORD LengthOf(const Text& text) {
  const int length = static_cast<int>(text.size());
  return WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
}

bool AreReadable(const TextList& texts) {
  return std::ranges::all_of(texts, [](const Text& text) {
    return text.size() < kTextCapacity && LengthOf(text) < kTextCapacity;
  });
}

void Begin(LONG status, MessageWriter* message) {
  const bool isClientCode = std::ranges::count(kClientCodes, status) > 0;
  message->Clear();
  message->PutByte(kReplyMarker);
  message->PutDword(isClientCode ? ERROR_GEN_FAILURE : status);
}

// The most texts that a reply has are six, and those always fit a message.
void WriteTexts(const Reply& reply, MessageWriter* message) {
  const LONG status = AreReadable(reply.texts) ? reply.status : ERROR_MORE_DATA;
  Begin(status, message);
  for (const Text& text : reply.texts) {
    if (status == ERROR_SUCCESS) message->PutUnits(text.empty() ? text : text + L'\0');
    message->PutDword(LengthOf(text));
  }
  if (reply.number && status == ERROR_SUCCESS) message->PutDword(*reply.number);
}

// The extra terminator at the end lets a list be empty, or end with an empty text.
void WriteList(const Reply& reply, MessageWriter* message) {
  Text list;
  for (const Text& text : reply.texts) list += text + L'\0';
  list += L'\0';
  const DWORD length = LengthOf(list);

  Begin(ERROR_SUCCESS, message);
  if (length > *reply.listCapacity || !AreReadable(reply.texts) || message->PutUnits(list) ||
      message->PutDword(length)) {
    Begin(ERROR_MORE_DATA, message);
    message->PutDword(length);
  }
}

}  // namespace

Reply Reply::Texts(TextList texts, std::optional<DWORD> number) {
  Reply reply(ERROR_SUCCESS);
  reply.texts = std::move(texts);
  reply.number = number;
  return reply;
}

Reply Reply::TextAt(const TextList& texts, DWORD index) {
  return index < texts.size() ? Texts({texts[index]}) : ERROR_NO_MORE_ITEMS;
}

Reply Reply::List(TextList texts, DWORD capacity) {
  Reply reply = Texts(std::move(texts));
  reply.listCapacity = capacity;
  return reply;
}

bool Reply::IsNotFound() const {
  return status == ERROR_FILE_NOT_FOUND || status == WQSP_ERR_KEY_NOT_FOUND;
}

void Reply::WriteTo(MessageWriter* message) const {
  listCapacity ? WriteList(*this, message) : WriteTexts(*this, message);
}
