#include <gtest/gtest.h>

#include <sched.h>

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

TEST(SystemInfoTest, CountsTheProcessorsTheProcessMayUse)
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    EXPECT_EQ(info.dwNumberOfProcessors, static_cast<DWORD>(CPU_COUNT(&set)));
    // Confined to one processor, the process counts one.
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
        {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    GetSystemInfo(&info);
    EXPECT_EQ(info.dwNumberOfProcessors, 1u);
    ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
    GetSystemInfo(nullptr);
}
