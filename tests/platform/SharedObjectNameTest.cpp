#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/win/SharedObjectName.h"

namespace
{
std::string UserPart()
{
    return std::to_string(geteuid());
}

// The names the program forms outside any scope; the test program's own scope comes back after.
class SharedObjectNameTest : public ::testing::Test
{
protected:
    void SetUp() override { SetSharedObjectScope(""); }
    void TearDown() override { SetSharedObjectScope(std::getenv("ZOLT_TEST_SHARED_SCOPE")); }
};
} // namespace

TEST_F(SharedObjectNameTest, NameIsStableAcrossBuildsOfTheProgram)
{
    // Processes of different builds meet under these names, so the hash never changes.
    EXPECT_EQ(SharedObjectName("shm", "a"), "/zolt-shm-" + UserPart() + "-a-44bd8ad473cd9906");
    EXPECT_EQ(SharedObjectName("mutex", ""), "/zolt-mutex-" + UserPart() + "--14650fb0739d0383");
}

TEST_F(SharedObjectNameTest, NamesThatCleanAlikeStayApartAndNeverLeaveTheFolder)
{
    const std::string longName(80, 'x');
    struct Case_t
    {
        const char* pszFirst;
        const char* pszSecond;
        const char* pszReadable;
    };
    const Case_t cases[] = {
        {"a b", "a_b", "a_b"},
        {"../../etc/x", "__/__/etc/x", "______etc_x"},
        {"Global\\Lock", "Global/Lock", "Global_Lock"},
    };
    for (const Case_t& test : cases)
    {
        const std::string first = SharedObjectName("mutex", test.pszFirst);
        const std::string second = SharedObjectName("mutex", test.pszSecond);
        EXPECT_NE(first, second) << test.pszFirst;
        const std::string prefix = "/zolt-mutex-" + UserPart() + "-" + test.pszReadable + "-";
        for (const std::string& name : {first, second})
        {
            EXPECT_EQ(name.rfind('/'), 0u) << name;
            EXPECT_EQ(name.substr(0, prefix.size()), prefix);
            EXPECT_EQ(name.size(), prefix.size() + 16) << name;
        }
    }
    // Only the first 64 characters are readable; the hash still tells the tails apart.
    const std::string a = SharedObjectName("shm", (longName + "a").c_str());
    const std::string b = SharedObjectName("shm", (longName + "b").c_str());
    EXPECT_NE(a, b);
    EXPECT_EQ(a.size(), b.size());
    EXPECT_EQ(std::count(a.begin(), a.end(), 'x'), 64);
    EXPECT_NE(SharedObjectName("shm", "n"), SharedObjectName("mutex", "n"));
}

TEST_F(SharedObjectNameTest, AScopeKeepsItsProcessesApartFromTheRest)
{
    const std::string outside = SharedObjectName("mutex", "Zolt DSP Mutex");
    SetSharedObjectScope("t1234");
    const std::string first = SharedObjectName("mutex", "Zolt DSP Mutex");
    const std::string prefix = "/zolt-mutex-" + UserPart() + "-t1234-";
    EXPECT_EQ(first.substr(0, prefix.size()), prefix);
    SetSharedObjectScope("t99/../x");
    const std::string second = SharedObjectName("mutex", "Zolt DSP Mutex");
    EXPECT_EQ(second.rfind('/'), 0u) << second;
    EXPECT_NE(first, second);
    EXPECT_NE(first, outside);
    SetSharedObjectScope("");
    EXPECT_EQ(SharedObjectName("mutex", "Zolt DSP Mutex"), outside);
}
