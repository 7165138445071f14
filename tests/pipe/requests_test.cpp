// Every request method against a scripted peer: what it sends, and what it makes of any reply.
#include <random>

#include "pipe/Q9IxaAdm32MailSlot.h"
#include "pipe/Q9ixaAdmMailSlot.h"
#include "pipe/connection.h"
#include "support/fixture.h"
#include "support/scripted_peer.h"

namespace {

using namespace std::string_literals;
using namespace wire;
using testing::ElementsAre;

constexpr LONG kOverflow = ERROR_BUFFER_OVERFLOW;
constexpr LONG kTooShort = WQSP_ERR_BUFFER_TOO_SHORT;

// What a caller hands to a method. The buffers differ in size, so that none passes for another.
struct Outputs {
  // The sizes count up from 20. AreUntouched repeats that count and the rows of kMethods spell the
  // sizes as numbers, so all three have to change together.
  GuardedBuffer buffers[6] = {GuardedBuffer(20), GuardedBuffer(21), GuardedBuffer(22),
                              GuardedBuffer(23), GuardedBuffer(24), GuardedBuffer(25)};
  DWORD number = 0;
};

// One row feeds all three tests that walk kMethods: the call is made as written, its request is
// compared with code and fields, and its answer is built from reply.
struct Method {
  const char* call;
  std::function<LONG(CQ9IxaMailSlot&, Outputs&)> send;
  BYTE code;
  // Fields stand in the order of the request, which may differ from that of the arguments:
  // SendLogDeviceGetList("a", "b", 7, B(0)) sends 20 before 7. Some numbers come from the method
  // itself, such as the final 1 of SendLogNameGetValueLang.
  std::string fields;  // a letter is that text, '-' a null and '.' an empty one, the rest numbers
  // The place of a letter is also the index of the buffer that receives it. A U fills no buffer
  // but takes up a place, so it has to follow the texts, as in "TTU".
  std::string reply = "";  // T for a text, L for a list, U for a number
  // The result when the first byte of the reply is wrong. Methods with 1000 or -1 here also return
  // that value when the status is missing; those with 30 or 1001 return kOverflow then.
  LONG badMarker = 1001;
};

// Fills the first two members of a row, the text of the call and a lambda that makes it. Being
// variadic, it lets the commas between the arguments through. The text keeps B(0) unexpanded, so a
// trace shows the call just as the table has it.
#define CALL(...) \
#__VA_ARGS__,   \
      [](CQ9IxaMailSlot & slot, [[maybe_unused]] Outputs & out) { return slot.__VA_ARGS__; }
// Expands to two arguments, the buffer and the address of its size. It names `out`, so it works
// only where an Outputs of that name is in scope, as in the lambda of CALL.
#define B(index) out.buffers[index].data(), &out.buffers[index].size

// clang-format off
const Method kMethods[] = {
    {CALL(SendQ9RegSetValue("a", "b", "c")), 0x03, "a b c", "", 30},
    {CALL(SendInstall("a", "b")), 0x05, "a b", "", 30},
    {CALL(SendDeinstall("a", "b", "c")), 0x06, "a b c", "", 30},
    {CALL(SendRunOnlinePanel("a", nullptr, 7, "")), 0x0E, "a - 7 .", "", 30},
    {CALL(SendPing()), 0x10, "", "", 30},
    {CALL(SendRunEpromPanel()), 0x11, "", "", 30},
    {CALL(SendLogDeviceGetValue("a", "b", B(0))), 0x21, "a b 20", "T"},
    {CALL(SendLogDeviceSetValue("a", "b", "c")), 0x22, "a b c"},
    {CALL(SendLogDeviceGetEnumValue("a", 7, B(0), B(1))), 0x25, "a 7 20 21", "TT"},
    {CALL(SendLogDeviceUpdateWithTemp("a", "b")), 0x28, "a b", "", 1000},
    {CALL(SendLogDeviceExits("a", 7)), 0x2A, "a 7"},
    {CALL(SendLogDeviceCreateFromDef("a", "b")), 0x2B, "a b"},
    {CALL(SendLogDeviceCopy("a", "b")), 0x2B, "a b"},
    {CALL(SendLogDeviceGetParamDesc("a", "b", "c", B(0))), 0x2C, "a b c 20", "T"},
    {CALL(SendLogDeviceCreateTemp("a", B(0))), 0x2D, "a 20", "T"},
    {CALL(SendLogDeviceDelTemp("a")), 0x2F, "a", "", 1000},
    {CALL(SendVmdidLogDeviceDelete("a")), 0x30, "a", "", 1000},
    {CALL(SendLogNameSetValue("a", "b", "c")), 0x41, "a b c"},
    {CALL(SendLogNameGeValue("a", "b", B(0))), 0x42, "a b 20", "T"},
    {CALL(SendLogNameGetEnumValue("a", 7, B(0), B(1))), 0x49, "a 7 20 21", "TT"},
    {CALL(SendCanSaveParameters()), 0x51, "", "", 30},
    {CALL(SendWQSPProfileCollectionExists("a", "b", "c")), 0x57, "a b c"},
    {CALL(SendLogNameGetValueLang("a", "b", "c", B(0))), 0x5A, "a b c 20 1", "T"},
    {CALL(SendLogDeviceGetNdiValue("a", "b", B(0))), 0x72, "a b 20 1", "T"},
    {CALL(SendLogDeviceSetNdiValue("a", "b", "c")), 0x73, "a b c 1"},
    {CALL(SendLogDeviceDelNdiValue("a", "b")), 0x74, "a b 1"},
    {CALL(SendLogDeviceGetEnumNdiValue("a", 7, B(0), B(1))), 0x76, "a 7 20 21 1", "TT"},
    {CALL(SendLogDeviceGetMostSpecializedEnumList("a", "b", B(0))), 0x77, "a b 20", "L"},
    {CALL(SendLogDeviceGetAverageEnumList("a", "b", B(0))), 0x78, "a b 20", "L"},
    {CALL(SendWQSPLogDeviceSetProfileR("a", "b", "c")), 0x79, "a b c"},
    {CALL(SendLogDeviceGetValueLang("a", "b", "c", B(0))), 0x7A, "a b c 20 1", "T"},
    {CALL(SendTemplateGetEnumNoPrefix("a", 7, B(0))), 0x81, "a 7 20", "T"},
    {CALL(SendTemplateExits("a", "b", 7)), 0x85, "a b 7", "", 30},
    {CALL(SendDefLogDeviceGetEnumValue("a", 7, B(0), B(1))), 0x90, "a 7 20 21", "TT"},
    {CALL(SendTemplateDefaultLogDeviceGetValue("a", "b", B(0))), 0x91, "a b 20 1", "T"},
    {CALL(SendBoardGetEnumValue("a", 7, B(0), B(1))), 0xA0, "a 7 20 21", "TT"},
    {CALL(SendTemplateDeviceIdGetValue("a", "b", B(0))), 0xA1, "a b 20 1", "T"},
    {CALL(SendTemplateDeviceIdGetValue("a", "b", "c", B(0))), 0xA2, "a b c 20 1", "T"},
    {CALL(SendWQSPBoardGetMap("a", "b", "c", B(0))), 0xA3, "a b c 20", "T"},
    {CALL(SendProtocolGetEnumValue("a", "b", "c", "d", "e", 7, B(0), B(1))),
     0xB0, "a b c d e 7 20 21", "TT"},
    {CALL(SendTemplateProtocolGetValue("a", "b", "c", "d", "e", "f", B(0))),
     0xB1, "a b c d e f 20", "T"},
    {CALL(SendWQSPEnumInstBoard(7, B(0), B(1), B(2), B(3), B(4), B(5), &out.number)),
     0xC0, "7 20 21 22 23 24 25", "TTTTTTU"},
    {CALL(SendWQSPEnumInstBoard("a", 7, B(0), B(1), B(2), 9)), 0xC1, "a 7 20 21 22 1", "TTT"},
    {CALL(SendWQSPEnumAvailableBoards(7, B(0), B(1), &out.number)), 0xC2, "7 20 21", "TTU"},
    {CALL(SendWQSPGetBoardInfo(7, "a", "b", "c", "d", B(0))), 0xC3, "7 a b c d 20", "T"},
    {CALL(SendWQSPEnumConfiguration(7, "a", "b", "c", "d", B(0), B(1), B(2), B(3))),
     0xC4, "7 a b c d 20 21 22 23", "TTTT"},
    {CALL(SendWQSPSetValue("a", "b")), 0xC5, "a b", "", -1},
    {CALL(SendWQSPPWQSPGetValue("a", B(0))), 0xC6, "a 20", "T"},
    {CALL(SendWQSPBoardScan()), 0xC7, ""},
    {CALL(SendWQSPUpdateLogdevicesForDevice("a", "b")), 0xC8, "a b"},
    {CALL(SendLogDeviceGetList(B(0))), 0xD0, "20", "L"},
    {CALL(SendLogNameGetList(B(0))), 0xD1, "20", "L"},
    {CALL(SendTemplateGetList("a", B(0))), 0xD3, "a 20", "L"},
    {CALL(SendLogDeviceGetList("a", "b", 7, B(0))), 0xD4, "a b 20 7", "L"},
    {CALL(SendLogDeviceGetValueList("a", "b", "c", 7, B(0))), 0xD7, "a b c 7 20", "L"},
    {CALL(SendWQSPLogDeviceGetValue("a", "b", "c", B(0))), 0xD9, "a b c 20", "T"},
    {CALL(SendWQSPLogDeviceGetValue("a", nullptr, "c", B(0))), 0xD9, "a . c 20", "T"},
    {CALL(SendLogNameGetValueList("a", "b", "c", 7, B(0))), 0xDB, "a b c 7 20", "L"},
};
// clang-format on

Bytes Spell(BYTE code, const std::string& fields) {
  // For 0x0E and "a - 7 ." this gives the code byte, the text "a", a null text, the number 7 and
  // an empty text, with nothing between them.
  Bytes bytes = Byte(code);
  for (const CString& field : Split(fields.c_str(), " ")) {
    if (field == "-") {
      // This is for a null that the request keeps apart from an empty text.
      // SendWQSPLogDeviceGetValue sends its null argument as an empty text, so its row has '.'
      // instead.
      bytes += NullText();
    } else if (std::isdigit(field[0])) {
      // The first character decides, so a text in the table must not begin with a digit.
      bytes += Number(std::atoi(field));
    } else {
      bytes += Text(field == "." ? "" : field.c_str());
    }
  }
  return bytes;
}

// Four different bytes, so that a wrong byte order or a number cut short shows.
constexpr DWORD kNumberInReply = 0x11223344;
// Place 0 gives "k", place 1 "ll" and place 2 "mmm". Texts that land in each other's buffers
// differ in both letter and length.
std::string TextInReply(size_t place) { return std::string(place + 1, 'k' + place); }

Bytes SoundReply(const Method& method) {
  Bytes reply = Ok();
  // Only a text advances the place; it then matches the buffer's index as long as texts come first
  // in method.reply.
  for (size_t place = 0; const char kind : method.reply) {
    if (kind == 'T') reply += Value(TextInReply(place++));
    if (kind == 'L') reply += List({"one", "two"});
    if (kind == 'U') reply += Number(kNumberInReply);
  }
  return reply;
}

bool AreUntouched(const Outputs& out) {
  for (DWORD size = 20; const GuardedBuffer& buffer : out.buffers) {
    // The size counts as well as the content, since a method can report a length without writing
    // any text.
    if (!buffer.IsUntouched() || buffer.size != size++) return false;
  }
  return out.number == 0;
}

class Requests : public testing::Test {
 protected:
  void SetUp() override {
    // The peer has to be ready before Initialize, which connects to it.
    peer.ScriptPings();
    ASSERT_EQ(slot.Initialize(), 0);
  }

