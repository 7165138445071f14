// The entry of every suite.
#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  if (GTEST_FLAG_GET(filter) == "*") GTEST_FLAG_SET(filter, "-Child.*");

  const int result = RUN_ALL_TESTS();
  // Under Wine a suite that dies, of a stack overflow say, may still end with 0: the runner takes
  // this mark as the sign that it came to its end.
  if (const char* mark = std::getenv("Q9_SUITE_END");
      mark && !GTEST_FLAG_GET(filter).starts_with("Child.")) {
    std::ofstream(mark) << result << '\n';
  }
  // A child that was given a wrong name must not pass for having run nothing.
  return testing::UnitTest::GetInstance()->test_to_run_count() > 0 ? result : EXIT_FAILURE;
}
