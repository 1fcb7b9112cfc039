/*
 * Tests a named single-instance lock. A second holder of the same name finds it alreadyRunning,
 * another name is acquired on its own, and once the holders are gone the name can be taken again.
 * XDG_RUNTIME_DIR points at a fresh folder while the test runs.
 */
#include "platform/single_instance.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace corvala {
namespace {

TEST(SingleInstanceLock, SecondHolderOfANameFindsItHeld)
{
    testing::TempFolder runtime;
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    {
        const SingleInstanceLock first("CorvalaTestLock");
        EXPECT_EQ(first.state(), SingleInstanceLock::State::Acquired);
        const SingleInstanceLock second("CorvalaTestLock");
        EXPECT_TRUE(second.alreadyRunning());
        const SingleInstanceLock other("CorvalaOtherLock");
        EXPECT_EQ(other.state(), SingleInstanceLock::State::Acquired);
    }
    const SingleInstanceLock afterRelease("CorvalaTestLock");
    EXPECT_EQ(afterRelease.state(), SingleInstanceLock::State::Acquired);
    ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace corvala
