#include <gtest/gtest.h>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/SavingOptions.h"
#include "app/ZoltApp.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The scan control bar on the simulated board and unit, as the microscopist reads its state.
class ScanBarTour : public TourTest
{
};
} // namespace

TEST_F(ScanBarTour, TheSaveButtonShowsWhetherTheImagesGoToDisk)
{
    ASSERT_TRUE(Start());
    for (const char* pszItem : {"Mode/Acquisition", "Advanced/DSP Selection/Simulation",
                                "Advanced/Control Unit Selection/Simulation"})
        ASSERT_TRUE(Menu(pszItem));
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    CTopoDlgBar* pBar = GetTopoDlgBar();
    ASSERT_NE(pBar, nullptr);
    const CMicro* pMicro = GetMicro();
    ASSERT_NE(pMicro, nullptr);
    const bool bSaving = pMicro->m_bSaveImageToDisk;
    const UINT nBefore = pBar->GetSaveIcon();

    CTourControls bar(pBar, CTopoDlgBar::CAPTION);
    ASSERT_TRUE(bar.Press(IDSAVE));
    EXPECT_TRUE(PumpMessagesUntil([&] { return pMicro->m_bSaveImageToDisk != bSaving; }, 10000));
    EXPECT_TRUE(PumpMessagesUntil([&] { return pBar->GetSaveIcon() != nBefore; }, 10000));
    EXPECT_EQ(pBar->GetSaveIcon(), CTopoDlgBar::GetSaveIconId(false, GetSavingOptions()->m_iSavingType,
                                                              pMicro->m_bSaveImageToDisk));

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
