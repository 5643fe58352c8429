#include <gtest/gtest.h>

#include "common/OtherThread.h"
#include "common/ProcessLogTest.h"
#include "common/UniqueName.h"
#include "foundation/MutexNamePrefix.h"
#include "foundation/ObjectWithMutex.h"
#include "platform/win/Synchronization.h"

namespace
{
int TryOnOtherThread(CObjectWithMutex& object, int index)
{
    return static_cast<int>(RunOnOtherThread(
        [&]
        {
            const int result = object.WaitMutex(index, 0);
            if (result == 0)
                object.ReleaseMutex(index);
            return static_cast<DWORD>(result);
        }));
}
} // namespace

TEST(ObjectWithMutexTest, CountsBelowOneGiveOneMutexAndIndexesOutOfRangeFail)
{
    const struct
    {
        int count;
        int mutexes;
    } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {3, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        CObjectWithMutex object(UniqueName("count"), c.count);
        for (int index = 0; index < c.mutexes; ++index)
        {
            EXPECT_EQ(object.WaitMutex(index, 0), 0);
            EXPECT_TRUE(object.ReleaseMutex(index));
            EXPECT_NE(object.GetMutexHandle(index), nullptr);
        }
        EXPECT_EQ(object.WaitMutex(c.mutexes, 0), -1);
        EXPECT_EQ(object.WaitMutex(-1, INFINITE), -1);
        EXPECT_FALSE(object.ReleaseMutex(c.mutexes));
        EXPECT_FALSE(object.ReleaseMutex(-1));
        EXPECT_EQ(object.GetMutexHandle(c.mutexes), object.GetMutexHandle(0));
        EXPECT_EQ(object.GetMutexHandle(-1), object.GetMutexHandle(0));
    }
}

TEST(ObjectWithMutexTest, ObjectsOfOneNameShareTheirLocksIndexByIndex)
{
    CObjectWithMutex first(UniqueName("shared"), 2);
    CObjectWithMutex second(UniqueName("shared"), 2);
    CObjectWithMutex other(UniqueName("other"), 2);
    ASSERT_EQ(first.WaitMutex(0, 0), 0);
    EXPECT_EQ(TryOnOtherThread(second, 0), static_cast<int>(WAIT_TIMEOUT));
    EXPECT_EQ(TryOnOtherThread(second, 1), 0);
    EXPECT_EQ(TryOnOtherThread(other, 0), 0);
    EXPECT_TRUE(first.ReleaseMutex(0));
    EXPECT_EQ(TryOnOtherThread(second, 0), 0);
}

TEST(ObjectWithMutexTest, MutexNamesArePrefixNameAndIndex)
{
    const CString name = UniqueName("named");
    CObjectWithMutex object(name, 2);
    CString mutexName;
    mutexName.Format("%s %s (1)", GetMutexNamePrefix().GetString(), name.GetString());
    HANDLE hSame = CreateMutexA(nullptr, FALSE, mutexName);
    ASSERT_EQ(WaitForSingleObject(hSame, 0), WAIT_OBJECT_0);
    EXPECT_EQ(TryOnOtherThread(object, 1), static_cast<int>(WAIT_TIMEOUT));
    EXPECT_EQ(TryOnOtherThread(object, 0), 0);
    ReleaseMutex(hSame);
    CloseHandle(hSame);
}

TEST(ObjectWithMutexTest, OwnerWaitsAgainWithoutBlockingAndReleasesAsOften)
{
    CObjectWithMutex object(UniqueName("recursive"), 1);
    ASSERT_EQ(object.WaitMutex(0, 1000), 0);
    ASSERT_EQ(object.WaitMutex(0, 1000), 0);
    EXPECT_TRUE(object.ReleaseMutex(0));
    EXPECT_EQ(TryOnOtherThread(object, 0), static_cast<int>(WAIT_TIMEOUT));
    EXPECT_TRUE(object.ReleaseMutex(0));
    EXPECT_EQ(TryOnOtherThread(object, 0), 0);
    EXPECT_FALSE(object.ReleaseMutex(0));
}

class ObjectWithMutexLockTest : public ProcessLogTest
{
};

TEST_F(ObjectWithMutexLockTest, AbandonedMutexIsTakenOverAndLogged)
{
    CObjectWithMutex object(UniqueName("abandoned"), 1);
    ASSERT_EQ(RunOnOtherThread([&] { return static_cast<DWORD>(object.WaitMutex(0, 0)); }), 0u);

    EXPECT_TRUE(object.LockMutex(0, "CTest::Work"));
    EXPECT_TRUE(LogContains("[CTest::Work] Mutex 0 of \"abandoned"));
    EXPECT_TRUE(LogContains("was abandoned by its owner and is taken over"));
    EXPECT_EQ(TryOnOtherThread(object, 0), static_cast<int>(WAIT_TIMEOUT));
    EXPECT_TRUE(object.ReleaseMutex(0));
    EXPECT_EQ(TryOnOtherThread(object, 0), 0);
    // Taken normally, the lock says nothing.
    const int lines = LogLines().GetSize();
    EXPECT_TRUE(object.LockMutex(0, "CTest::Work"));
    EXPECT_TRUE(object.ReleaseMutex(0));
    EXPECT_EQ(LogLines().GetSize(), lines);
}

TEST_F(ObjectWithMutexLockTest, UnusableIndexIsRefusedWithALogLine)
{
    CObjectWithMutex object(UniqueName("unusable"), 1);
    EXPECT_FALSE(object.LockMutex(1, "CTest::Work"));
    EXPECT_TRUE(LogContains("[CTest::Work] Mutex 1 of"));
    EXPECT_TRUE(LogContains("cannot be waited on"));
}
