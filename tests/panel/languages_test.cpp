// What is shipped for each language letter: its texts and its help file.
#include <windows.h>

#include <objbase.h>
#include <wrl/client.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "framework/app.h"
#include "framework/handle.h"
#include "framework/module.h"
#include "panel/help.h"
#include "panel/languages.h"
#include "support/fixture.h"

namespace {

using Microsoft::WRL::ComPtr;
using testing::HasSubstr;

// Through the system's reader of help files, as the viewer does. Empty if the file lacks the page.
std::string ReadHelpPage(char letter, const std::string& name) {
  const CString file = ShippedFile(Format("Q9IXATD%c.CHM", letter));
  std::wstring address = ToWide("@msitstore:" + file + "::/" + name.c_str());
  CLSID reader = {};
  ComPtr<IParseDisplayName> parser;
  ComPtr<IBindCtx> context;
  ComPtr<IMoniker> moniker;
  ComPtr<IStream> stream;
  ULONG size = 0;
  if (FAILED(CLSIDFromProgID(L"MSITStore", &reader)) ||
      FAILED(CoCreateInstance(reader, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&parser))) ||
      FAILED(CreateBindCtx(0, &context)) ||
      FAILED(parser->ParseDisplayName(context.Get(), address.data(), &size, &moniker)) ||
      FAILED(moniker->BindToStorage(context.Get(), nullptr, IID_PPV_ARGS(&stream)))) {
    return {};
  }
  std::string page;
  char chunk[1024];
  while (SUCCEEDED(stream->Read(chunk, sizeof chunk, &size)) && size > 0) page.append(chunk, size);
  return page;
}

// The format arguments of each text, such as "sd" for "'%s' (error %d)".
std::map<UINT, std::string> TextsOf(HMODULE module) {
  std::map<UINT, std::string> texts;
  for (UINT id = 0; id <= MAXWORD; ++id) {
    const wchar_t* text = L"";
    const int length = LoadStringW(module, id, reinterpret_cast<wchar_t*>(&text), 0);
    if (length <= 0) continue;
    const std::wstring_view view(text, length);
    std::string& arguments = texts[id];
    for (size_t at = view.find(L'%'); at < view.size() - 1; at = view.find(L'%', at + 2)) {
      arguments += static_cast<char>(view[at + 1]);
    }
  }
  return texts;
}

std::set<UINT> NamesOf(HMODULE module, const char* type) {
  std::set<UINT> names;
  EnumResourceNamesA(
      module, type,
      [](HMODULE, LPCSTR, LPSTR name, LONG_PTR list) WINAPI {
        reinterpret_cast<std::set<UINT>*>(list)->insert(LOWORD(reinterpret_cast<UINT_PTR>(name)));
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&names));
  return names;
}

bool Exists(const CString& file) { return GetFileAttributesA(file) != INVALID_FILE_ATTRIBUTES; }

TEST(LanguageLibraries, EachLetterHasOneWithTheTextsDialogsAndIconsOfTheLibrarysOwn) {
  const auto texts = TextsOf(OwnModule());
  const auto dialogs = NamesOf(OwnModule(), RT_DIALOG);
  const auto icons = NamesOf(OwnModule(), RT_GROUP_ICON);
  ASSERT_GT(texts.size(), 60u);
  ASSERT_EQ(dialogs.size(), 8u);

  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    SCOPED_TRACE(letter);
    const bool isShipped = std::any_of(std::begin(kLanguages), std::end(kLanguages),
                                       [=](const Language& each) { return each.letter == letter; });
    EXPECT_EQ(Exists(ShippedFile(Format("Q9IXATD%c.CHM", letter))), isShipped);
    const UniqueLibrary language(LoadLibraryA(LanguageLibrary(letter)));
    EXPECT_EQ(bool(language), isShipped);
    if (!language) continue;
    EXPECT_EQ(TextsOf(language.Get()), texts);
    EXPECT_EQ(NamesOf(language.Get(), RT_DIALOG), dialogs);
    EXPECT_EQ(NamesOf(language.Get(), RT_GROUP_ICON), icons);
  }
}

TEST(HelpFiles, HoldEveryTopicThatCanBeAskedForAndAllThatItLinksTo) {
  ASSERT_HRESULT_SUCCEEDED(CoInitialize(nullptr));
  const ScopeExit uninitialize([] { CoUninitialize(); });

  std::set<std::string> topics;
  for (DWORD_PTR context = 0; context <= kDialogHelpBase + MAXWORD; ++context) {
    topics.insert(HelpTopicOf(context));
  }
  const std::regex link("href=\"([^\"]+)\"");
  for (const Language& language : kLanguages) {
    const std::string contents = ReadHelpPage(language.letter, "contents.hhc");
    for (const std::string& topic : topics) {
      SCOPED_TRACE(language.letter + (' ' + topic));
      EXPECT_THAT(contents, HasSubstr(topic));
      const std::string page = ReadHelpPage(language.letter, topic);
      EXPECT_THAT(page, HasSubstr(Format("<html lang=\"%s\">", language.help).c_str()));
      for (std::sregex_iterator each(page.begin(), page.end(), link), end; each != end; ++each) {
        EXPECT_NE(ReadHelpPage(language.letter, each->str(1)), "") << each->str(1);
      }
    }
  }
}

}  // namespace
