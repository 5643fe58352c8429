#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/ViewerChannelSettings.h"
#include "acquisition/ViewerSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogViewerSettings.h"
#include "console/GeneralScreenView.h"
#include "console/LayerChannelImage3D.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/NumericColorEdit.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/PropertySheet.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The general screen's live views while the simulated board scans.
class LiveViewsThreeTour : public TourTest
{
protected:
    CGeneralScreenView* Screen() const
    {
        CMainDAFrame* pFrame = App()->GetMainDAFrame();
        return pFrame ? dynamic_cast<CGeneralScreenView*>(pFrame->GetChannelViewer(0)) : nullptr;
    }
    // A scan of 500 nm running, the general screen wide enough for its whole bar.
    ::testing::AssertionResult StartScanning()
    {
        if (auto started = Start(); !started)
            return started;
        if (auto started = StartSimulatedAcquisition(); !started)
            return started;
        if (!Screen() || !GetThreadDSP())
            return ::testing::AssertionFailure() << "the acquisition shows no general screen";
        if (auto wide = Do("the general screen made wide",
                           [this]
                           {
                               tour_input::Resize(Screen()->GetParentFrame(), 760, 760);
                               return ::testing::AssertionSuccess();
                           });
            !wide)
            return wide;
        const CTourControls control(App()->GetMainDAFrame()->m_pTopoDlgBar, "the Control bar");
        if (auto typed = control.Type(IDC_EDIT_TOPO_SIZE, "500"); !typed)
            return typed;
        return control.Press(IDSEND);
    }
    static int Line() { return GetThreadDSP()->GetCurrentLine(); }
    static bool Contains(const TourPicture_t& picture, COLORREF color)
    {
        return std::find(picture.arrPixels.begin(), picture.arrPixels.end(), color) !=
               picture.arrPixels.end();
    }
};
} // namespace

