// The entry of every suite.
#include <gmock/gmock.h>

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  if (GTEST_FLAG_GET(filter) == "*") GTEST_FLAG_SET(filter, "-Child.*");

  const int result = RUN_ALL_TESTS();
  // A child that was given a wrong name must not pass for having run nothing.
  return testing::UnitTest::GetInstance()->test_to_run_count() > 0 ? result : EXIT_FAILURE;
}
