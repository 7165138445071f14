#include "base/trace.h"

#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <span>

#include "base/Q9otrc_filter.h"
#include "base/shared_security.h"
#include "framework/module.h"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/import_hook.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;
namespace fs = std::filesystem;

constexpr char kSource[] = R"(C:\src\LogDevSS.cpp)";

std::vector<std::string> g_seen;

void WINAPI SeeDebuggerLine(const char* line) { g_seen.push_back(line); }

BOOL WINAPI SeeEvent(HANDLE, WORD, WORD, DWORD id, PSID, WORD count, DWORD, const char** texts,
                     void*) {
  g_seen.push_back(Format("%lX", id).c_str());
  g_seen.insert(g_seen.end(), texts, texts + count);
  return TRUE;
}

void Say(const char* text, DWORD level = kTraceEntry) {
  Q9TRC_Trace(level, "F: ", "QDV", kSource, 123, "%s", text);
}

// TEXT lines of every level go to the debugger, unless `settings` says otherwise.
void Configure(reg::Values settings) {
  settings.insert({{"Level", "0xFFFFFFFF"}, {"Format", "TEXT"}, {"Output", "DBG"}});
  reg::Erase(kKeyTraceParams);
  reg::Put(kKeyTraceParams, settings);
  g_seen.clear();
  Q9TRC_SettingsChanged();
}

void Restart() {
  Q9TRC_Exit();
  Q9TRC_InitEx(&g_sa, "q9ixa_level");
}

class Trace : public ConfigurationTest {
 protected:
  ~Trace() override {
    reg::Erase(kKeyRoot);
    Restart();
  }

  ImportHook m_debugger{"OutputDebugStringA", SeeDebuggerLine};
};

TEST_F(Trace, LaysOutEachFormat) {
  const struct {
    const char* format;
    DWORD level;
    const char* line;
  } cases[] = {
      {"short", 0x08, "S Q9IXATDX FA QDV          F:  hi\n"},
      {"SHORT", 0x80, "S Q9IXATDX FE QDV  0  0000 F:  hi\n"},
      {"SHORT", 0x11, R"(S Q9IXATDX \?\? QDV          F:  hi\n)"},
      {"LONG", 0x40,
       R"(L Q9IXATDX FM QDV          \d\d:\d\d:\d\d,\d{3} LogDevSS.cpp,00123 F:  hi\n)"},
      {"nonsense", 0x08, "L Q9IXATDX FA .*\n"},
      {"TIME", 0x08, R"(T Q9IXATDX FA QDV          \d{5}\.\d{6} F:  hi\n)"},
      {"TEXT", 0x08, "F:  hi \n"},
  };
  for (const auto& c : cases) {
    Configure({{"Format", c.format}});
    Say("hi", c.level);
    ASSERT_EQ(g_seen.size(), 1u) << c.format;
    EXPECT_TRUE(std::regex_match(g_seen[0], std::regex(c.line))) << g_seen[0];
  }
}

TEST_F(Trace, CutsLongFieldsAndShowsLargeErrors) {
  Configure({{"Format", "LONG"}});
  Q9TRC_Write(LongText(40, 'l'), 0x80, "M", 8012, 7, LongText(20, 'f'), 1,
              Q9TRC_Format("%s", LongText(2000, 't').c_str()));
  EXPECT_TRUE(std::regex_match(
      g_seen.at(0), std::regex("L Q9IXATDX FE   M 00001f4c .{12} f{12},00001 l{34} t{256}\n")))
      << g_seen[0];
}

TEST_F(Trace, DumpsBytes) {
  Configure({});
  Q9TRC_WriteHex("", 8, "QDV", 0, 0, kSource, 1, reinterpret_cast<const BYTE*>("A\n\xC4z!"), 5, 4);
  EXPECT_THAT(g_seen, ElementsAre(" 0x0000  41 0a c4 7a  A..z \n", " 0x0004  21           ! \n"));
}

TEST_F(Trace, StatementThatIsOffEvaluatesNothing) {
  int evaluated = 0;
  Configure({{"Level", "0110"}, {"q9ixa_level", "0x2"}, {"Format", "SHORT"}});
  TRACE_ERROR("%d", ++evaluated);
  Q9TRC_TraceTopic(0x1, "F: ", "QDV", kSource, 1, "%d", ++evaluated);
  EXPECT_EQ(evaluated, 0);

  Q9TRC_TraceTopic(0x3, "F: ", "QDV", kSource, 1, "%d", ++evaluated);
  EXPECT_THAT(g_seen, ElementsAre("S Q9IXATDX -- QDV  0  0000 F:  1\n"));
}

