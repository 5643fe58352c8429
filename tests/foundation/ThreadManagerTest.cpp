#include <gtest/gtest.h>

#include "common/ZoltAppTest.h"
#include "foundation/CommonThread.h"
#include "foundation/ThreadManager.h"

TEST(ThreadManagerTest, AddsOnceAndRemovesOnlyWhatIsListed)
{
    // Made without an application object, these threads list themselves nowhere.
    ASSERT_EQ(GetThreadManager(), nullptr);
    CCommonThread first(UniqueName("first"));
    CCommonThread second(UniqueName("second"));
    CThreadManager manager;
    EXPECT_FALSE(manager.Find(&first, nullptr));
    EXPECT_TRUE(manager.Add(&first));
    EXPECT_FALSE(manager.Add(&first));
    EXPECT_FALSE(manager.Add(nullptr));
    EXPECT_FALSE(manager.Remove(&second));
    EXPECT_TRUE(manager.Add(&second));

    int index = -1;
    EXPECT_TRUE(manager.Find(&second, &index));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(manager.Remove(&first));
    EXPECT_FALSE(manager.Remove(&first));
    EXPECT_TRUE(manager.Find(&second, &index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(manager.Find(&second, nullptr));
}

class ThreadRegistryTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        // The registry is left to the test's own threads.
        m_pApp->StopTFTPThread();
    }
};

TEST_F(ThreadRegistryTest, ThreadsListThemselvesAndLaterOnesMoveUpWhenOneGoes)
{
    CThreadManager* pManager = GetThreadManager();
    ASSERT_NE(pManager, nullptr);
    CCommonThread a(UniqueName("A"));
    auto pB = std::make_unique<CCommonThread>(UniqueName("B"));
    CCommonThread c(UniqueName("C"));
    int index = -1;
    EXPECT_TRUE(pManager->Find(pB.get(), &index));
    EXPECT_EQ(index, 1);
    pB.reset();
    EXPECT_TRUE(pManager->Find(&a, &index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(pManager->Find(&c, &index));
    EXPECT_EQ(index, 1);
    // Listed once only: the constructor's own Add already ran.
    EXPECT_FALSE(pManager->Add(&c));
}
