// Reply: the answer to a request, and how it goes into a message.
#pragma once

#include <optional>

#include "pipe/codec.h"
#include "server/path.h"

struct Reply {
  // Not explicit: most failures, and all requests that change something, answer with a status
  // alone.
  Reply(LONG result) : status(result) {}

  static Reply Texts(TextList texts, std::optional<DWORD> number = std::nullopt);
  // 259 past the last text.
  static Reply TextAt(const TextList& texts, DWORD index);
  // `capacity` is that of the caller's buffer, in bytes of the system's code page.
  static Reply List(TextList texts, DWORD capacity);

  // The object or the value is missing.
  bool IsNotFound() const;

  // A text or list that is too long is never cut: the status becomes 234, and its length follows.
  void WriteTo(MessageWriter* message) const;

  LONG status;
  TextList texts;
  std::optional<DWORD> number;
  std::optional<DWORD> listCapacity;
};
