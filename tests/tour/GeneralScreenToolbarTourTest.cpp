#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ViewerChannelSettings.h"
#include "acquisition/ViewerSettings.h"
#include "console/GeneralScreenView.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "data/ImageSTMAcquired.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/ToolBarTypes.h"
#include "resources/Resource.h"
#include "shell/ZoltToolBar.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The toolbar of the general screen, the main live window of a simulated acquisition.
class GeneralScreenToolbarTour : public TourTest
{
protected:
    CGeneralScreenView* Screen() const
    {
        CMainDAFrame* pFrame = App()->GetMainDAFrame();
        return pFrame ? dynamic_cast<CGeneralScreenView*>(pFrame->GetChannelViewer(0)) : nullptr;
    }
    CViewerSettings* Window0() const { return Screen() ? Screen()->GetWindowSettings(0) : nullptr; }
    bool IsChecked(UINT nID) const
    {
        CZoltToolBar* pBar = Screen() ? Screen()->GetToolBar() : nullptr;
        return pBar && pBar->SendMessage(TB_ISBUTTONCHECKED, nID, 0) != 0;
    }
    // The largest magnitude of window 0's first forward image; -1 without one.
    int LargestValue() const
    {
        const CViewerChannelSettings* pSlot = Window0() ? Window0()->GetChannelSettings(0) : nullptr;
        const CImageSTMAcquired* pImage = pSlot ? pSlot->GetForwardImage() : nullptr;
        if (!pImage || pImage->GetRows() < 1)
            return -1;
        int iLargest = 0;
        for (int r = 0; r < pImage->GetRows(); ++r)
            for (int c = 0; c < pImage->GetColumns(); ++c)
                iLargest = std::max(iLargest, std::abs(static_cast<int>(pImage->m_mxData[r][c])));
        return iLargest;
    }
};
} // namespace

TEST_F(GeneralScreenToolbarTour, ItsButtonsSwitchThe3DPictureSetItsLookShowAViewerPauseAndClearTheImages)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_NE(Screen(), nullptr);
    // Wide enough for the whole bar, as a user drags the window's edge.
    ASSERT_TRUE(Do("the general screen made wide",
                   [this]
                   {
                       tour_input::Resize(Screen()->GetParentFrame(), 760, 760);
                       return ::testing::AssertionSuccess();
                   }));
    CZoltToolBar* pBar = Screen()->GetToolBar();
    ASSERT_NE(pBar, nullptr) << "the general screen has no toolbar";
    EXPECT_EQ(pBar->GetParent(), Screen()->GetParentFrame());
    for (const UINT nID :
         {ID_CHANNELS_SCAN_LINE, ID_CHANNELS_SCAN_LINE_DIRECTION, ID_CHANNELS_SHOW_CHN_VIEWER1,
          ID_CHANNEL_STOP_GO, ID_BUTTON_GSV_3D, ID_BUTTON_GSV_3D_SETTINGS, ID_CHANNELS_RESET_IMAGES})
        EXPECT_GE(pBar->CommandToIndex(nID), 0) << nID;

    // The 3D button shows the picture in 3D, pressed, and flat again.
    ASSERT_NE(Window0(), nullptr);
    ASSERT_FALSE(Window0()->Is3DRepresentation());
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_GSV_3D));
    EXPECT_TRUE(Window0()->Is3DRepresentation());
    EXPECT_TRUE(WaitFor("the 3D button pressed", [this] { return IsChecked(ID_BUTTON_GSV_3D); }));

    // The settings dialog's rotation becomes the window's.
    OnDialog("3D Settings and Preview",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_ROTATION, "45\n"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_3DSETTINGS_OK));
             });
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_GSV_3D_SETTINGS));
    EXPECT_FLOAT_EQ(Window0()->Get3DParam().m_fRotationAngle, 45.0F);
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_GSV_3D));
    EXPECT_FALSE(Window0()->Is3DRepresentation());

    // The first viewer shows from the bar.
    CMainDAFrame* pFrame = App()->GetMainDAFrame();
    const auto viewerShown = [pFrame]
    {
        CView* pViewer = pFrame->GetChannelViewer(1);
        return pViewer && pViewer->GetParentFrame() && pViewer->GetParentFrame()->IsWindowVisible();
    };
    const bool bShown = viewerShown();
    ASSERT_TRUE(ToolBarButton(ID_CHANNELS_SHOW_CHN_VIEWER1));
    EXPECT_NE(viewerShown(), bShown);

    // Stop pauses the scan; with lines of a 500 nm scan taken, Reset clears them after its question.
    const CTourControls control(pFrame->m_pTopoDlgBar, "the Control bar");
    ASSERT_TRUE(control.Type(IDC_EDIT_TOPO_SIZE, "500"));
    ASSERT_TRUE(control.Press(IDSEND));
    ASSERT_TRUE(WaitFor("lines of the simulated board", [this] { return LargestValue() > 0; }));
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_STOP_GO));
    const CMicro* pMicro = GetMicro();
    ASSERT_NE(pMicro, nullptr);
    EXPECT_TRUE(pMicro->IsPaused());
    EXPECT_FALSE(pBar->SendMessage(TB_ISBUTTONENABLED, ID_CHANNELS_SCAN_LINE_DIRECTION, 0))
        << "the slow direction turns only while the scan runs";
    OnBox("This will delete current images. Do you want to continue?", IDNO);
    ASSERT_TRUE(ToolBarButton(ID_CHANNELS_RESET_IMAGES));
    EXPECT_GT(LargestValue(), 0) << "No cleared the images";
    OnBox("This will delete current images. Do you want to continue?", IDYES);
    ASSERT_TRUE(ToolBarButton(ID_CHANNELS_RESET_IMAGES));
    EXPECT_EQ(LargestValue(), 0);
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_STOP_GO));
    EXPECT_FALSE(pMicro->IsPaused());
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
