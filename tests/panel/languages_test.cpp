// What is shipped for each language letter: its texts and its help file.
#include <windows.h>

#include <objbase.h>
#include <wrl/client.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <regex>
#include <set>

#include "base/resource_ids.h"
#include "framework/app.h"
#include "framework/handle.h"
#include "framework/module.h"
#include "framework/visual_styles.h"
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

template <typename Visit>
void ForEachText(HMODULE module, Visit visit) {
  for (UINT id = 0; id <= MAXWORD; ++id) {
    const wchar_t* text = L"";
    const int length = LoadStringW(module, id, reinterpret_cast<wchar_t*>(&text), 0);
    if (length > 0) visit(id, std::wstring_view(text, length));
  }
}

// The format arguments of each text, such as "sd" for "'%s' (error %d)".
std::map<UINT, std::string> TextsOf(HMODULE module) {
  std::map<UINT, std::string> texts;
  ForEachText(module, [&](UINT id, std::wstring_view text) {
    std::string& arguments = texts[id];
    for (size_t at = text.find(L'%'); at < text.size() - 1; at = text.find(L'%', at + 2)) {
      arguments += static_cast<char>(text[at + 1]);
    }
  });
  return texts;
}

std::set<std::string> TopicsThatCanBeAskedFor() {
  std::set<std::string> topics;
  for (DWORD_PTR context = 0; context <= kDialogHelpBase + MAXWORD; ++context) {
    topics.insert(HelpTopicOf(context));
  }
  return topics;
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

// A label as a sentence names it, in UTF-8 as the topics are written: "&Install -->" is "Install".
std::string Plain(std::wstring_view label) {
  std::wstring text(label);
  std::erase(text, L'&');
  for (const std::wstring_view mark : {L"...", L":", L"-->"}) {
    if (text.ends_with(mark)) text.resize(text.size() - mark.size());
  }
  if (text.starts_with(L"<--")) text.erase(0, 3);
  const size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring::npos) return {};
  text = text.substr(first, text.find_last_not_of(L' ') - first + 1);
  std::string utf8(text.size() * 3, '\0');
  utf8.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                  utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr));
  return utf8;
}

// What a language shows: its texts, and the captions and labels of all its dialogs.
std::set<std::string> LabelsOf(HMODULE module) {
  std::set<std::string> labels;
  ForEachText(module, [&](UINT, std::wstring_view text) { labels.insert(Plain(text)); });

  using OwnedWindow = Owned<HWND, DestroyWindow>;
  const VisualStyles styles;
  // The pages are child windows, and need a parent.
  const OwnedWindow host(
      CreateDialogParamW(module, MAKEINTRESOURCEW(IDD_WARNING), nullptr, nullptr, 0));
  for (const UINT id : NamesOf(module, RT_DIALOG)) {
    const OwnedWindow dialog(
        CreateDialogParamW(module, MAKEINTRESOURCEW(id), host.Get(), nullptr, 0));
    EXPECT_TRUE(dialog) << "dialog " << id;
    for (HWND window = dialog.Get(); window;
         window = GetWindow(window, window == dialog.Get() ? GW_CHILD : GW_HWNDNEXT)) {
      wchar_t text[MAX_PATH] = {};
      labels.insert(Plain({text, static_cast<size_t>(GetWindowTextW(window, text, MAX_PATH))}));
    }
  }
  return labels;
}

std::string Unescaped(std::string text) {
  for (const auto& [entity, character] :
       {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, std::strlen(entity), character);
    }
  }
  return text;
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

