#include <gtest/gtest.h>

#include "common/OtherThread.h"
#include "common/ProcessLogTest.h"
#include "foundation/ThreadSafeQueue.h"
#include "platform/win/Synchronization.h"

namespace
{
CArray<CString> Items(CThreadSafeQueue<CString>& queue)
{
    CArray<CString> items;
    queue.CopyTo(&items);
    return items;
}

CString Joined(CThreadSafeQueue<CString>& queue)
{
    CString joined;
    for (const CString& item : Items(queue))
        joined += item;
    return joined;
}
} // namespace

TEST(ThreadSafeQueueTest, StartsUnlimitedAndEmpty)
{
    CThreadSafeQueue<CString> queue;
    EXPECT_EQ(queue.GetMaxSize(), -1);
    EXPECT_FALSE(queue.HasMaxSize());
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.GetCount(), 0);
    for (const char* item : {"a", "b", "c"})
        EXPECT_TRUE(queue.Push(item));
    EXPECT_EQ(queue.GetCount(), 3);
    EXPECT_EQ(queue.Pop(), "a");
    EXPECT_EQ(queue.GetCount(), 2);
}

TEST(ThreadSafeQueueTest, FullQueueDropsTheOldestOrRefuses)
{
    const struct
    {
        bool bDropOldest;
        const char* expected;
        bool bThirdPushed;
    } cases[] = {{true, "bc", true}, {false, "ab", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bDropOldest);
        CThreadSafeQueue<CString> queue;
        queue.SetMaxSize(2);
        queue.SetDropOldest(c.bDropOldest);
        EXPECT_TRUE(queue.HasMaxSize());
        EXPECT_TRUE(queue.Push("a"));
        EXPECT_TRUE(queue.Push("b"));
        EXPECT_EQ(queue.Push("c"), c.bThirdPushed);
        EXPECT_EQ(Joined(queue), c.expected);
        EXPECT_EQ(queue.GetCount(), 2);
        // PushFront never drops.
        EXPECT_FALSE(queue.PushFront("z"));
        EXPECT_EQ(Joined(queue), c.expected);
    }
}

TEST(ThreadSafeQueueTest, PushFrontGoesFirstWhileThereIsRoom)
{
    CThreadSafeQueue<CString> unlimited;
    unlimited.Push("b");
    EXPECT_TRUE(unlimited.PushFront("a"));
    EXPECT_EQ(Joined(unlimited), "ab");

    CThreadSafeQueue<CString> bounded;
    bounded.SetMaxSize(2);
    EXPECT_TRUE(bounded.PushFront("b"));
    EXPECT_TRUE(bounded.PushFront("a"));
    EXPECT_FALSE(bounded.PushFront("0"));
    EXPECT_EQ(Joined(bounded), "ab");
}

TEST(ThreadSafeQueueTest, PopOfAnEmptyQueueGivesAnEmptyText)
{
    CThreadSafeQueue<CString> queue;
    EXPECT_EQ(queue.Pop(), "");
    EXPECT_TRUE(queue.IsEmpty());
    queue.Push("x");
    EXPECT_EQ(queue.Pop(), "x");
    EXPECT_EQ(queue.Pop(), "");
    EXPECT_EQ(queue.GetCount(), 0);
}

TEST(ThreadSafeQueueTest, CopyAppendsAndLeavesTheQueueAsItWas)
{
    CThreadSafeQueue<CString> queue;
    queue.Push("a");
    queue.Push("b");
    CArray<CString> items;
    items.Add("before");
    queue.CopyTo(&items);
    queue.CopyTo(nullptr);
    ASSERT_EQ(items.GetSize(), 3);
    EXPECT_EQ(items[0], "before");
    EXPECT_EQ(items[2], "b");
    EXPECT_EQ(queue.GetCount(), 2);
    queue.RemoveAll();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.GetCount(), 0);
}

class ThreadSafeQueueLogTest : public ProcessLogTest
{
};

TEST_F(ThreadSafeQueueLogTest, AbandonedMutexIsTakenOverAndReportedOutsideTheLog)
{
    CThreadSafeQueue<CString> queue;
    // The queue's mutex is shared with every process of the user, and a waiter in another process
    // may be the one to find it abandoned: try a few times.
    std::string output;
    for (int attempt = 0; attempt < 5 && output.empty(); ++attempt)
    {
        ASSERT_EQ(RunOnOtherThread([&] { return WaitForSingleObject(queue.GetMutexHandle(0), 10000); }),
                  WAIT_OBJECT_0);
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(queue.Push("kept"));
        output = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(queue.Pop(), "kept");
    }
    EXPECT_NE(output.find("[CThreadSafeQueue::Push] Mutex 0 of \"Thread Safe Queue\" was abandoned"),
              std::string::npos);
    EXPECT_FALSE(LogContains("Thread Safe Queue"));
    // The queue released it: another thread gets it.
    EXPECT_EQ(RunOnOtherThread(
                  [&]
                  {
                      const DWORD result = WaitForSingleObject(queue.GetMutexHandle(0), 10000);
                      ReleaseMutex(queue.GetMutexHandle(0));
                      return result;
                  }),
              WAIT_OBJECT_0);
}