  LONG Answered(const Method& method, Outputs& out, const Bytes& reply) {
    // The reply is queued first, because the call returns only once it has its answer.
    peer.Reply(reply);
    return method.send(slot, out);
  }

  // Declared before the slot, so that it is there first and outlives the slot's connection.
  ScriptedPeer peer;
  CQ9IxaMailSlot slot;
};

TEST_F(Requests, EachMethodSendsItsFieldsAndHandsOutThoseOfTheReply) {
  for (const Method& method : kMethods) {
    SCOPED_TRACE(method.call);
    Outputs out;
    EXPECT_EQ(Answered(method, out, SoundReply(method)), 0);
    // Exactly one request per call: a second one, or one left over from the row before, would fail
    // here too.
    EXPECT_THAT(peer.TakeRequests(), ElementsAre(Spell(method.code, method.fields)));

    for (size_t place = 0; place < method.reply.size(); ++place) {
      if (method.reply[place] == 'U') {
        EXPECT_EQ(out.number, kNumberInReply);
        continue;
      }
      GuardedBuffer& buffer = out.buffers[place];
      // The size that comes back excludes the terminator of a text but includes every terminator
      // of a list: "k" has size 1, "one\0two\0" has 8. The s suffix keeps the zeros inside the
      // literal.
      EXPECT_EQ(std::string(buffer.data(), buffer.size),
                method.reply[place] == 'L' ? "one\0two\0"s : TextInReply(place));
    }
  }
}

TEST_F(Requests, EachMethodHasItsOwnResultsForAReplyWithoutMarkerOrStatus) {
  for (const Method& method : kMethods) {
    SCOPED_TRACE(method.call);
    // These two values double as the result for a missing status, so the second call below expects
    // them again.
    const bool presetsStatus = method.badMarker == 1000 || method.badMarker == -1;
    Outputs out;
    // Only the marker is wrong here; status and fields are sound, so the result can come from
    // nothing else.
    EXPECT_EQ(Answered(method, out, Byte(3) + SoundReply(method).substr(1)), method.badMarker);
    // The marker is right, but the reply ends before its status.
    EXPECT_EQ(Answered(method, out, Byte(4)), presetsStatus ? method.badMarker : kOverflow);
    EXPECT_EQ(Answered(method, out, Status(8012)), 8012);
    // Success without the promised fields is an error, except for a method that expects none.
    EXPECT_EQ(Answered(method, out, Ok()), method.reply.empty() ? 0 : kOverflow);
    // All four calls share one Outputs, so a buffer or size changed by any of them is noticed
    // here.
    EXPECT_TRUE(AreUntouched(out));
  }
}

TEST_F(Requests, TheRulesDecideHowTwoTextsReachTheCaller) {
  // With its terminator "abcd" needs 5 places and the buffer has 4, while "v" would fit. Only
  // kMethodReply still hands out the second text.
  const Bytes firstTooLong = Ok() + Value("abcd") + Value("v");
  // The text fits with its terminator, but the number after it says 4 instead of 3. kPlainReply
  // goes by the number and refuses; the other two go by the text and pass the 4 on as the size.
  const Bytes namedTooHigh = Ok() + Text("abc") + Number(4) + Value("v");
  // A refusal followed by two sizes. Only kMethodReply hands them to the caller; the other rules
  // leave the sizes at 4.
  const Bytes refusal = Status(234) + Number(30) + Number(40);
  // The number after the last text is missing. kPlainReply fails and withholds the text,
  // kMetaDataReply fails but has written it, and kMethodReply accepts the reply. The size stays 4
  // in each case.
  const Bytes lastLengthMissing = Ok() + Value("n") + Text("v");
  // In the outcome "n1 ?6" the first buffer holds "n" with size 1, and the second is unwritten but
  // its size now tells the 6 characters of "abcdef". In "?4 v1" the first 4 is the length of
  // "abcd", which happens to equal the size offered.
  const struct {
    ReplyRules rules;
    Bytes reply;
    LONG result;
    const char* outcome;  // of each buffer of 4: its text, or ? if untouched, and its size
  } cases[] = {
      {kPlainReply, BadMarker(), 30, "?4 ?4"},
      {kExportReply, BadMarker(), 8621, "?4 ?4"},
      {kMetaDataReply, BadMarker(), 30, "?4 ?4"},
      {kPlainReply, firstTooLong, kTooShort, "?4 ?4"},
      {kMetaDataReply, firstTooLong, kTooShort, "?4 ?4"},
      {kMethodReply, firstTooLong, kTooShort, "?4 v1"},
      {kMethodReply, Ok() + Value("n") + Value("abcdef"), kTooShort, "n1 ?6"},
      {kPlainReply, namedTooHigh, kTooShort, "?4 ?4"},
      {kMetaDataReply, namedTooHigh, 0, "abc4 v1"},
      {kMethodReply, namedTooHigh, 0, "abc4 v1"},
      {kPlainReply, refusal, 234, "?4 ?4"},
      {kMetaDataReply, refusal, 234, "?4 ?4"},
      {kMethodReply, refusal, 234, "?30 ?40"},
      {kPlainReply, lastLengthMissing, kOverflow, "n1 ?4"},
      {kMetaDataReply, lastLengthMissing, kOverflow, "n1 v4"},
      {kMethodReply, lastLengthMissing, 0, "n1 v4"},
  };
  const auto show = [](const GuardedBuffer& text) {
    return Format("%s%lu", text.IsUntouched() ? "?" : text.Text().c_str(), text.size);
  };
  for (int row = 0; const auto& [rules, reply, result, outcome] : cases) {
    SCOPED_TRACE(row++);
    // New buffers for each row, since an exchange overwrites the sizes that tell how much room
    // there is.
    GuardedBuffer name(4), value(4);
    peer.Reply(reply);
    EXPECT_EQ(slot.Exchange(ReqLogNameGetEnumValue, rules)
                  .Take(TextOut{name.data(), &name.size}, TextOut{value.data(), &value.size}),
              result);
    EXPECT_EQ(show(name) + ' ' + show(value), outcome);
  }
}

TEST_F(Requests, AListIsAsLongAsWhatWasWrittenWhateverTheReplyClaims) {
  GuardedBuffer list(8);
  // The 4 counts bytes, that is two wide characters, "A" and its terminator. The 5000 is the claim
  // that must not reach the caller.
  peer.Reply(Ok() + Number(4) + Units("A\0"s) + Number(5000));
  EXPECT_EQ(slot.SendLogNameGetList(list.data(), &list.size), 0);
  EXPECT_EQ(list.size, 2u);

  peer.Reply(Ok() + List({"one", "two"}));
  // The size is input as well as output: the call before left 2 in it, so only 2 places are
  // offered now although the buffer has 8. The 8 that comes back is the room that the list needs.
  EXPECT_EQ(slot.SendLogNameGetList(list.data(), &list.size), kTooShort);
  EXPECT_EQ(list.size, 8u);

  peer.Reply(Status(234) + Number(900));
  EXPECT_EQ(slot.SendLogNameGetList(list.data(), &list.size), 234);
  // With a refusal the number in the reply is passed on as the size.
  EXPECT_EQ(list.size, 900u);
}

TEST_F(Requests, ANullBufferOrSizeOffersNoRoom) {
  DWORD size = 50;
  peer.Reply(Ok() + Value("abc"));
  // A size of 50 counts for nothing without a buffer. The caller still learns the length of "abc",
  // 3 without its terminator.
  EXPECT_EQ(slot.SendLogDeviceCreateTemp("a", nullptr, &size), kTooShort);
  EXPECT_EQ(size, 3u);

  GuardedBuffer buffer;
  peer.Reply(Ok() + Value(""));
  // Even an empty text needs a place for its terminator, so no room is too little for it.
  EXPECT_EQ(slot.SendLogDeviceCreateTemp("a", buffer.data(), nullptr), kTooShort);
  // The code, the length 4 in bytes, "a" and its terminator as wide characters, then the offered
  // size, sent as 0 because the pointer is null.
  EXPECT_EQ(peer.LastRequest(), "\x2D\4\0\0\0a\0\0\0\0\0\0\0"s);
  peer.Reply(Ok() + List({"a"}));
  EXPECT_EQ(slot.SendLogDeviceGetList(buffer.data(), nullptr), kTooShort);
  EXPECT_TRUE(buffer.IsUntouched());
}

TEST_F(Requests, AFieldThatDoesNotFitSendsNothingAndLeavesTheConnectionUsable) {
  EXPECT_EQ(slot.SendLogDeviceSetValue("a", LongText(264), "c"), kOverflow);
  EXPECT_EQ(slot.SendPing(), 0);
  // Only the ping arrived, so no part of the failed request was sent, alone or in front of the
  // ping.
  EXPECT_THAT(peer.TakeRequests(), ElementsAre("\x10"));
}

TEST_F(Requests, TheRestOfAnOversizedReplyDoesNotAnswerTheNextRequest) {
  // Ok() takes 5 bytes, so Status(1) starts exactly at byte 8192. If the rest were left in the
  // pipe, the second ping would take it for its own answer and return 1 instead of 2.
  peer.Reply(Ok() + Bytes(8192 - 5, '\0') + Status(1) + Bytes(9000, '\4'));
  peer.Reply(Status(2));
  EXPECT_EQ(slot.SendPing(), 0);
  EXPECT_EQ(slot.SendPing(), 2);
}

TEST_F(Requests, NoDamagedReplyGetsPastTheCallersBuffers) {
  // A fixed seed repeats the same damage on each run, so a failure can be reproduced.
  std::mt19937 random(20240607);
  // Lengths around the 20 places of the first buffer, and others up to the largest signed and
  // unsigned values, which would overflow if anything were added to them carelessly.
  const DWORD lengths[] = {0, 1, 19, 20, 41, 520, 521, 8183, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF};
  const auto damage = [&](Bytes reply) {
    // Marker and status, the first 5 bytes, stay whole, so damage cannot turn up as a wrong marker
    // or a foreign status. The reply must be longer than 5 bytes, or the remainder would be taken
    // by zero.
    const size_t at = 5 + random() % (reply.size() - 5);
    switch (random() % 5) {
      case 0:
        return reply.substr(0, at);
      case 1:
        return reply.replace(at, 1, Byte(random()));
      case 2:
        // Replaces the length of the first field. The 9000 bytes behind it mean that a length such
        // as 8183 is not refused merely because the data ran out.
        return reply.replace(5, 4, Number(lengths[random() % std::size(lengths)])) +
               Bytes(9000, 'x');
      case 3:
        // Puts a text of up to 299 characters in front, followed by a number that need not match
        // its length.
        return Ok() + Text(std::string(random() % 300, 'x')) + Number(random() % 30) +
               reply.substr(5);
      default:
        return Ok() + List(std::vector<std::string>(random() % 40, std::string(random() % 9, 'x')));
    }
  };

  std::map<LONG, int> results;
  for (const Method& method : kMethods) {
    SCOPED_TRACE(method.call);
    // Methods without reply fields are skipped: their sound reply is just the 5 bytes that damage
    // leaves alone.
    for (int round = 0; round < 40 && !method.reply.empty(); ++round) {
      Outputs out;
      const LONG result = Answered(method, out, damage(SoundReply(method)));
      ++results[result];
      if (result != 0) continue;
      const GuardedBuffer& first = out.buffers[0];
      // The first buffer has 20 places. A list's size already counts its terminators; a text is
      // measured itself, with 1 for the terminator, because its size may be a false number from
      // the reply.
      EXPECT_LT(method.reply == "L" ? first.size : first.Text().GetLength() + 1u, 21u);
    }
  }
  using testing::Key;
  // The map is sorted by result, so this wants these three in ascending order, each at least once,
  // and no other.
  EXPECT_THAT(results, ElementsAre(Key(0), Key(kOverflow), Key(kTooShort)));
  EXPECT_EQ(slot.SendPing(), 0);
}

TEST_F(Requests, AnExchangeCanBeMadeStepByStep) {
  // Without a method around it, an exchange gives 30 for a wrong marker and 111,
  // ERROR_BUFFER_OVERFLOW, for a missing status.
  for (const auto& [reply, result] : {std::pair{Status(7), 7}, {Byte(3), 30}, {Byte(4), 111}}) {
    peer.Reply(reply);
    // Each round expects a request of a single byte, so nothing of the round before may stand in
    // front of it.
    slot.ResetBuffers();
    slot.PutByte(ReqBoardScan);
    EXPECT_EQ(slot.SendAndReceive(), result);
    EXPECT_EQ(peer.LastRequest(), "\xC7");
  }
}

// The requests that the elevation server and the admin server have in common.
template <class Client>
void ExpectCommonRequests(Client& client, ScriptedPeer& peer, const Bytes& runPanel) {
  peer.ScriptPings();
  ASSERT_EQ(client.Initialize(), 0);
  // The replies are used up in order by the first four calls below, which therefore expect 0, 5,
  // 30 and kOverflow.
  for (const Bytes& reply : {Ok(), Status(5), BadMarker(), Byte(4)}) peer.Reply(reply);
  EXPECT_EQ(client.SendRunOnlinePanel("ABC", nullptr, 0x102, "x"), 0);
  EXPECT_EQ(client.SendPing(), 5);
  EXPECT_EQ(client.SendRunEpromPanel(), 30);
  EXPECT_EQ(client.SendWQSP_KonvertirungVersion(), kOverflow);
  EXPECT_EQ(client.SendWQSP_KonvertirungSetup(), 0);
  EXPECT_THAT(peer.TakeRequests(), ElementsAre(runPanel, "\x10", "\x11", "\x09", "\x0A"));
}

TEST(ElevationRequests, CarryEightBitTextsInAtMost1024Bytes) {
  ScriptedPeer peer(ScriptedPeer::kElevation);
  CQ9IxaAdm32MailSlot client;
  // Texts have a length but no terminator here, and the null one is just a length of 0. The number
  // 0x102 goes out with its low byte first, as 2, 1, 0, 0.
  ExpectCommonRequests(client, peer, "\x0E\3\0\0\0ABC\0\0\0\0\2\1\0\0\1\0\0\0x"s);

  // The code takes 1 byte, the three lengths and the number 4 each, 17 in all. That leaves 1007 of
  // 1024 for the text, so 1008 is one too many.
  EXPECT_EQ(client.SendRunOnlinePanel("", "", 0, LongText(1008)), kOverflow);
  EXPECT_EQ(client.SendRunOnlinePanel("", "", 0, LongText(1007)), 0);
  EXPECT_THAT(peer.TakeRequests(), ElementsAre(testing::SizeIs(1024)));
}

TEST(AdminRequests, CarryWideTexts) {
  ScriptedPeer peer(R"(\\.\pipe\Q9ADMINSRVPIPE64)");
  CQ9IxaAdmMailSlot client;
  // 258 is the 0x102 of the common call.
  ExpectCommonRequests(client, peer, Spell(0x0E, "ABC - 258 x"));

  EXPECT_EQ(client.SendInstallWdmDriver("a", "b", "c", 7), 0);
  EXPECT_EQ(client.SendServiceUpdateLinks(), 0);
  EXPECT_THAT(peer.TakeRequests(), ElementsAre(Spell(0x07, "a b c 7"), "\x08"));
}

}  // namespace
