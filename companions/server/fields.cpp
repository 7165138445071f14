#include "server/fields.h"

#include "server/definitions.h"

std::optional<Text> Incoming::TakeText() {
  std::optional<Text> text;
  Require(m_message->GetRequestUnits(text) == ERROR_SUCCESS);
  return text;
}

DWORD Incoming::TakeNumber() {
  DWORD number = 0;
  Require(m_message->GetDword(number) == ERROR_SUCCESS);
  return number;
}

namespace field {
namespace {

Text TextThat(bool (*isSound)(std::wstring_view), Incoming& request) {
  Text text = AnyText(request);
  request.Require(isSound(text));
  return text;
}

}  // namespace

Client* Sender(Incoming& request) { return request.client; }

DWORD Number(Incoming& request) { return request.TakeNumber(); }

Nothing Size(Incoming& request) { return UnusedNumber(request); }

Nothing NonZeroSize(Incoming& request) {
  request.Require(request.TakeNumber() != 0);
  return {};
}

Nothing UnusedNumber(Incoming& request) {
  request.TakeNumber();
  return {};
}

Nothing UnusedText(Incoming& request) {
  request.TakeText();
  return {};
}

Text AnyText(Incoming& request) { return request.TakeText().value_or(Text()); }

Text Content(Incoming& request) {
  const std::optional<Text> text = request.TakeText();
  request.Require(text.has_value());
  return text.value_or(Text());
}

Text Name(Incoming& request) {
  return TextThat([](std::wstring_view name) { return !name.empty(); }, request);
}

Text KeyName(Incoming& request) { return TextThat(IsKeyName, request); }
Text KeyPath(Incoming& request) { return TextThat(IsKeyPath, request); }

Path Folder(Incoming& request) {
  const std::optional<Path> key = FolderKey(AnyText(request));
  request.Require(key.has_value());
  return key.value_or(Path());
}

Path Definition(Incoming& request) {
  const Path folder = Folder(request);
  return folder / KeyPath(request);
}

Text FourLevels(Incoming& request) {
  Text subPath;
  for (int level = 0; level < 4; ++level) {
    if (const Text name = AnyText(request); !name.empty()) subPath += name + L'\\';
  }
  return subPath;
}

}  // namespace field
