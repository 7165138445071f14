#include "q9ixatdx/strings.hpp"

#include "base/multi_sz_list.h"
#include "framework/app.h"
#include "framework/handle.h"
#include "framework/module.h"
#include "q9ixatdx/registry.hpp"
#include "support/fixture.h"
#include "support/import_hook.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;

TEST(Text, ComparesWithoutCaseAsTheRegistryDoes) {
  EXPECT_TRUE(EqualsNoCase("Ger\xC4t", "gER\xE4T"));
  EXPECT_TRUE(EqualsNoCase(nullptr, ""));
  EXPECT_LT(CompareNoCase("card", "CARD2"), 0);
  EXPECT_GT(CompareNoCase("a\xE4", "AZ"), 0);
  EXPECT_FALSE(StartsWithNoCase("ca", "card"));
}

TEST(Text, SlicesStayInsideTheText) {
  const CString text = "abc";
  EXPECT_THAT(
      (CStringList{text.Left(-1), text.Left(9), text.Right(2), text.Mid(4), text.Mid(1, 9)}),
      ElementsAre("", "abc", "bc", "", "bc"));
  EXPECT_THAT(Split("a |b", " |"), ElementsAre("a", "", "b"));
}

TEST(Text, LendsItsBuffer) {
  CString text;
  char* buffer = nullptr;
  DWORD size = 0;
  Q9RegGetBuffer(text, buffer, size);
  std::fill_n(buffer, size, 'x');
  Q9RegReleaseBuffer(text, buffer, MAXDWORD);
  EXPECT_EQ(text, LongText(260));
  Q9RegGetBuffer(text, buffer, size);
  Q9RegReleaseBuffer(text, buffer, 2);
  EXPECT_EQ(text, "xx");
  EXPECT_EQ(buffer, nullptr);
}

TEST(KeyPath, JoinsThePartsThatAreNotEmpty) {
  EXPECT_EQ(sKeyConcat("", "a", "", "b\\", "c"), R"(a\b\\c)");
  EXPECT_EQ(sKeyConcat("a", ""), "a");
  EXPECT_EQ(sKeyConcat("", "a", ""), "a");
  EXPECT_EQ(sKeyConcat("a", "", "b"), R"(a\b)");
  EXPECT_EQ(sKeyConcat("a", "b", "", ""), R"(a\b)");
  EXPECT_EQ(sKeyConcat("", "", "", "d"), "d");
}

TEST(SeparatedList, GivesUpItsItemsOneByOne) {
  CString list = "a, b;c";
  for (const char* item : {"a", " b", "c", ""})
    EXPECT_EQ(sFirstFromSeperatedListOneOf(&list, ",;"), item);
  EXPECT_EQ(sFirstFromSeperatedListOneOf(nullptr, ","), "");

  const CString kept = "a;b,c";
  EXPECT_EQ(sFirstFromSeperatedListOneOf(kept, ",;"), "a");
  EXPECT_EQ(sFirstFromSeperatedListOneOf(kept, ","), "a;b");
  EXPECT_EQ(sFirstFromSeperatedListOneOf(kept, "|"), kept);
}

TEST(ResourceText, MissingIdGivesTheEmptyTextAndNotThePreviousOne) {
  constexpr UINT kCloseButton = 4160;
  const UniqueLibrary library(LoadLibraryA("comctl32.dll"));
  SetResourceModule(library.Get());
  EXPECT_EQ(sLoadResString(kCloseButton), "Close");
  EXPECT_EQ(sLoadResString(65000), "");
  SetResourceModule(nullptr);
}

MSGBOXPARAMSA g_box;

int WINAPI PressHelpThenNo(const MSGBOXPARAMSA* box) {
  g_box = *box;
  HELPINFO help = {};
  help.dwContextId = box->dwContextHelpId;
  if (box->dwStyle & MB_HELP) box->lpfnMsgBoxCallback(&help);
  return IDNO;
}

struct HelpfulApp : CWinApp {
  void WinHelp(DWORD_PTR context, UINT command) override {
    requests.emplace_back(context, command);
  }
  std::vector<std::pair<DWORD_PTR, UINT>> requests;
};

TEST(MessageBoxes, OfferHelpAndALanguageOnRequest) {
  const ImportHook box("MessageBoxIndirectA", PressHelpThenNo);
  HelpfulApp app;
  EXPECT_EQ(nMessageBox(nullptr, "text", "title", MB_YESNO, 0), IDNO);
  EXPECT_EQ(g_box.dwLanguageId, 0u);
  nMessageBox(nullptr, "text", "title", MB_YESNO, 5, 'b');
  EXPECT_EQ(g_box.dwLanguageId, 0x0409u);
  EXPECT_THAT(app.requests, ElementsAre(testing::Pair(5, HELP_CONTEXT)));

  // A caller of its own may pass on what Windows gave it.
  HELPINFO help = {};
  help.dwContextId = 9;
  nMessageBoxHelpCallback(&help);
  nMessageBoxHelpCallback(nullptr);
  EXPECT_THAT(app.requests,
              ElementsAre(testing::Pair(5, HELP_CONTEXT), testing::Pair(9, HELP_CONTEXT)));
}

TEST(MultiString, IsBoundedByItsLengthAlone) {
  EXPECT_THAT(CMultiSzList("a\0bc\0", 6).m_list, ElementsAre("a", "bc"));
  EXPECT_THAT(CMultiSzList("a\0bcdef", 4).m_list, ElementsAre("a", "bc"));
  EXPECT_THAT(CMultiSzList("a\0\0b\0", 6).m_list, ElementsAre("a", "", "b"));
  EXPECT_THAT(CMultiSzList("a", 1).m_list, ElementsAre());
}

TEST(MultiString, IsBuiltAnewFromAChangedList) {
  CMultiSzList list("a\0", 3);
  list.m_list.push_back("bc");
  list.m_bModified = true;
  EXPECT_EQ(std::string(list.GetBuffer(), 9), "a\0bc\0\0\0\0\0"s);
  EXPECT_EQ(list.GetLength(), 5u);
  CString text;
  EXPECT_FALSE(list.GetAt(2, text));
  EXPECT_TRUE(list.GetAt(0, text));
  EXPECT_EQ(text, "a");
}

}  // namespace