TEST_F(LiveViewsThreeTour, TheSlowDirectionButtonSendsTheNextLinesBackTheWayTheyCameAndTurnsTheArrow)
{
    ASSERT_TRUE(StartScanning());
    const int n = CParentChannelsView::GetPointCount();
    ASSERT_GT(n, 40);
    // Well inside the image, the arrow following the scan's way (the view's sign is the opposite
    // of the line step): the scan would go on that way for a dozen lines at least.
    int iWay = 0;
    ASSERT_TRUE(WaitFor("the scan and its arrow some way inside the image",
                        [this, n, &iWay]
                        {
                            const int iLine = Line();
                            iWay = GetThreadDSP()->GetUpdateLineSentido();
                            return iWay != 0 && iLine >= 12 && iLine < n - 12 &&
                                   Screen()->GetDirectionSign() == -iWay;
                        }))
        << "line " << Line() << " of " << n << ", going " << GetThreadDSP()->GetUpdateLineSentido()
        << ", the arrow " << Screen()->GetDirectionSign();
    const COLORREF before = Screen()->GetCurrentArrowColor();
    ASSERT_TRUE(ToolBarButton(ID_CHANNELS_SCAN_LINE_DIRECTION));
    EXPECT_EQ(GetThreadDSP()->GetUpdateLineSentido(), -iWay);
    const int iTurned = Line();

    // The next lines go back from where the scan turned, none further the old way but one in flight.
    int iFurthest = iTurned;
    EXPECT_TRUE(WaitFor("ten lines back from the one the scan turned on",
                        [&]
                        {
                            const int iLine = Line();
                            iFurthest = iWay == 1 ? std::max(iFurthest, iLine) : std::min(iFurthest, iLine);
                            return (iTurned - iLine) * iWay >= 10;
                        }));
    EXPECT_LE((iFurthest - iTurned) * iWay, 1) << "the scan went on its old way after the button";

    // The live view's arrow turns, in the colour of the new way.
    EXPECT_TRUE(WaitFor("the arrow following the scan back",
                        [this, iWay] { return Screen()->GetDirectionSign() == iWay; }));
    const COLORREF after = Screen()->GetCurrentArrowColor();
    EXPECT_NE(after, before);
    EXPECT_TRUE(WaitForPicture(Screen(), "the arrow drawn in the colour of the new way",
                               [after](const TourPicture_t& picture) { return Contains(picture, after); }));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(LiveViewsThreeTour, TheRepaintButtonRedrawsThe3DPictureWholeAsItsLinesDrewIt)
{
    ASSERT_TRUE(StartScanning());
    const int n = CParentChannelsView::GetPointCount();
    ASSERT_GT(n, 40);
    const int iStart = Line();
    ASSERT_TRUE(WaitFor("ten lines scanned", [iStart] { return std::abs(Line() - iStart) >= 10; }))
        << "from line " << iStart << " to " << Line() << " of " << n;
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_GSV_3D));
    CViewerSettings* pWindow = Screen()->GetWindowSettings(0);
    ASSERT_TRUE(pWindow->Is3DRepresentation());
    auto* pLayer = dynamic_cast<CLayerChannelImage3D*>(Screen()->FindLayer(LAYER_KIND_IMAGE_3D, 0));
    ASSERT_NE(pLayer, nullptr);
    ASSERT_TRUE(WaitForPicture(Screen(), "the picture in 3D",
                               [](const TourPicture_t& p) { return p.ShowsSomething(); }));
    // Lines drawn into the 3D picture one by one since it was switched on.
    const int iSwitched = Line();
    ASSERT_TRUE(
        WaitFor("twelve more lines in 3D", [iSwitched] { return std::abs(Line() - iSwitched) >= 12; }));
    ASSERT_NE(pLayer->GetDisplayImage(), nullptr);
    const CImageSTM drawn(*pLayer->GetDisplayImage());
    const int iBefore = Line();

    ASSERT_TRUE(ToolBarButton(ID_CHANNELS_REPAINT_VIEW));
    TourPicture_t repainted;
    EXPECT_TRUE(WaitForPicture(
        Screen(), "the 3D picture redrawn", [](const TourPicture_t& p) { return p.ShowsSomething(); },
        &repainted));
    const int iAfter = Line();
    const CImageSTM* pRebuilt = pLayer->GetDisplayImage();
    ASSERT_NE(pRebuilt, nullptr);
    ASSERT_EQ(pRebuilt->GetRows(), drawn.GetRows());
    // Away from the lines the scan took meanwhile, the picture made anew is the one the lines drew:
    // the same rows the same way up, levelled alike.
    const int iLow = std::min(iBefore, iAfter) - 8;
    const int iHigh = std::max(iBefore, iAfter) + 8;
    int iCompared = 0;
    int iDiffering = 0;
    for (int r = 0; r < drawn.GetRows(); ++r)
    {
        const int iLine = drawn.GetRows() - 1 - r;
        if (iLine >= iLow && iLine <= iHigh)
            continue;
        ++iCompared;
        for (int c = 0; c < drawn.GetColumns(); ++c)
            if (std::abs(pRebuilt->m_mxData[r][c] - drawn.m_mxData[r][c]) > 1e-9)
            {
                ++iDiffering;
                break;
            }
    }
    EXPECT_GT(iCompared, n / 2);
    EXPECT_EQ(iDiffering, 0) << "rows of the rebuilt 3D picture differ from those the lines drew";
    // The picture is not the same upside down, so an upside-down rebuild would show.
    int iAsymmetric = 0;
    for (int r = 0; r < drawn.GetRows(); ++r)
        for (int c = 0; c < drawn.GetColumns(); ++c)
            iAsymmetric += drawn.m_mxData[r][c] != drawn.m_mxData[drawn.GetRows() - 1 - r][c] ? 1 : 0;
    EXPECT_GT(iAsymmetric, 0);

    ASSERT_TRUE(ToolBarButton(ID_BUTTON_GSV_3D));
    EXPECT_FALSE(pWindow->Is3DRepresentation());
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(LiveViewsThreeTour, ThePausedScansReliefIn3DStandsAsHighAsTheRangeTypedInTheWindow)
{
    ASSERT_TRUE(StartScanning());
    const int iStart = Line();
    ASSERT_TRUE(WaitFor("ten lines scanned", [iStart] { return std::abs(Line() - iStart) >= 10; }));
    // Paused, the picture stands still between two looks.
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_STOP_GO));
    ASSERT_TRUE(GetMicro()->m_bAcquisitionStopped);
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_GSV_3D));
    ASSERT_TRUE(Screen()->GetWindowSettings(0)->Is3DRepresentation());
    auto* pLayer = dynamic_cast<CLayerChannelImage3D*>(Screen()->FindLayer(LAYER_KIND_IMAGE_3D, 0));
    ASSERT_NE(pLayer, nullptr);
    const CViewerChannelSettings* pSlot = Screen()->GetWindowSettings(0)->GetChannelSettings(0);
    const double lfRange = pSlot->m_lfRange;
    ASSERT_GT(lfRange, 0.0);

    const CTourControls window(Screen(), "the general screen");
    const UINT nRangeEdit = static_cast<UINT>(Screen()->GetRangeEdit(0)->GetDlgCtrlID());
    const auto reliefWithRange = [&](double lfTyped, TourPicture_t* pPicture)
    {
        CString strRange;
        strRange.Format("%g\n", lfTyped);
        if (auto typed = window.Type(nRangeEdit, strRange); !typed)
            return typed;
        if (auto pressed = ToolBarButton(ID_CHANNELS_REPAINT_VIEW); !pressed)
            return pressed;
        if (auto steady = WaitForSteadyPicture(Screen(), "the relief in 3D", pPicture); !steady)
            return steady;
        const CImageSTM* pImage = pLayer->GetDisplayImage();
        if (!pImage || std::abs(pImage->m_fColourScale - 128.0 / lfTyped) > 1e-3 * 128.0 / lfTyped)
            return ::testing::AssertionFailure() << "the relief is not scaled by 128 / " << lfTyped;
        return ::testing::AssertionSuccess();
    };
    TourPicture_t flat;
    ASSERT_TRUE(reliefWithRange(lfRange * 100.0, &flat));
    TourPicture_t high;
    ASSERT_TRUE(reliefWithRange(lfRange, &high));
    EXPECT_DOUBLE_EQ(pSlot->m_lfRange, lfRange);
    EXPECT_FALSE(high == flat) << "a range a hundred times smaller leaves the relief as it was";
    TourPicture_t again;
    ASSERT_TRUE(reliefWithRange(lfRange * 100.0, &again));
    EXPECT_TRUE(again == flat) << "the same range gives another picture";

    ASSERT_TRUE(ToolBarButton(ID_BUTTON_GSV_3D));
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_STOP_GO));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(LiveViewsThreeTour, TheAutoScaleButtonsOfTheGeneralScreenAndOfAChannelsViewerFitTheRangeToTheScan)
{
    ASSERT_TRUE(StartScanning());
    const auto viewer = []
    { return dynamic_cast<CParentChannelsView*>(GetMainDAFrame()->GetChannelViewer(1)); };
    if (!viewer() || !viewer()->GetParentFrame()->IsWindowVisible())
    {
        ASSERT_TRUE(ToolBarButton(ID_CHANNELS_SHOW_CHN_VIEWER1));
    }
    ASSERT_TRUE(WaitFor("the first channels viewer shown",
                        [&] { return viewer() && viewer()->GetParentFrame()->IsWindowVisible(); }));
    CParentChannelsView* pViewer = viewer();
    // The viewer's first view shows the first channel acquired.
    ASSERT_TRUE(Menu("View/Viewer Settings"));
    CDialogViewerSettings* pSettingsBar = GetDialogViewerSettings();
    ASSERT_NE(pSettingsBar, nullptr);
    if (!pSettingsBar->IsWindowVisible())
    {
        ASSERT_TRUE(Menu("View/Viewer Settings"));
    }
    const CTourControls settings(pSettingsBar, CDialogViewerSettings::CAPTION);
    ASSERT_TRUE(settings.Choose(IDC_COMBO_VS_GENERAL_WINDOW, "1st"));
    ASSERT_TRUE(settings.Choose(IDC_COMBO_VS_VIEW_INDEX, "1"));
    const std::vector<CString> arrChannels = settings.GetItems(IDC_COMBO_VS_CHANNEL_1);
    ASSERT_FALSE(arrChannels.empty());
    ASSERT_TRUE(settings.Choose(IDC_COMBO_VS_CHANNEL_1, arrChannels[0]));
    // Lines scanned since: the viewer has drawn them, and the paused scan's line has its values.
    const int iStart = Line();
    ASSERT_TRUE(WaitFor("ten lines scanned", [iStart] { return std::abs(Line() - iStart) >= 10; }));
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_STOP_GO));
    const struct
    {
        CParentChannelsView* pView;
        UINT nEdit;
        UINT nButton;
        const char* pName;
        const char* pBarWindow;
    } windows[] = {
        {Screen(), IDC_EDIT_CHANNELS_VIEWER_MAIN, IDC_BUTTON_AUTO_SCALE_MAIN, "the general screen", "Main"},
        {pViewer, IDC_EDIT_CHANNELS_VIEWER_00, IDC_BUTTON_AUTO_SCALE_00, "the first channels viewer", "1st"},
    };
    for (const auto& window : windows)
    {
        SCOPED_TRACE(window.pName);
        ASSERT_TRUE(Activate(dynamic_cast<CMDIChildWnd*>(window.pView->GetParentFrame())));
        const CTourControls controls(window.pView, window.pName);
        const CViewerChannelSettings* pSlot = window.pView->GetWindowSettings(0)->GetChannelSettings(0);
        // The Viewer Settings bar, showing the window's first view, follows its range.
        ASSERT_TRUE(settings.Choose(IDC_COMBO_VS_GENERAL_WINDOW, window.pBarWindow));
        if (settings.IsEnabled(IDC_COMBO_VS_VIEW_INDEX))
        {
            ASSERT_TRUE(settings.Choose(IDC_COMBO_VS_VIEW_INDEX, "1"));
        }
        ASSERT_TRUE(controls.Type(window.nEdit, "1000\n"));
        EXPECT_DOUBLE_EQ(pSlot->m_lfRange, 1000.0);
        EXPECT_DOUBLE_EQ(pSettingsBar->GetRangeEdit(0)->GetValue(), 1000.0);
        // The range fitted to the paused scan's line, shown in the window's own edit and the bar's.
        ASSERT_TRUE(controls.Press(window.nButton));
        EXPECT_GT(pSlot->m_lfRange, 0.0);
        EXPECT_LT(pSlot->m_lfRange, 1000.0);
        EXPECT_DOUBLE_EQ(window.pView->GetRangeEdit(0)->GetValue(), pSlot->m_lfRange);
        EXPECT_DOUBLE_EQ(pSettingsBar->GetRangeEdit(0)->GetValue(), pSlot->m_lfRange);
    }
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_STOP_GO));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(LiveViewsThreeTour, TheVisualizationSettingsEnlargeTheTextsOfTheGeneralScreenAndOfTheChannelsViewer)
{
    ASSERT_TRUE(StartScanning());
    CMainDAFrame* pFrame = App()->GetMainDAFrame();
    ASSERT_TRUE(ToolBarButton(ID_CHANNELS_SHOW_CHN_VIEWER1));
    CParentChannelsView* pViewer = pFrame->GetChannelViewer(1);
    ASSERT_NE(pViewer, nullptr);
    const int iScreenMargin = Screen()->GetMargin();
    const int iViewerMargin = pViewer->GetMargin();
    const RECT before = Screen()->GetImageRect(0);
    OnDialog("Settings",
             [](CTourControls& sheet)
             {
                 auto* pSheet = dynamic_cast<CPropertySheet*>(sheet.GetWindow());
                 ASSERT_NE(pSheet, nullptr);
                 ASSERT_TRUE(ClickTab(pSheet, "Visualization Settings"));
                 ASSERT_TRUE(sheet.Type(IDC_EDIT_ACQUISITION_SETTINGS_SELECTED_FONT_SIZE, "30"));
                 ASSERT_TRUE(sheet.Type(IDC_EDIT_ACQUISITION_SETTINGS_CHANNELS_FONT_SIZE, "30"));
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Acquisition/Settings..."));
    // Larger titles take wider margins, and the picture of the scan gives them room.
    EXPECT_GT(Screen()->GetMargin(), iScreenMargin);
    EXPECT_GT(pViewer->GetMargin(), iViewerMargin);
    const RECT after = Screen()->GetImageRect(0);
    EXPECT_LT(after.right - after.left, before.right - before.left);
    EXPECT_TRUE(WaitForPicture(Screen(), "the general screen with its larger texts",
                               [](const TourPicture_t& picture) { return picture.ShowsSomething(); }));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