LONG Traced(const CString& name, const char* absent) {
  TraceCall trace("name=%s absent=%s", name, absent);
  SetLastError(ERROR_PIPE_BUSY);
  errno = EDOM;
  TRACE_DETAIL("half-way");
  return trace.Result(errno == EDOM ? GetLastError() : 0);
}

TEST_F(Trace, CallShowsEntryAndResultAndKeepsTheLastError) {
  Configure({{"Output", "FILE"}, {"Path", R"(C:\no such folder)"}});
  EXPECT_EQ(Traced("", nullptr), ERROR_PIPE_BUSY);

  Configure({});
  Traced("%n", nullptr);
  EXPECT_THAT(g_seen, ElementsAre("Traced:  >> name=%n absent=(null) \n", "Traced:  half-way \n",
                                  "Traced:  << 231 \n"));
}

TEST_F(Trace, FiltersByEachList) {
  CString hundredMisses;
  for (int i = 0; i < 100; ++i) hundredMisses += "z ";
  const struct {
    const char* name;
    CString patterns;
    bool passes;
  } cases[] = {
      {"FctName", "f", false},
      {"FctName", "g* f*", true},
      {"FctName", "g*  f*", false},
      {"FctName", " g*", true},
      {"Module", "MCP", false},
      {"Module", "q?v", true},
      {"TraceId", "Q9", false},
      {"TraceId", "*dx", true},
      {"String", ">>", true},
      {"String", "<<", false},
      {"String", LongText(259), false},
      {"String", LongText(260), true},
      {"String", hundredMisses.Mid(2) + ">>", true},
      {"String", hundredMisses + ">>", false},
  };
  for (const auto& c : cases) {
    Configure({{c.name, c.patterns}});
    Say(">> entry");
    EXPECT_EQ(!g_seen.empty(), c.passes) << c.name << '=' << c.patterns;
  }
}

TEST(TracePattern, HandlesWildcardsAndEscapes) {
  EXPECT_TRUE(Q9TRC_MatchPattern("a*bc", "abxbbc", true));
  EXPECT_TRUE(Q9TRC_MatchPattern("a**", "a", true));
  EXPECT_TRUE(Q9TRC_MatchPattern(R"(*\*\?\\)", R"(x*?\)", true));
  EXPECT_FALSE(Q9TRC_MatchPattern(R"(a\*)", "ab", true));
  EXPECT_FALSE(Q9TRC_MatchPattern(R"(\?)", "a", true));
  EXPECT_FALSE(Q9TRC_MatchPattern("a?", "a", false));
  EXPECT_FALSE(Q9TRC_MatchPattern("*a*a*a*a*a*a*a*a*a*a*a*a*b", LongText(256, 'a').c_str(), true));
}

CHILD_TEST(TurnsTheTraceOn) { Configure({{"Level", "0x40"}}); }

TEST_F(Trace, ReadsTheSettingsAgainWhenAnotherProcessMovesTheCounter) {
  Configure({{"Level", "0"}});
  reg::Put(kKeyTraceParams, {{"Level", "0x40"}});
  Say("unannounced", kTraceDetail);
  ASSERT_TRUE(ChildProcess("TurnsTheTraceOn").Passes());
  Say("causes the read, but its level is off");
  Say("announced", kTraceDetail);
  EXPECT_THAT(g_seen, ElementsAre("F:  announced \n"));
}

TEST_F(Trace, ReadsTheSettingsAgainAfterTheConsultPeriod) {
  Configure({{"Consult", "1"}});
  reg::Put(kKeyTraceParams, {{"Format", "SHORT"}});
  EXPECT_TRUE(WaitUntil([] { return Say("again"), g_seen.back().starts_with("S "); }));
}

class TraceFiles : public Trace {
 protected:
  TraceFiles() {
    fs::remove_all(R"(C:\Tmp)");
    fs::create_directory(R"(C:\Tmp)");
  }

  static fs::path File(int number) { return Format(R"(C:\Tmp\run%d.TRC)", number).c_str(); }
  static std::string Content(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator(file), {}};
  }
  static void UseFiles() {
    Configure({{"Output", "nonsense"}, {"FileName", "run.log"}, {"Byte/File", "13"}});
  }
};

TEST_F(TraceFiles, AreUsedInTurn) {
  UseFiles();
  for (const char* text : {"a", "b", "c"}) Say(text);
  EXPECT_EQ(Content(File(1)), "F:  a \nF:  b \n");
  for (const char* text : {"d", "e"}) Say(text);
  EXPECT_EQ(Content(File(1)), "F:  e \n");
  EXPECT_EQ(Content(File(2)), "F:  c \nF:  d \n");
}

