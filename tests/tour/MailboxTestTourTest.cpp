#include <gtest/gtest.h>

#include "app/ZoltApp.h"
#include "console/MainDAFrame.h"
#include "resources/Resource.h"
#include "tour/TourTest.h"

namespace
{
// The board's mailbox test, which the Advanced menu offers only with an M6701 or M6713 board.
class MailboxTestTour : public TourTest
{
};
} // namespace

TEST_F(MailboxTestTour, ABoardWithoutTheTestAnswersNothingAndTheAcquisitionGoesOn)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    // The simulated board has no M6701 submenu; the command itself still answers.
    EXPECT_FALSE(Menu("Advanced/M6701/Mailbox Test"));
    OnBox("Mailbox test: the board did not answer.", IDOK);
    ASSERT_TRUE(Do("the mailbox test's command",
                   [this]() -> ::testing::AssertionResult
                   {
                       CMainDAFrame* pFrame = App()->GetMainDAFrame();
                       if (!pFrame)
                           return ::testing::AssertionFailure() << "no acquisition frame";
                       pFrame->PostMessage(WM_COMMAND, ID_HARDWARETESTS_MAILBOXTEST, 0);
                       return ::testing::AssertionSuccess();
                   }));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
