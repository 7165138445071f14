// Whether client and server keep what they take: their footprints after long work against those
// after the first part of it.
#include <vector>

#include "bare_client.h"
#include "base/caller_buffer.h"
#include "footprint.h"
#include "panel_run.h"
#include "plant.h"
#include "q9ixatdx/q9ixatdx.h"
#include "report.h"
#include "support/sample.h"

namespace {

// Ten kinds of calls in turn, each of which asks the server at least once.
class Requests {
 public:
  void Make(int count) {
    for (int i = 0; i < count; ++i) EXPECT_EQ(MakeOne(m_made++ % 10), ERROR_SUCCESS) << m_made;
  }

 private:
  LONG MakeOne(int kind) {
    char text[kTextCapacity] = {};
    DWORD size = sizeof text;
    DWORD otherSize = sizeof m_temporary;
    switch (kind) {
      case 0:
        return LogDeviceGetValue(plant::kBigSet, "address", text, &size);
      case 1:
        return LogDeviceSetValue(plant::kBigSet, "comment", std::to_string(m_made).c_str());
      case 2:
        return LogDeviceGetNdiValue(sample::kUserSet, "DescText", text, &size);
      case 3:
        return LogNameGetValue(kDefaultLogName, kValueLogDevice, text, &size);
      case 4:
        return WQSP_LogDeviceGetEnumValue(plant::kBigSet, nullptr, 0, text, &size, m_temporary,
                                          &otherSize);
      case 5:
        return LogDeviceGetEnum(nullptr, 0, text, &size);
      case 6:
        return LogDeviceCreateTemp(sample::kUserSet, m_temporary, &otherSize);
      case 7:
        return LogDeviceDelTemp(m_temporary);
      case 8:
        return LogDeviceLock(plant::kBigSet);
      default:
        return LogDeviceUnlock(plant::kBigSet, 0);
    }
  }

  int m_made = 0;
  char m_temporary[kTextCapacity] = {};
};

struct Footprints {
  Footprint client;
  Footprint server;
};

double Ratio(double later, double first) { return first > 0 ? later / first : 0; }

CString DescribeMemory(const char* name, const Footprint& later, const Footprint& first) {
  return Format("%s: private %s against %s, working set %s against %s", name,
                Megabytes(later.privateBytes).c_str(), Megabytes(first.privateBytes).c_str(),
                Megabytes(later.residentBytes).c_str(), Megabytes(first.residentBytes).c_str());
}

CString DescribeHandles(const char* name, const Footprint& later, const Footprint& first) {
  return Format("%s: handles %lu against %lu, threads %lu against %lu", name, later.handles,
                first.handles, later.threads, first.threads);
}

// A measure that stayed the same whatever the process took would pass every bound.
TEST(Endurance, TheMeasureSeesWhatAProcessTakes) {
  constexpr int kHandles = 50;
  constexpr size_t kBytes = 16 << 20;
  const Footprint before = FootprintOf(GetCurrentProcessId());
  std::vector<UniqueHandle> events;
  for (int i = 0; i < kHandles; ++i)
    events.emplace_back(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  std::vector<char> block(kBytes, 'x');
  const UniqueHandle thread(CreateThread(
      nullptr, 0, [](void* event) WINAPI { return WaitForSingleObject(event, INFINITE); },
      events.front().Get(), 0, nullptr));
  const Footprint after = FootprintOf(GetCurrentProcessId());
  SetEvent(events.front().Get());
  WaitForSingleObject(thread.Get(), INFINITE);

  EXPECT_EQ(after.handles - before.handles, DWORD{kHandles + 1});
  EXPECT_EQ(after.threads - before.threads, 1u);
  EXPECT_GE(after.privateBytes - before.privateBytes, kBytes);
  EXPECT_LT(after.privateBytes - before.privateBytes, 2 * kBytes);
}

TEST(Endurance, TheFootprintsAfterManyRequestsAndPanelRuns) {
  plant::Build(100);
  plant::PutBigSet();
  ASSERT_EQ(WQSP_StartServer(), 0);
  BareClient bare;  // only to learn which process serves the pipe
  const DWORD server = bare.ServerProcessId();
  ASSERT_NE(server, 0u);

  const int runs = Scaled(20, 2);
  const int requestsPerRun = Scaled(1000, 100);
  Requests requests;
  Footprints first = {}, later = {};
  for (int run = 1; run <= runs; ++run) {
    RunPanel(plant::Station(1 + run % 2));
    requests.Make(requestsPerRun);
    if (testing::Test::HasFailure()) return;
    if (run == 1) first = {FootprintOf(GetCurrentProcessId()), FootprintOf(server)};
  }
  later = {FootprintOf(GetCurrentProcessId()), FootprintOf(server)};
  for (const Footprint& footprint : {first.client, first.server}) {
    EXPECT_GT(footprint.privateBytes, 0u);
    EXPECT_GT(footprint.handles, 0u);
  }

  const double memory = std::max(Ratio(later.client.privateBytes, first.client.privateBytes),
                                 Ratio(later.server.privateBytes, first.server.privateBytes));
  const double handles = std::max(Ratio(later.client.handles, first.client.handles),
                                  Ratio(later.server.handles, first.server.handles));
  const CString work = Format("%d requests and %d panel runs", runs * requestsPerRun, runs);
  const CString against = Format("after the first %d and the first run", requestsPerRun);
  Report({"private memory of client and server after " + work, against, 1.05, memory,
          DescribeMemory("client", later.client, first.client) + "; " +
              DescribeMemory("server", later.server, first.server)});
  Report({"open handles of client and server after " + work, against, 1.05, handles,
          DescribeHandles("client", later.client, first.client) + "; " +
              DescribeHandles("server", later.server, first.server)});
}

}  // namespace
