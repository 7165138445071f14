// The speed of single requests, of cached enumerations, and of the panel as the sets grow.
#include "bare_client.h"
#include "base/caller_buffer.h"
#include "panel_run.h"
#include "plant.h"
#include "q9ixatdx/q9ixatdx.h"
#include "report.h"
#include "rounds.h"
#include "support/sample.h"

namespace {

constexpr const char* kReadSet = sample::kCellBusSet;
constexpr char kReadParameter[] = "address";
constexpr char kReadValue[] = "2";

LONG ReadValue(const char* logDevice, const char* parameter) {
  char value[kTextCapacity] = {};
  DWORD size = sizeof value;
  return LogDeviceGetValue(logDevice, parameter, value, &size);
}

// Times `count` calls of `call`, each of which must answer 0.
template <class Call>
double TimeCalls(int count, Call call) {
  LONG failure = ERROR_SUCCESS;
  const double seconds = Seconds([&] {
    for (int i = 0; i < count; ++i) failure = failure ? failure : call();
  });
  EXPECT_EQ(failure, ERROR_SUCCESS);
  return seconds;
}

// Walks all values of a set, as a caller does: up to the end of the list.
LONG WalkValues(const char* logDevice, int* count) {
  for (DWORD index = 0;; ++index) {
    char name[kTextCapacity] = {};
    char value[kTextCapacity] = {};
    DWORD nameSize = sizeof name;
    DWORD valueSize = sizeof value;
    const LONG result =
        WQSP_LogDeviceGetEnumValue(logDevice, nullptr, index, name, &nameSize, value, &valueSize);
    if (result == WQSP_ERR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (result != ERROR_SUCCESS) return result;
    *count = index + 1;
  }
}

class Speed : public testing::Test {
 protected:
  Speed() {
    plant::Build(3);
    plant::PutBigSet();
  }
};

TEST_F(Speed, ASingleReadAgainstABareClient) {
  char value[kTextCapacity] = {};
  DWORD size = sizeof value;
  ASSERT_EQ(LogDeviceGetValue(kReadSet, kReadParameter, value, &size), 0);
  ASSERT_STREQ(value, kReadValue);
  ASSERT_FALSE(reg::Exists(kKeyTraceParams)) << "the trace would be on";

  BareClient bare;
  const Bytes request = Request(0x21, {kReadSet, kReadParameter, kSize});
  ASSERT_EQ(bare.Ask(request), 0);

  const int calls = 10;
  const Comparison times = CompareInRounds(
      Scaled(301, 3),
      [&] { return TimeCalls(calls, [] { return ReadValue(kReadSet, kReadParameter); }); },
      [&] { return TimeCalls(calls, [&] { return bare.Ask(request); }); });
  Report({"`LogDeviceGetValue`, trace off",
          "a bare client on the same server: pipe mutex, one write, one read", 1.15, times.ratio,
          Format("%s against %s a call", Duration(times.work / calls).c_str(),
                 Duration(times.reference / calls).c_str())});
}

TEST_F(Speed, AWalkOfThirtyValuesAgainstThirtySingleReads) {
  const CStringList& parameters = plant::BigSetParameters();
  int count = 0;
  ASSERT_EQ(WalkValues(plant::kBigSet, &count), 0);
  ASSERT_EQ(count, 30);
  ASSERT_EQ(parameters.size(), 30u);

  const int walks = Scaled(3, 2);
  const Comparison times = CompareInRounds(
      Scaled(61, 3),
      [&] { return TimeCalls(walks, [&] { return WalkValues(plant::kBigSet, &count); }); },
      [&] {
        return TimeCalls(walks, [&] {
          for (const CString& parameter : parameters) {
            if (const LONG error = ReadValue(plant::kBigSet, parameter)) return error;
          }
          return LONG{ERROR_SUCCESS};
        });
      });
  Report({"a set's 30 values through `WQSP_LogDeviceGetEnumValue`", "30 single reads", 0.4,
          times.ratio,
          Format("%s against %s", Duration(times.work / walks).c_str(),
                 Duration(times.reference / walks).c_str())});
}

TEST_F(Speed, ThePanelWithTenTimesTheSets) {
  const int few = Scaled(100, 10);
  const int many = few * 10;
  const CString chosen = plant::Station(5);
  std::vector<PanelRun> fewRuns, manyRuns;
  const Comparison times = CompareInRounds(
      Scaled(7, 1),
      [&] {
        plant::Build(many);
        manyRuns.push_back(RunPanel(chosen));
        return manyRuns.back().Total();
      },
      [&] {
        plant::Build(few);
        fewRuns.push_back(RunPanel(chosen));
        return fewRuns.back().Total();
      });
  const auto medianOf = [](const std::vector<PanelRun>& runs, double PanelRun::*part) {
    std::vector<double> parts;
    for (const PanelRun& run : runs) parts.push_back(run.*part);
    return Median(parts);
  };
  CString figures =
      Format("%s against %s", Duration(times.work).c_str(), Duration(times.reference).c_str());
  for (const auto& [name, part] : {std::pair{"open", &PanelRun::open},
                                   {"choose", &PanelRun::choose},
                                   {"save", &PanelRun::save}}) {
    figures += Format("; %s %s against %s", name, Duration(medianOf(manyRuns, part)).c_str(),
                      Duration(medianOf(fewRuns, part)).c_str());
  }
  Report({Format("open the panel, change an assignment, OK, with %d sets", many),
          Format("the same with %d", few), 12, times.ratio, figures});
}

}  // namespace
