#include <gtest/gtest.h>

#include "tour/TourTest.h"

namespace
{
// The board's mailbox test from the acquisition face's Advanced menu.
class MailboxTestTour : public TourTest
{
};
} // namespace

TEST_F(MailboxTestTour, ABoardWithoutTheTestAnswersNothingAndTheAcquisitionGoesOn)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    OnBox("Mailbox test: the board did not answer.", IDOK);
    ASSERT_TRUE(Menu("Advanced/M6701/Mailbox Test"));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
