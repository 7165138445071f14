// The fields of a message against bytes written out by hand, in both directions and both formats.
#include "pipe/codec.h"

#include "support/fixture.h"
#include "support/scripted_peer.h"

namespace {

using namespace std::string_literals;
using namespace wire;

constexpr LONG kOverflow = ERROR_BUFFER_OVERFLOW;
constexpr LONG kTooShort = WQSP_ERR_BUFFER_TOO_SHORT;

Bytes BytesOf(const MessageWriter& writer) {
  return {writer.Written().begin(), writer.Written().end()};
}

MessageReader ReaderOf(const Bytes& bytes, MessageFormat format = MessageFormat::kWide) {
  MessageReader reader(format);
  std::ranges::copy(bytes, reader.ReceiveBuffer().begin());
  reader.StartReading(bytes.size());
  return reader;
}

std::string Xs(size_t count) { return std::string(count, 'x'); }

TEST(Writer, SpellsEachKindOfField) {
  MessageWriter writer;
  const DWORD size = 260;
  writer.PutByte(0xD9);
  writer.PutDword(0x04030201);
  writer.PutDwordPtr(&size);
  writer.PutDwordPtr(nullptr);
  for (const char* text : {"a", "", static_cast<const char*>(nullptr), "\x80"})
    writer.PutString(text);
  EXPECT_EQ(BytesOf(writer),
            "\xD9\1\2\3\4"
            "\4\1\0\0"
            "\0\0\0\0"
            "\4\0\0\0a\0\0\0"
            "\0\0\0\0"
            "\xFF\xFF\0\0"
            "\4\0\0\0\xAC\x20\0\0"s);

  MessageWriter ansi(MessageFormat::kAnsi);
  for (const char* text : {"AB\x80", "", static_cast<const char*>(nullptr)}) ansi.PutString(text);
  EXPECT_EQ(BytesOf(ansi),
            "\3\0\0\0AB\x80"
            "\0\0\0\0"
            "\0\0\0\0"s);
}

TEST(Writer, SpellsTheFieldsOfAReply) {
  MessageWriter writer;
  writer.PutReplyString(nullptr);
  writer.PutReplyString("a");
  writer.PutMultiString({"A", "", "B"});
  EXPECT_EQ(BytesOf(writer),
            "\0\0\0\0"
            "\4\0\0\0a\0\0\0"
            "\12\0\0\0A\0\0\0\0\0B\0\0\0"s);
}

TEST(Writer, RefusesWhatTheOtherEndCouldNotReadAndAppendsNothing) {
  MessageWriter writer;
  EXPECT_EQ(writer.PutString(LongText(264)), kOverflow);
  EXPECT_EQ(writer.PutString(LongText(20'000)), kOverflow);
  EXPECT_EQ(writer.PutReplyString(LongText(260)), kOverflow);
  EXPECT_EQ(writer.PutMultiString({}), kOverflow);
  EXPECT_EQ(writer.PutMultiString({"a", LongText(260)}), kOverflow);
  EXPECT_EQ(writer.PutMultiString(CStringList(17, LongText(255))), kOverflow);
  EXPECT_EQ(BytesOf(writer), "");

  EXPECT_EQ(writer.PutString(LongText(263)), 0);
  EXPECT_EQ(writer.PutReplyString(LongText(259)), 0);
  EXPECT_EQ(BytesOf(writer), Text(Xs(263)) + Text(Xs(259)));
}

TEST(Writer, FillsAMessageToItsLastByte) {
  for (const auto& [format, size, textSize] :
       {std::tuple{MessageFormat::kWide, 8192u, 8u}, {MessageFormat::kAnsi, 1024u, 5u}}) {
    MessageWriter writer(format);
    while (writer.Written().size() < size - textSize) ASSERT_EQ(writer.PutByte(0), 0);
    EXPECT_EQ(writer.PutString("ab"), kOverflow);
    EXPECT_EQ(writer.PutString("a"), 0);
    EXPECT_EQ(writer.PutByte(0), kOverflow);
    EXPECT_EQ(writer.PutDword(0), kOverflow);
    EXPECT_EQ(writer.Written().size(), size);
  }
}

TEST(Reader, TakesATextOfAReplyOnlyIfItIsSound) {
  constexpr auto kAnsi = MessageFormat::kAnsi;
  const struct {
    const char* what;
    Bytes bytes;
    std::optional<std::string> text;
    MessageFormat format = MessageFormat::kWide;
  } cases[] = {
      {"empty", "\0\0\0\0"s, ""},
      {"terminated", "\4\0\0\0a\0\0\0"s, "a"},
      {"unterminated", "\4\0\0\0a\0b\0c\0"s, "ab"},
      {"terminated early", "\6\0\0\0a\0\0\0b\0"s, "a"},
      {"odd length", "\3\0\0\0a\0b\1"s, "ab"},
      {"in and outside the code page", "\6\0\0\0\xAC\x20\x2D\x4E\x00\x01"s, "\x80  "},
      {"longest value", Text(Xs(259)), Xs(259)},
      {"one more", Text(Xs(260)), {}},
      {"one more, unterminated", Number(520) + Units(Xs(260)), {}},
      {"negative length", Number(0x80000000) + Units("a"), {}},
      {"null", NullText(), {}},
      {"past the end", "\4\0\0\0a\0\0"s, {}},
      {"cut length", "\0\0\0"s, {}},
      {"8-bit", "\2\0\0\0abc"s, "ab", kAnsi},
      {"8-bit, empty", "\0\0\0\0"s, {}, kAnsi},
      {"8-bit, longest", Number(259) + Xs(259), Xs(259), kAnsi},
      {"8-bit, one more", Number(260) + Xs(260), {}, kAnsi},
  };
  for (const auto& [what, bytes, expected, format] : cases) {
    SCOPED_TRACE(what);
    GuardedBuffer text;
    auto& area = *reinterpret_cast<char(*)[kTextCapacity]>(text.data());
    EXPECT_EQ(ReaderOf(bytes, format).GetString(area), expected ? 0 : kOverflow);
    EXPECT_TRUE(expected ? text.Text() == expected->c_str() : text.IsUntouched()) << text.Text();
  }
}

TEST(Reader, TellsANullTextOfARequestFromAnEmptyOne) {
  std::optional<CString> text;
  MessageReader reader = ReaderOf(Text("") + NullText() + Text(Xs(263)) + Text(Xs(264)));
  for (const std::optional<CString>& expected : {std::optional<CString>(""), {}, {LongText(263)}}) {
    EXPECT_EQ(reader.GetRequestString(text), 0);
    EXPECT_EQ(text, expected);
  }
  EXPECT_EQ(reader.GetRequestString(text), kOverflow);

  MessageReader ansi = ReaderOf(Number(0) + Number(1016) + Xs(1016), MessageFormat::kAnsi);
  for (const CString& expected : {CString(), LongText(1016)}) {
    EXPECT_EQ(ansi.GetRequestString(text), 0);
    EXPECT_EQ(text, expected);
  }
}

TEST(Reader, KeepsAListWithinTheCallersBuffer) {
  constexpr DWORD kUnset = 77;
  const Bytes ab = "\10\0\0\0A\0\0\0B\0\0\0"s;
  const struct {
    const char* what;
    Bytes bytes;
    DWORD capacity;
    LONG result;
    DWORD count;
    std::string list = {};
  } cases[] = {
      {"exact fit", ab, 4, 0, 4, "A\0B\0"s},
      {"one short", ab, 3, kTooShort, 4},
      {"no room", ab, 0, kTooShort, 4},
      {"empty value inside", List({"n", "", "m"}), 9, 0, 5, "n\0\0m\0"s},
      {"odd length", "\5\0\0\0A\0\0\0B"s, 9, 0, 2, "A\0"s},
      {"longest text", List({Xs(259)}), 999, 0, 260, Xs(259) + '\0'},
      {"one more", List({"a", Xs(260)}), 999, kOverflow, kUnset},
      {"unterminated", "\6\0\0\0A\0\0\0B\0"s, 9, kOverflow, kUnset},
      {"empty", Number(0), 9, kOverflow, kUnset},
      {"past the end", ab.substr(0, 11), 9, kOverflow, kUnset},
  };
  for (const auto& [what, bytes, capacity, result, count, expected] : cases) {
    SCOPED_TRACE(what);
    GuardedBuffer list(capacity);
    DWORD written = kUnset;
    EXPECT_EQ(ReaderOf(bytes).GetMultiString(list.data(), capacity, &written), result);
    EXPECT_EQ(written, count);
    EXPECT_EQ(std::string(list.data(), expected.size()), expected);
    EXPECT_EQ(list.IsUntouched(), result != 0);
  }
  EXPECT_EQ(ReaderOf(ab).GetMultiString(nullptr, 100, nullptr), kTooShort);
}

TEST(Reader, CopiesATextOnlyToABufferThatExceedsTheNamedLength) {
  const struct {
    const char* what;
    Bytes bytes;
    DWORD capacity;
    LONG result;
    DWORD size;
    const char* text = nullptr;
  } cases[] = {
      {"fits", Value("abc"), 4, 0, 3, "abc"},
      {"exactly as long", Value("abc"), 3, kTooShort, 3},
      {"length named too high", Text("abc") + Number(10), 10, kTooShort, 10},
      {"length named too low", Text("abc") + Number(1), 3, kTooShort, 1},
      {"empty", Value(""), 1, 0, 0, ""},
      {"empty, and no room", Value(""), 0, 0, 0},
      {"no length", Text("abc"), 9, kOverflow, 9},
  };
  for (const auto& [what, bytes, capacity, result, size, expected] : cases) {
    SCOPED_TRACE(what);
    GuardedBuffer text(capacity);
    EXPECT_EQ(ReaderOf(bytes).ReadStringAndCopyToUserBuffer(text.data(), &text.size), result);
    EXPECT_EQ(text.size, size);
    EXPECT_TRUE(expected ? text.Text() == expected : text.IsUntouched());
  }

  DWORD size = 100;
  GuardedBuffer text;
  EXPECT_EQ(ReaderOf(Value("abc")).ReadStringAndCopyToUserBuffer(nullptr, &size), kTooShort);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(ReaderOf(Value("")).ReadStringAndCopyToUserBuffer(nullptr, &size), 0);
  EXPECT_EQ(ReaderOf(Value("abc")).ReadStringAndCopyToUserBuffer(text.data(), nullptr), kTooShort);
}

}  // namespace