// Texts that are given as they stand. A label may have gained a mnemonic, and nothing else.
TEST(LanguageLibraries, HoldTheTextsThatAreGivenAsTheyStand) {
  constexpr UINT kStringTable = 0;
  const struct {
    char letter;
    UINT dialog;
    int id;
    bool isLabelBefore;  // the text is that of the label before control `id`
    const wchar_t* text;
  } cases[] = {
      {'A', kStringTable, IDS_INSTALL_TAKES_MINUTES, false,
       L"Bitte beachten Sie, da\u00DF der Installationsvorgang unter Umst\u00E4nden mehrere "
       L"Minuten dauern kann !"},
      {'A', kStringTable, IDS_READ_ONLY, false,
       L"Sie haben keine ausreichenden Rechte um die Rechnerkonfiguration zu ver\u00E4ndern."},
      {'A', IDD_DEVICE_PAGE, IDC_SELECT_INTERFACES_LABEL, false,
       L"Baugruppe Hinzuf\u00FCgen/Entfernen"},
      {'A', IDD_WARNING, IDC_WARNING_QUESTION, false,
       L"M\u00F6chten Sie diese Konfiguration trotzdem speichern "},
      {'B', IDD_LLDP_PAGE, IDC_STATION_NAME, true, L"Station Name"},
      {'B', IDD_LLDP_PAGE, IDC_RESET, false, L"Reset"},
  };
  using OwnedWindow = Owned<HWND, DestroyWindow>;
  const VisualStyles styles;
  const OwnedWindow host(
      CreateDialogParamW(OwnModule(), MAKEINTRESOURCEW(IDD_WARNING), nullptr, nullptr, 0));
  for (const auto& [letter, dialog, id, isLabelBefore, text] : cases) {
    SCOPED_TRACE(Format("%c %u %d", letter, dialog, id).c_str());
    const UniqueLibrary library(LoadLibraryA(LanguageLibrary(letter)));
    ASSERT_TRUE(library);
    std::wstring shown;
    if (dialog == kStringTable) {
      const wchar_t* found = L"";
      shown.assign(found, LoadStringW(library.Get(), id, reinterpret_cast<wchar_t*>(&found), 0));
    } else {
      const OwnedWindow window(
          CreateDialogParamW(library.Get(), MAKEINTRESOURCEW(dialog), host.Get(), nullptr, 0));
      HWND control = GetDlgItem(window.Get(), id);
      if (isLabelBefore) control = GetWindow(control, GW_HWNDPREV);
      wchar_t label[MAX_PATH] = {};
      shown.assign(label, GetWindowTextW(control, label, MAX_PATH));
      std::erase(shown, L'&');
    }
    EXPECT_EQ(shown, text);
  }
}

TEST(HelpFiles, HoldEveryTopicThatCanBeAskedForAndAllThatItLinksTo) {
  ASSERT_HRESULT_SUCCEEDED(CoInitialize(nullptr));
  const ScopeExit uninitialize([] { CoUninitialize(); });

  const std::set<std::string> topics = TopicsThatCanBeAskedFor();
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

// A topic writes in bold only what a dialog or a message shows, and in the words of its language.
TEST(HelpFiles, NameOnlyLabelsThatTheDialogsShow) {
  ASSERT_HRESULT_SUCCEEDED(CoInitialize(nullptr));
  const ScopeExit uninitialize([] { CoUninitialize(); });

  const std::regex bold("<b>([^<]*)</b>");
  for (const Language& language : kLanguages) {
    // The other languages ship the English topics.
    if (language.primaryLanguage != LANG_ENGLISH && std::string_view(language.help) == "en") {
      continue;
    }
    const UniqueLibrary library(LoadLibraryA(LanguageLibrary(language.letter)));
    ASSERT_TRUE(library) << language.letter;
    const std::set<std::string> labels = LabelsOf(library.Get());
    int named = 0;
    for (const std::string& topic : TopicsThatCanBeAskedFor()) {
      SCOPED_TRACE(language.letter + (' ' + topic));
      const std::string page = ReadHelpPage(language.letter, topic);
      for (std::sregex_iterator each(page.begin(), page.end(), bold), end; each != end; ++each) {
        EXPECT_TRUE(labels.contains(Unescaped(each->str(1)))) << each->str(1);
        ++named;
      }
    }
    EXPECT_GT(named, 40) << language.letter;
  }
}

}  // namespace
