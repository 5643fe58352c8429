#include <gtest/gtest.h>

#include "acquisition/ViewerChannelSettings.h"
#include "acquisition/ViewerSettings.h"
#include "app/ZoltApp.h"
#include "console/GeneralScreenView.h"
#include "console/MainDAFrame.h"
#include "console/ParentChannelsView.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "platform/ui/Menu.h"
#include "resources/Resource.h"
#include "tour/TourTest.h"

namespace
{
// The live window's context menu on the simulated board, as the microscopist right-clicks the
// image being acquired.
class LiveWindowMenuTour : public TourTest
{
protected:
    void TearDown() override
    {
        SetTrackPopupMenuTestHook({});
        TourTest::TearDown();
    }
    CParentChannelsView* GeneralScreen() const
    {
        const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
        return pFrame ? pFrame->GetChannelViewer(0) : nullptr;
    }
    // A right click in the middle of the general screen; the hand picks from the menu that opens.
    ::testing::AssertionResult RightClick(const std::function<UINT(CMenu*)>& choose)
    {
        return RightClickMenu(GeneralScreen(), nullptr, "a right click on the image being acquired", choose);
    }
};

bool HasItem(const CMenu* pMenu, const char* pszText)
{
    for (int i = 0; i < pMenu->GetMenuItemCount(); ++i)
    {
        CString strText;
        pMenu->GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
        if (strText == pszText)
            return true;
    }
    return false;
}
} // namespace

TEST_F(LiveWindowMenuTour, AFilterAndAScanLineAreChosenAndTheAcquiredImagePastedIntoTheAnalysisFace)
{
    ASSERT_TRUE(Start());
    for (const char* pszItem : {"Mode/Acquisition", "Advanced/DSP Selection/Simulation",
                                "Advanced/Control Unit Selection/Simulation"})
        ASSERT_TRUE(Menu(pszItem));
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    ASSERT_NE(GeneralScreen(), nullptr);
    CViewerSettings* pWindow = GeneralScreen()->GetWindowSettings(0);
    ASSERT_NE(pWindow, nullptr);
    ASSERT_TRUE(
        WaitFor("the first image lines", [&] { return pWindow->GetChannelSettings(0)->GetForwardImage(); }));

    // The general screen's menu has no copying from or to a selected channel.
    bool bSelectedItems = true;
    ASSERT_TRUE(RightClick(
        [&](CMenu* pMenu)
        {
            bSelectedItems = HasItem(pMenu, "From Selected Channel") || HasItem(pMenu, "To Selected Channel");
            return ID_CHANNELS_FILTER_PLANE;
        }));
    EXPECT_FALSE(bSelectedItems);
    EXPECT_EQ(pWindow->GetChannelSettings(0)->m_strFilter, "Plane");

    // "Change the scan line", then a click at the image's top edge: the scan goes to line 0.
    UINT nScanLineState = MF_GRAYED;
    ASSERT_TRUE(RightClick(
        [&](CMenu* pMenu)
        {
            nScanLineState = pMenu->GetMenuState(ID_CHANNELS_SCAN_LINE, MF_BYCOMMAND);
            return ID_CHANNELS_SCAN_LINE;
        }));
    EXPECT_FALSE(nScanLineState & MF_GRAYED);
    auto* pScreen = dynamic_cast<CGeneralScreenView*>(GeneralScreen());
    ASSERT_NE(pScreen, nullptr);
    ASSERT_TRUE(WaitFor("the scan-line tool", [pScreen] { return pScreen->IsScanLineToolActive(); }));
    GetDsp()->m_iNumPointScanLine = 50;
    ASSERT_TRUE(Do("a click at the top edge of the image",
                   [pScreen]
                   {
                       const RECT image = pScreen->GetImageRect(0);
                       pScreen->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                                            MAKELPARAM(image.left + 5, image.top));
                       pScreen->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(image.left + 5, image.top));
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_FALSE(pScreen->IsScanLineToolActive());
    EXPECT_EQ(GetDsp()->m_iNumPointScanLine, 0);

    OnBox("The image has been successfully copied to the clipboard.", IDOK);
    ASSERT_TRUE(RightClick([](CMenu*) { return ID_COPY_ACQ_IMAGE_CLIPBOARD; }));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));

    // Pasted in the analysis face, the copy opens as an image of its own.
    ASSERT_TRUE(Menu("Mode/Image Browser"));
    const size_t nBefore = Windows().size();
    ASSERT_TRUE(Menu("Edit/Paste"));
    ASSERT_TRUE(WaitFor("the pasted image", [&] { return Windows().size() > nBefore; }));
    EXPECT_NE(WindowTitled(" - "), nullptr) << WindowTitles();
}
