#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/CompanionPeer.h"
#include "common/ProcessLogTest.h"
#include "devices/SlotsManager.h"

namespace
{
class SlotsManagerTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        m_pSlots = std::make_unique<CSlotsManager>(SLOT_ZOLT);
        ASSERT_TRUE(m_pSlots->CreateServerSlot(SLOT_ZOLT));
    }

    std::unique_ptr<CSlotsManager> m_pSlots;
};

std::string Text(const char* pszText)
{
    return std::string(pszText, std::char_traits<char>::length(pszText) + 1);
}
} // namespace

TEST_F(SlotsManagerTest, ControlMessagesOpenAndCloseTheWriteHandlesOfSlotsZeroToTwoOnly)
{
    CCompanionPeer peer;
    struct
    {
        const char* pszText;
        bool bControl;
        int iSlot;
        bool bOpenAfter;
    } const arrCases[] = {
        {"Open\r2", true, 2, true},
        {"Close\r2", true, 2, false},
        {"Open\r1", true, 1, true},
        {"Close\r7", true, 1, true},
        {"Open\r-1", true, 1, true},
        {"Open\r99999999999999999999", true, 1, true},
        {"Close\r1", true, 1, false},
        // Nothing after the word: slot 0, the program's own.
        {"Open", true, 0, true},
        {"Close", true, 0, false},
        {"Opened\r1", false, 1, false},
        {"TM\r 0:1K", false, 1, false},
    };
    for (const auto& test : arrCases)
    {
        EXPECT_EQ(m_pSlots->HandleControlMessage(test.pszText), test.bControl) << test.pszText;
        EXPECT_EQ(m_pSlots->IsClientSlotOpen(test.iSlot), test.bOpenAfter) << test.pszText;
    }
    // The power source's slot, opened by a message, carries the next text there.
    ASSERT_TRUE(m_pSlots->HandleControlMessage("Open\r2"));
    EXPECT_TRUE(m_pSlots->SendText(2, "hello"));
    EXPECT_EQ(peer.Received(1), std::vector<std::string>{Text("hello")});
}

TEST_F(SlotsManagerTest, ADataMessageComesAfterTheControlMessagesBeforeItAreApplied)
{
    CCompanionPeer peer;
    EXPECT_EQ(m_pSlots->ReadMessage(), "");
    EXPECT_EQ(m_pSlots->GetWaitingMessageCount(), 0);
    ASSERT_TRUE(CCompanionPeer::Post("Open\r1"));
    ASSERT_TRUE(CCompanionPeer::Post(""));
    ASSERT_TRUE(CCompanionPeer::Post("Open\r2"));
    ASSERT_TRUE(CCompanionPeer::Post("TM\r 0:4.2K"));
    ASSERT_TRUE(CCompanionPeer::Post("PSC\rV:3.3V"));
    EXPECT_EQ(m_pSlots->GetWaitingMessageCount(), 5);
    EXPECT_EQ(m_pSlots->ReadMessage(), "TM\r 0:4.2K");
    EXPECT_TRUE(m_pSlots->IsClientSlotOpen(1));
    EXPECT_TRUE(m_pSlots->IsClientSlotOpen(2));
    EXPECT_EQ(m_pSlots->ReadMessage(), "PSC\rV:3.3V");
    EXPECT_EQ(m_pSlots->ReadMessage(), "");
    EXPECT_EQ(m_pSlots->GetWaitingMessageCount(), 0);
}

TEST_F(SlotsManagerTest, TextsGoOnlyThroughOpenHandlesAndTheEndTellsEveryCompanionToClose)
{
    // A companion that does not run cannot be opened.
    EXPECT_FALSE(m_pSlots->OpenClientSlot(1));
    CCompanionPeer peer;
    EXPECT_FALSE(m_pSlots->SendText(1, "x"));
    EXPECT_FALSE(m_pSlots->SendControl(1, 3, 0));
    ASSERT_TRUE(m_pSlots->OpenClientSlot(1));
    ASSERT_TRUE(m_pSlots->OpenClientSlot(2));
    EXPECT_TRUE(m_pSlots->SendControl(1, SLOT_CONTROL_OPEN, 0));
    m_pSlots.reset();
    EXPECT_EQ(peer.Received(0), (std::vector<std::string>{Text("Open\r0"), Text("Close\r0")}));
    EXPECT_EQ(peer.Received(1), std::vector<std::string>{Text("Close\r0")});
    // The slot is free again for the next document of the run.
    CSlotsManager next(SLOT_ZOLT);
    EXPECT_TRUE(next.CreateServerSlot(SLOT_ZOLT));
}

TEST_F(SlotsManagerTest, ASecondInstanceGetsNoSlotAndReadsNothing)
{
    CSlotsManager second(SLOT_ZOLT);
    EXPECT_FALSE(second.CreateServerSlot(SLOT_ZOLT));
    ASSERT_TRUE(CCompanionPeer::Post("TM\r 0:4.2K"));
    EXPECT_EQ(second.GetWaitingMessageCount(), -1);
    EXPECT_EQ(second.ReadMessage(), "");
    EXPECT_EQ(m_pSlots->ReadMessage(), "TM\r 0:4.2K");
}

TEST_F(SlotsManagerTest, AMessageAboveSixtyFourKibibytesIsDroppedWithoutItsAllocation)
{
    const std::string strHuge(1024 * 1024, 'x');
    ASSERT_TRUE(CCompanionPeer::Post(strHuge));
    ASSERT_TRUE(CCompanionPeer::Post("TM\r 0:4.2K"));
    CAllocationWatch watch;
    const CString strText = m_pSlots->ReadMessage();
    watch.Stop();
    EXPECT_EQ(strText, "TM\r 0:4.2K");
    EXPECT_LT(watch.GetLargest(), 64u * 1024u + 1024u);
    EXPECT_TRUE(LogContains("A message of 1048577 bytes is dropped"));
}
