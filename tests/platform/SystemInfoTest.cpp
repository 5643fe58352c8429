#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/win/SystemInfo.h"

TEST(SystemInfoTest, ReportsTheKernelsOwnNames)
{
    SystemVersion_t version;
    ASSERT_TRUE(GetSystemVersion(&version));
    std::ifstream ostype("/proc/sys/kernel/ostype");
    std::ifstream osrelease("/proc/sys/kernel/osrelease");
    std::string system;
    std::string release;
    ASSERT_TRUE(std::getline(ostype, system));
    ASSERT_TRUE(std::getline(osrelease, release));
    EXPECT_EQ(version.strSystem, CString(system.c_str()));
    EXPECT_EQ(version.strRelease, CString(release.c_str()));
    EXPECT_FALSE(version.strMachine.IsEmpty());
    EXPECT_FALSE(GetSystemVersion(nullptr));
}
