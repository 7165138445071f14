// What is shipped for each language letter: its texts and its help file.
#include <windows.h>

#include <objbase.h>
#include <wrl/client.h>

#include <regex>
#include <set>

#include "framework/app.h"
#include "framework/handle.h"
#include "panel/help.h"
#include "support/fixture.h"

namespace {

using Microsoft::WRL::ComPtr;
using testing::HasSubstr;

struct Language {
  char letter;
  const char* helpLanguage;
};
constexpr Language kLanguages[] = {{'A', "de"}, {'B', "en"}};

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
      EXPECT_THAT(page, HasSubstr(Format("<html lang=\"%s\">", language.helpLanguage).c_str()));
      for (std::sregex_iterator each(page.begin(), page.end(), link), end; each != end; ++each) {
        EXPECT_NE(ReadHelpPage(language.letter, each->str(1)), "") << each->str(1);
      }
    }
  }
}

}  // namespace