TEST_F(TraceFiles, TheNewerOneRestartsWhenBothAreFull) {
  for (const int number : {1, 2}) std::ofstream(File(number)) << LongText(20);
  fs::last_write_time(File(1), fs::last_write_time(File(2)) - std::chrono::hours(1));
  UseFiles();
  Say("a");
  EXPECT_EQ(Content(File(1)), LongText(20).c_str());
  EXPECT_EQ(Content(File(2)), "F:  a \n");
}

TEST_F(TraceFiles, SurviveLongNamesAndTheEndOfTheTrace) {
  Configure({{"Output", "FILE"}, {"Path", LongText(259)}, {"FileName", LongText(259)}});
  Say("lost");
  Configure({{"Output", "FILE"}, {"Path", R"(C:\Tmp\)"}});
  Q9TRC_Exit();
  Say("late");
  EXPECT_EQ(Content(R"(C:\Tmp\Q9File1.TRC)"), "F:  late \n");
}

// The ring as a reader sees it.
class Ring {
 public:
  enum Field { kPosition, kSize, kWraps, kEnabled, kUsers, kVersion };

  DWORD& operator[](Field field) { return static_cast<DWORD*>(m_view.Get())[field]; }
  std::string Data(size_t size) { return {static_cast<char*>(m_view.Get()) + 64, size}; }

 private:
  UniqueHandle m_section{OpenFileMappingA(FILE_MAP_WRITE, FALSE, R"(Global\Q9KQW_Trace)")};
  UniqueView m_view{MapViewOfFile(m_section.Get(), FILE_MAP_WRITE, 0, 0, 0)};
};

void UseRing(const char* size) {
  Configure({{"Output", "SM"}, {"sm_size", size}, {"Level", "0x40"}});
}

CHILD_TEST(JoinsTheRing) {
  UseRing("5000");
  EXPECT_EQ(Ring()[Ring::kUsers], 2u);
  Say("c", kTraceDetail);
}

TEST_F(Trace, RingWrapsAndIsSharedAtItsCreatorsSize) {
  UseRing("20");
  Ring ring;
  for (const char* text : {"a", "b"}) Say(text, kTraceDetail);
  ASSERT_TRUE(ChildProcess("JoinsTheRing").Passes());
  EXPECT_EQ(ring.Data(24), "c \r\na \r\nF:  b \r\nF:  \0\0\0\0"s);
  EXPECT_THAT(std::span(&ring[Ring::kPosition], 6), ElementsAre(4, 20, 1, 1, 1, 1));
}

TEST_F(Trace, RingTrustsNothingInItsHeader) {
  UseRing("20");
  Ring ring;
  ring[Ring::kSize] = 0x7FFFFFFF;
  ring[Ring::kPosition] = 0x70000000;
  Say("a", kTraceDetail);
  Say("longer than the whole ring", kTraceDetail);
  ring[Ring::kEnabled] = FALSE;
  Say("b", kTraceDetail);
  EXPECT_EQ(ring.Data(24), "F:  a \r\n" + std::string(16, '\0'));

  ring[Ring::kEnabled] = TRUE;
  Restart();
  Say("c", kTraceDetail);
  EXPECT_EQ(ring[Ring::kPosition], 8u) << "a ring that claims more than its section is not joined";
}

HANDLE WINAPI OpenDriver(const char* name, DWORD, DWORD, SECURITY_ATTRIBUTES*, DWORD, DWORD,
                         HANDLE) {
  g_seen.push_back(name);
  return CreateEventA(nullptr, FALSE, FALSE, nullptr);
}

BOOL WINAPI SeeDriverCall(HANDLE, DWORD code, void* input, DWORD size, void*, DWORD, DWORD*,
                          OVERLAPPED*) {
  g_seen.push_back(std::to_string(code) + std::string(static_cast<char*>(input), size));
  return TRUE;
}

TEST_F(Trace, DriverIsOpenedOnceAndGetsEachLine) {
  const ImportHook control("DeviceIoControl", SeeDriverCall);
  Configure({{"Output", "VXD"}});
  EXPECT_THAT(g_seen, ElementsAre(testing::StartsWith("2E Unable to open VxD")));

  const ImportHook open("CreateFileA", OpenDriver);
  Configure({{"Output", "VXD"}});
  Q9TRC_SettingsChanged();
  Say("a");
  EXPECT_THAT(g_seen, ElementsAre(R"(\\.\Q9ONLINX.VXD)", "2F:  a \0"s));
}

std::string CommonFolder() {
  char folder[MAX_PATH];
  EXPECT_TRUE(SHGetSpecialFolderPathA(nullptr, folder, CSIDL_PROGRAM_FILES_COMMON, FALSE));
  return folder;
}

fs::path HubPath() {
  return fs::path(CommonFolder()) / R"(Vormant\Automation\TrcHub\bin\Q9TrcHubX.dll)";
}

