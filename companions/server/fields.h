// The kinds of field that requests are made of. Each takes its part of the message, checks it, and
// gives the handler one argument, or none.
#pragma once

#include <tuple>

#include "pipe/codec.h"
#include "server/client.h"
#include "server/path.h"

// A request that is being taken apart. After a field that was missing or wrong it stays malformed.
class Incoming {
 public:
  Incoming(MessageReader* message, Client* from) : client(from), m_message(message) {}

  // Nothing for an absent text.
  std::optional<Text> TakeText();
  DWORD TakeNumber();
  void Require(bool condition) { m_wellFormed = m_wellFormed && condition; }

  // Every field was sound, and nothing follows the last.
  bool IsComplete() const { return m_wellFormed && m_message->Remaining() == 0; }

  Client* const client;

 private:
  MessageReader* m_message;
  bool m_wellFormed = true;
};

namespace field {

using Nothing = std::tuple<>;

// Not a part of the message: who sent it.
Client* Sender(Incoming& request);

DWORD Number(Incoming& request);
// A caller's size beside a text is of no use here: the whole text is sent, and the client compares.
Nothing Size(Incoming& request);
// A size that must not be 0, since 0 would be an empty text.
Nothing NonZeroSize(Incoming& request);
Nothing UnusedNumber(Incoming& request);
Nothing UnusedText(Incoming& request);

// An absent one counts as empty.
Text AnyText(Incoming& request);
// May be empty, but not absent.
Text Content(Incoming& request);
Text Name(Incoming& request);
Text KeyName(Incoming& request);
Text KeyPath(Incoming& request);

// The key of the definitions that the text names.
Path Folder(Incoming& request);
// A folder, and a definition in it.
Path Definition(Incoming& request);
// The four texts that follow a network type, as one sub-path.
Text FourLevels(Incoming& request);

// Not a part of the message: the key that the request code stands for.
template <const Path& Family>
Path All(Incoming&) {
  return Family;
}

// An object as a whole, to create, copy or delete.
template <const Path& Family>
Path Whole(Incoming& request) {
  return Family / KeyName(request);
}

// An object, or with a sub-path after its name one of its subkeys.
template <const Path& Family>
Path In(Incoming& request) {
  return Family / KeyPath(request);
}

// The key of `Field`, and a text with a sub-path that may be empty.
template <auto Field>
Path AndSubPath(Incoming& request) {
  const Path object = Field(request);
  return object / AnyText(request);
}

}  // namespace field
