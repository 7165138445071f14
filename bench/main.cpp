// The bench: runs each measurement as a GoogleTest test, so that a step that goes wrong fails the
// run, and prints the table of ratios at the end.
//   scripts/bench [--brief]
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "report.h"

namespace {

// Names each measurement as it begins and prints every failure; GoogleTest's own report would bury
// the table.
class Progress : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& test) override {
    std::fprintf(stderr, "measuring: %s\n", test.name());
  }
  void OnTestPartResult(const testing::TestPartResult& result) override {
    if (result.failed()) {
      std::fprintf(stderr, "%s:%d: %s\n", result.file_name() ? result.file_name() : "?",
                   result.line_number(), result.message());
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--brief") == 0) SetBrief(true);
  }
  testing::InitGoogleTest(&argc, argv);
  testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
  delete listeners.Release(listeners.default_result_printer());
  listeners.Append(new Progress);

  const int result = RUN_ALL_TESTS();
  std::printf("%s%s", IsBrief() ? "A brief run: its figures mean nothing.\n\n" : "",
              Table().c_str());
  if (result != 0) std::printf("\nThe bench failed; its figures are not to be trusted.\n");
  return result;
}