void InstallHub(const char* library) {
  fs::create_directories(HubPath().parent_path());
  ASSERT_TRUE(CopyFileA(library, HubPath().string().c_str(), FALSE));
}

TEST_F(Trace, HubGetsRecordsAndItsFirstFailureIsReported) {
  const ImportHook events("ReportEventA", SeeEvent);
  InstallHub(SuiteFile("trace_hub_double.dll"));
  UniqueLibrary hub(LoadLibraryW(HubPath().c_str()));
  const auto fail = FindEntry<void(const char*)>(hub.Get(), "Fail");
  reg::Put(kKeySharedFolder, {{"SharedPath", "D:"}});

  Configure({{"Output", "q9trchub"}});
  fail("open");
  Say("a");
  fail("write");
  Say("b");
  Q9TRC_SettingsChanged();
  Q9TRC_Exit();

  const std::string open =
      R"(open(Q9kqw_TraceMetaInfo.xml Q9kqw_TraceSettings.xml D:\q9rtk\meta\trace\Settings\ 0 1.0.0.0))";
  EXPECT_THAT(
      FindEntry<const std::string&()>(hub.Get(), "Calls")(),
      testing::EndsWith(open + open +
                        "write(001 \0\x47\6\0F:  b )command(2 Q9kqw_TraceWriterFile)close()"s));
  EXPECT_THAT(g_seen, ElementsAre("80001402", "TraceOpenA", "F:  a "));
  hub.Reset();
  EXPECT_EQ(GetModuleHandleW(HubPath().c_str()), nullptr);
}

// A shared folder that cannot be read must not leave an empty one, which would lead the hub to the
// root of the current drive.
TEST_F(Trace, HubSettingsLieInTheSharedFolderOrElseInTheCommonOne) {
  InstallHub(SuiteFile("trace_hub_double.dll"));
  UniqueLibrary hub(LoadLibraryW(HubPath().c_str()));
  const auto calls = FindEntry<const std::string&()>(hub.Get(), "Calls");
  const std::string common = CommonFolder() + R"(\Vormant)";
  const struct {
    const char* name;
    bool hasKey;
    std::optional<reg::RawValue> sharedPath;
    std::string folder;
  } cases[] = {
      {"without the key", false, std::nullopt, common},
      {"without the value", true, std::nullopt, common},
      {"with an empty text", true, reg::RawValue{REG_SZ, "\0"s}, common},
      {"with no bytes at all", true, reg::RawValue{REG_SZ, ""}, common},
      {"with a number", true, reg::RawValue{REG_DWORD, "\x44\x3a\0\0"s}, common},
      {"with a folder", true, reg::RawValue{REG_SZ, "D:\\Shared\0"s}, R"(D:\Shared)"},
  };
  for (const auto& [name, hasKey, sharedPath, folder] : cases) {
    SCOPED_TRACE(name);
    reg::Erase(kKeySharedFolder);
    if (hasKey) reg::Put(kKeySharedFolder);
    if (sharedPath) reg::PutRaw(kKeySharedFolder, "SharedPath", *sharedPath);
    Configure({{"Output", "Q9TRCHUB"}});
    Say("a");
    Restart();
    const std::string& seen = calls();
    ASSERT_NE(seen.rfind("open("), std::string::npos);
    EXPECT_THAT(seen.substr(seen.rfind("open(")),
                testing::StartsWith("open(Q9kqw_TraceMetaInfo.xml Q9kqw_TraceSettings.xml " +
                                    folder + R"(\q9rtk\meta\trace\Settings\ 0 )"));
  }
  reg::Erase(kKeySharedFolder);
}

// An unusable hub stays so for its process.
void ExpectHubEvents(const std::vector<std::string>& expected) {
  const ImportHook events("ReportEventA", SeeEvent);
  Configure({{"Output", "Q9TRCHUB"}});
  Q9TRC_SettingsChanged();
  Say("a");
  EXPECT_EQ(g_seen, expected);
  reg::Erase(kKeyTraceParams);
}

CHILD_TEST(MissesTheHub) {
  fs::remove(HubPath());
  ExpectHubEvents({"C0001400", HubPath().string()});
}

CHILD_TEST(MissesTheHubsFunctions) {
  InstallHub(ShippedFile("q9ixatdx.cpl"));
  ExpectHubEvents({"C0001401", "TraceOpenA", "C0001401", "TraceWrite", "C0001401", "TraceCommand",
                   "C0001401", "TraceClose"});
}

TEST_F(Trace, UnusableHubIsReportedOnce) {
  EXPECT_TRUE(ChildProcess("MissesTheHub").Passes());
  EXPECT_TRUE(ChildProcess("MissesTheHubsFunctions").Passes());
}

}  // namespace
