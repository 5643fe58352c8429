#include <gtest/gtest.h>

#include <memory>

#include "acquisition/ApproachDialogInterface.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "common/ZoltAppTest.h"
#include "modes/DialogApproach.h"

namespace
{
// The base panel alone, without a window: what the DSP thread reads of it needs none.
class CPlainApproachPanel : public CDialogApproach
{
public:
    CPlainApproachPanel() : CDialogApproach(1) {}
};

class DialogApproachTest : public ZoltAppTest
{
protected:
    void TearDown() override
    {
        SetHeadSettings(nullptr);
        ZoltAppTest::TearDown();
    }
};

TEST_F(DialogApproachTest, ThePanelIsTheThreadsApproachInterfaceWhileItLivesAndRefusesPositionerCommands)
{
    CHeadSettings head;
    head.m_strApproach = "Mirror motion";
    SetHeadSettings(&head);
    auto pFirst = std::make_unique<CPlainApproachPanel>();
    EXPECT_EQ(GetApproachDialogInterface(), pFirst.get());
    EXPECT_EQ(pFirst->GetApproachTypeCode(), 16);
    EXPECT_TRUE(pFirst->GetPositioner().IsEmpty()) << "the board-driven approach by default";
    // No positioner link: a refused command is no step made.
    EXPECT_FALSE(pFirst->SendAxisCommand("setm", "stp"));
    EXPECT_FALSE(pFirst->MakeSteps());
    EXPECT_TRUE(LogContains("No positioner takes \"setm stp\""));

    // A panel made later holds the registration, which the earlier one's end leaves alone.
    auto pSecond = std::make_unique<CPlainApproachPanel>();
    pFirst.reset();
    EXPECT_EQ(GetApproachDialogInterface(), pSecond.get());
    pSecond.reset();
    EXPECT_EQ(GetApproachDialogInterface(), nullptr);
}
} // namespace
