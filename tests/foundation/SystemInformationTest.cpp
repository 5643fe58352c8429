#include <gtest/gtest.h>

#include "foundation/SystemInformation.h"
#include "platform/win/SystemInfo.h"

TEST(SystemInformationTest, NamesTheRunningSystem)
{
    SystemVersion_t version;
    ASSERT_TRUE(GetSystemVersion(&version));
    const CString name = GetWindowsVersionName();
    EXPECT_EQ(name, version.strSystem + " " + version.strRelease + " (" + version.strMachine + ")");
}
