// Does for a suite that has the library linked in what loading and unloading do for any program.
#include <gtest/gtest.h>

#include "panel/q9ixatdx.h"

namespace {

class LoadedLibrary : public testing::Environment {
  void SetUp() override { ASSERT_TRUE(theApp.InitInstance()); }
  void TearDown() override { theApp.ExitInstance(); }
};

// GoogleTest takes the object over.
const auto* const g_library =
    testing::AddGlobalTestEnvironment(std::make_unique<LoadedLibrary>().release());

}  // namespace
