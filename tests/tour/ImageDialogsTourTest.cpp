#include <gtest/gtest.h>

#include <filesystem>

#include "data/GraphicLayerProfiles.h"
#include "data/GraphicLayerScalebar.h"
#include "data/ImageSTM.h"
#include "foundation/IniFile.h"
#include "foundation/Measure.h"
#include "platform/ui/MDIChildWnd.h"
#include "process/DialogSpotCleaner.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/STMPreviewDialog.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
bool ShowsSomething(const TourPicture_t& picture)
{
    return picture.CountColours() >= 8;
}

// A lock-in channel of 32 x 32 points over 100 nm: a ramp along the columns plus the offset.
bool WriteLockInImage(const fs::path& path, const char* pszChannel, double lfOffset)
{
    CImageSTM image;
    image.SetSize(32, 32);
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
            image.m_mxData[r][c] = lfOffset + c / 31.0;
    image.UpdateLimits();
    image.SetXAmplitude(CMeasure(100.0, "nm"));
    image.SetYAmplitude(CMeasure(100.0, "nm"));
    image.SetZAmplitude(CMeasure(1.0, "V"));
    image.SetAcquisitionChannel(pszChannel);
    return image.SaveToFile(path.string().c_str()) != FALSE;
}

// The image window's dialogs of layers and process settings, reached from its menus.
class ImageDialogsTour : public TourTest
{
protected:
    ::testing::AssertionResult OpenRamp()
    {
        if (!tour_files::WriteRampImage(DataFolder() / "ramp.stp"))
            return ::testing::AssertionFailure() << "the ramp could not be written";
        return Start({(DataFolder() / "ramp.stp").string()});
    }
};
} // namespace

TEST_F(ImageDialogsTour, TheLayersDialogHidesTheImageAndRefusesToDeleteIt)
{
    ASSERT_TRUE(OpenRamp());
    CWnd* pView = ActiveView();
    TourPicture_t shown;
    ASSERT_TRUE(WaitForPicture(pView, "the image", ShowsSomething, &shown));

    std::vector<CString> entries;
    OnDialog("Layers",
             [&](CTourControls& dialog)
             {
                 entries = dialog.GetItems(IDC_COMBO_LAYER_ACTIVE);
                 EXPECT_TRUE(dialog.Check(IDC_LAYER_VISIBLE, false));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_DELETE_LAYER));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnBox("Can not delete Image layer.", IDOK);
    ASSERT_TRUE(Menu("Display/Graphic Layers Settings..."));
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries[0], "0: Base Image");
    EXPECT_EQ(entries[1], "1: Scalebar");
    EXPECT_TRUE(WaitForPicture(pView, "the window without its image",
                               [](const TourPicture_t& now) { return now.CountColours() < 8; }));

    // Cancel after showing it again leaves it hidden.
    OnDialog("Layers",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Check(IDC_LAYER_VISIBLE, true));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Display/Graphic Layers Settings..."));
    EXPECT_TRUE(WaitForPicture(pView, "the window still without its image",
                               [](const TourPicture_t& now) { return now.CountColours() < 8; }));
}

TEST_F(ImageDialogsTour, CorrelationSettingsAreKeptAndTheCrossCorrelationOpensAsAnImage)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "other.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string(), (DataFolder() / "other.stp").string()}));
    ASSERT_TRUE(Activate("ramp"));

    OnDialog("Correlation settings",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_CORR_SETTINGS_DUPLICATE_NO));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_CORR_SETTINGS_PAD_IMG));
                 EXPECT_FALSE(dialog.IsEnabled(IDC_CHECK_CORR_SETTINGS_NORMALIZE));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_CORR_SETTINGS_DUPLICATE_YES));
                 EXPECT_TRUE(dialog.IsEnabled(IDC_CHECK_CORR_SETTINGS_NORMALIZE));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Filter/2D-Correlation/Correlation settings"));
    bool bYesKept = false;
    OnDialog("Correlation settings",
             [&](CTourControls& dialog)
             {
                 bYesKept = dialog.IsChecked(IDC_RADIO_CORR_SETTINGS_DUPLICATE_YES) &&
                            dialog.IsChecked(IDC_RADIO_CORR_SETTINGS_PAD_IMG);
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Filter/2D-Correlation/Correlation settings"));
    EXPECT_TRUE(bYesKept);

    const size_t windows = Windows().size();
    OnDialog("SPM IMAGE Selection", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDC_T2)); });
    ASSERT_TRUE(Menu("Process/Filter/2D-Correlation/Cross-correlation"));
    ASSERT_EQ(Windows().size(), windows + 1) << WindowTitles();
    CMDIChildWnd* pResult = WindowTitled("Cross correlation");
    ASSERT_NE(pResult, nullptr) << WindowTitles();
    EXPECT_TRUE(WaitForPicture(ViewOf(pResult), "the correlation image", ShowsSomething));
}

TEST_F(ImageDialogsTour, TheTipDilationAsksForANonTopographyImageAndOKOpensTheResult)
{
    ASSERT_TRUE(OpenRamp());
    const size_t windows = Windows().size();
    CString strX;
    CString strY;
    OnBox("This filter should be only applied to Topography images", IDYES);
    OnDialog("Dilation",
             [&](CTourControls& dialog)
             {
                 // No minus sign goes in: radii are never negative.
                 // The typing shows "3", not what was typed.
                 EXPECT_FALSE(dialog.Type(IDC_EDIT_DILATION_RADIUS_X, "-3"));
                 strX = dialog.GetText(IDC_EDIT_DILATION_RADIUS_X);
                 strY = dialog.GetText(IDC_EDIT_DILATION_RADIUS_Y);
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Filter/Tip-surface  dilation"));
    EXPECT_EQ(strX, "3");
    EXPECT_EQ(strX, strY);
    ASSERT_EQ(Windows().size(), windows + 1) << WindowTitles();
    CMDIChildWnd* pResult = WindowTitled("Dilation");
    ASSERT_NE(pResult, nullptr) << WindowTitles();
    EXPECT_TRUE(WaitForPicture(ViewOf(pResult), "the dilated image", ShowsSomething));

    // No leaves everything as it was.
    ASSERT_TRUE(Activate("ramp"));
    OnBox("This filter should be only applied to Topography images", IDNO);
    ASSERT_TRUE(Menu("Process/Filter/Tip-surface  dilation"));
    EXPECT_EQ(Windows().size(), windows + 1) << WindowTitles();
}

TEST_F(ImageDialogsTour, TheGaussianSmoothOpensItsResultAndTheXDistanceSetsY)
{
    ASSERT_TRUE(OpenRamp());
    const size_t windows = Windows().size();
    CString strY;
    OnDialog("Gaussian Smooth",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_GS_X_DECAY_DISTANCE, "3"));
                 strY = dialog.GetText(IDC_EDIT_GS_Y_DECAY_DISTANCE);
                 EXPECT_TRUE(dialog.Press(ID_BUTTON_GS_CREATE_WND));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Filter/Gaussian smooth..."));
    EXPECT_EQ(strY, "3");
    ASSERT_EQ(Windows().size(), windows + 1) << WindowTitles();
    CMDIChildWnd* pResult = WindowTitled("Gaussian Smooth");
    ASSERT_NE(pResult, nullptr) << WindowTitles();
    EXPECT_TRUE(WaitForPicture(ViewOf(pResult), "the smoothed image", ShowsSomething));
}

TEST_F(ImageDialogsTour, TheDerivativeIntervalFollowsThePercentageAndOKOpensTheDerivative)
{
    ASSERT_TRUE(OpenRamp());
    const size_t windows = Windows().size();
    CString strPoints;
    OnDialog("Derivative Advanced",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_DERIVATE_SETTINGS_PERCENTAGE));
                 EXPECT_FALSE(dialog.IsEnabled(IDC_EDIT_DERIVATESETTINGS_POINTS));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_DERIVATESETTINGS_PERCENTAGE, "10"));
                 strPoints = dialog.GetText(IDC_EDIT_DERIVATESETTINGS_POINTS);
                 EXPECT_TRUE(dialog.Press(ID_DERIVATE_SETTINGS_OK));
             });
    ASSERT_TRUE(Menu("Process/Filter/Derivative Advanced..."));
    // 10 % of the 128 columns.
    EXPECT_EQ(strPoints, "12");
    ASSERT_EQ(Windows().size(), windows + 1) << WindowTitles();
    CMDIChildWnd* pResult = WindowTitled("derivate");
    ASSERT_NE(pResult, nullptr) << WindowTitles();
    EXPECT_TRUE(WaitForPicture(ViewOf(pResult), "the derivative", ShowsSomething));
}

TEST_F(ImageDialogsTour, TheContourSettingsHoldTheMinimumBelowTheMaximum)
{
    ASSERT_TRUE(OpenRamp());
    CWnd* pView = ActiveView();
    ASSERT_TRUE(Menu("Display/Contour Plot"));
    CString strMaximum;
    CString strMinimum;
    CString strStep;
    OnDialog("Contour Plot Settings",
             [&](CTourControls& dialog)
             {
                 strMaximum = dialog.GetText(IDC_EDIT_CONTOUR_MAX_HEIGHT);
                 // Above the maximum: the field says so and holds it at the maximum when left.
                 dialog.Type(IDC_EDIT_CONTOUR_MIN_HEIGHT, "1000");
                 strMinimum = dialog.GetText(IDC_EDIT_CONTOUR_MIN_HEIGHT);
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_NUMBER_OF_CONTOURS, "0"));
                 strStep = dialog.GetText(IDC_STATIC_HEIGHT_PER_CONTOUR);
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnBox("Minimum Height too big", IDOK);
    ASSERT_TRUE(Menu("Display/Contour Plot Settings..."));
    EXPECT_EQ(strMinimum, strMaximum);
    EXPECT_EQ(strStep.Left(2), "0 ") << strStep.GetString();
    EXPECT_TRUE(WaitForPicture(pView, "the image with its contours", ShowsSomething));
}

TEST_F(ImageDialogsTour, TheScaleBarGoesIntoACornerWithItsNewLengthOnOKAndStaysOnCancel)
{
    ASSERT_TRUE(OpenRamp());
    auto* pView = dynamic_cast<CSTMView*>(ActiveView());
    ASSERT_NE(pView, nullptr);
    OnDialog("Edit Scale Bar",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_SHOW_SCALE_BAR, true));
                 EXPECT_TRUE(dialog.Type(IDC_X_AXIS_MEASURE, "30"));
                 // Leaving the length's field for the corner button takes the length.
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_EDIT_SCALE_BAR_TOP_UP_RIGHT));
                 EXPECT_TRUE(dialog.Press(ID_SCALE_OK));
             });
    ASSERT_TRUE(Menu("Display/Edit Scale Bar..."));
    const CGraphicLayerScalebar* pLayer = pView->GetScaleBarLayer();
    ASSERT_NE(pLayer, nullptr);
    EXPECT_TRUE(pLayer->IsActive());
    EXPECT_DOUBLE_EQ(pLayer->GetSizeX(), 0.3);
    const CRealPoint corner = pView->GetScaleBarPosition();
    EXPECT_GT(corner.x, 0.5);
    EXPECT_LT(corner.y, 0.5);

    OnDialog("Edit Scale Bar",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_EDIT_SCALE_BAR_TOP_DOWN_LEFT));
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_SHOW_SCALE_BAR, false));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Display/Edit Scale Bar..."));
    ASSERT_NE(pView->GetScaleBarLayer(), nullptr);
    EXPECT_TRUE(pView->GetScaleBarLayer()->IsActive());
    EXPECT_EQ(pView->GetScaleBarPosition(), corner);
}

TEST_F(ImageDialogsTour, InfoShowsTheImageAndItsCommentsAndOpensTheFullHeader)
{
    ASSERT_TRUE(OpenRamp());
    auto* pView = dynamic_cast<CSTMView*>(ActiveView());
    ASSERT_NE(pView, nullptr);
    CString strColumns;
    CString strComments;
    bool bSheetCame = false;
    OnDialog(CSTMPreviewDialog::TITLE_PREFIX + pView->GetImage()->GetTitle(),
             [&](CTourControls& dialog)
             {
                 strColumns = dialog.GetText(IDC_STM_PREVIEW_DIALOG_COLS);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_STM_PREVIEW_COMMENTS));
                 strComments = dialog.GetText(IDC_STATIC_COMMENTS);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_FULL_INFO));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnDialog("Comments",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_RICHEDIT_COMMENTS, "Tip changed before this frame"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    CString strFirstRow;
    OnDialog("Full Info",
             [&](CTourControls& dialog)
             {
                 bSheetCame = true;
                 strFirstRow =
                     dialog.GetText(IDC_STATIC_LABEL0) + "=" + dialog.GetText(IDC_EDIT_FIELD_VALUE0);
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Display/Info..."));
    EXPECT_FALSE(strColumns.IsEmpty());
    EXPECT_EQ(strComments, "Tip changed befor...");
    EXPECT_TRUE(bSheetCame);
    // The first key of the header's first section, its length in the unit that fits it.
    EXPECT_EQ(strFirstRow, "X Amplitude (nm):=100");
    // The Tab that leaves a field is typed into a text of several lines: the comments start with
    // what was typed.
    EXPECT_EQ(pView->GetImage()->GetComments().Find("Tip changed before this frame"), 0);
}

TEST_F(ImageDialogsTour, RecalibrateMultipleOpensARecalibratedCopyOfEachChosenImage)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "other.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string(), (DataFolder() / "other.stp").string()}));
    ASSERT_TRUE(Activate("ramp"));
    const size_t windows = Windows().size();
    OnDialog("SPM IMAGE Selection",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_T2));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnDialog("Recalibrate", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDOK)); });
    ASSERT_TRUE(Menu("Process/Filter/Recalibrate Multiple ..."));
    ASSERT_EQ(Windows().size(), windows + 2) << WindowTitles();
    for (CMDIChildWnd* pWindow : {Windows()[windows], Windows()[windows + 1]})
        EXPECT_NE(Title(pWindow).Find("Recalibrate"), -1) << Title(pWindow).GetString();
}

TEST_F(ImageDialogsTour, TheMultipleDynamicZoomOpensAZoomOfEachChosenImage)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "other.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string(), (DataFolder() / "other.stp").string()}));
    ASSERT_TRUE(Activate("ramp"));
    const size_t windows = Windows().size();
    CString strSecondName;
    OnDialog("Multiple dynamic zoom...",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_SELECT_ALL));
                 strSecondName = dialog.GetText(IDC_EDIT_MDZ_NAME1);
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnDialog("SPM IMAGE Selection",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_T2));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Multiple dynamic zoom..."));
    EXPECT_NE(strSecondName.Find("other"), -1) << strSecondName.GetString();
    ASSERT_EQ(Windows().size(), windows + 2) << WindowTitles();
    for (CMDIChildWnd* pWindow : {Windows()[windows], Windows()[windows + 1]})
        EXPECT_NE(Title(pWindow).Find(":zoom"), -1) << Title(pWindow).GetString();
}

TEST_F(ImageDialogsTour, TheDynamicXYMergeFindsTheYPartnerAndOpensAmplitudeAndPhase)
{
    ASSERT_TRUE(WriteLockInImage(DataFolder() / "x.stp", "CH13", 0.5));
    ASSERT_TRUE(WriteLockInImage(DataFolder() / "y.stp", "CH14", -0.5));
    ASSERT_TRUE(Start({(DataFolder() / "x.stp").string(), (DataFolder() / "y.stp").string()}));
    ASSERT_TRUE(Activate("x"));
    const size_t windows = Windows().size();
    CString strY;
    OnDialog("Dynamic XY Merge",
             [&](CTourControls& dialog)
             {
                 strY = dialog.GetText(IDC_MP_ED2);
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_RANGE2));
                 EXPECT_TRUE(dialog.Press(IDC_MP_BUTTON_OK));
             });
    ASSERT_TRUE(Menu("Process/Dynamic XY Merge..."));
    EXPECT_NE(strY.Find("y"), -1) << strY.GetString();
    ASSERT_EQ(Windows().size(), windows + 2) << WindowTitles();
    for (const char* pszResult : {"amplitude", "phase"})
    {
        CMDIChildWnd* pResult = WindowTitled(pszResult);
        ASSERT_NE(pResult, nullptr) << WindowTitles();
        // Each shows when brought to the front.
        ASSERT_TRUE(Activate(pszResult));
        EXPECT_TRUE(WaitForPicture(ActiveView(), pszResult, ShowsSomething));
    }
}

TEST_F(ImageDialogsTour, TheWaveletAnalysisAsksForA2nImage)
{
    CImageSTM image;
    image.SetSize(100, 100);
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 100; ++c)
            image.m_mxData[r][c] = r + c;
    image.UpdateLimits();
    image.SetXAmplitude(CMeasure(100.0, "nm"));
    image.SetYAmplitude(CMeasure(100.0, "nm"));
    image.SetZAmplitude(CMeasure(1.0, "nm"));
    ASSERT_TRUE(image.SaveToFile((DataFolder() / "hundred.stp").string().c_str()));
    ASSERT_TRUE(Start({(DataFolder() / "hundred.stp").string()}));
    OnBox("2^n dimensioned", IDOK);
    EXPECT_TRUE(Menu("Process/Filter/Wavelet analysis"));
}

TEST_F(ImageDialogsTour, TheYAverageOpensTheAverageProfileInACurveWindow)
{
    ASSERT_TRUE(OpenRamp());
    CWnd* pImageView = ActiveView();
    const size_t windows = Windows().size();
    ASSERT_TRUE(Menu("Process/Filter/Y Average"));
    ASSERT_EQ(Windows().size(), windows + 1) << WindowTitles();
    auto* pView = dynamic_cast<CSTMView*>(pImageView);
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(pView->GetCurrentProfile(), nullptr);
    CWnd* pCurveWindow = pView->GetCurrentProfile()->GetProfileWindow();
    ASSERT_NE(pCurveWindow, nullptr);
    // Named after its image, so that its window and the question when it closes say what it is.
    EXPECT_EQ(Title(pCurveWindow->GetParent()), "Y Average from " + Title(pImageView->GetParent()));
    EXPECT_TRUE(WaitForPicture(pCurveWindow, "the average profile", ShowsSomething));
}

// The spot cleaner's patch follows the mouse over the image until it is pasted: the patch copied
// at one end of the ramp shows at the other under the mouse, the image comes back there when the
// mouse leaves the view for the dialog, and a click pastes the patch where it was shown.
TEST_F(ImageDialogsTour, TheSpotCleanersPatchShowsUnderTheMouseAndGoesWhenTheMouseLeavesTheImage)
{
    ASSERT_TRUE(OpenRamp());
    COLORREF before = 0;
    COLORREF under = 0;
    COLORREF after = 0;
    COLORREF pasted = 0;
    CString option;
    OnDialog("Spot Cleaner",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_SELECT_IN_ZOOM, false));
                 CWnd* pSource = dialog.GetControl(IDC_BUTTON_IMG_SOURCE);
                 CWnd* pUndo = dialog.GetControl(IDC_BUTTON_UNDO_LAST);
                 ASSERT_TRUE(pSource && pUndo);
                 // A bare spot of the dialog, below "Undo last".
                 CRect rectUndo;
                 pUndo->GetWindowRect(&rectUndo);
                 dialog.GetWindow()->ScreenToClient(&rectUndo);
                 const POINT bare{rectUndo.left, rectUndo.bottom + 6};
                 const POINT one{30, 40};
                 const POINT other{190, 40};
                 // Read beside the mouse, off the crosshair's lines and well inside the box.
                 const POINT read{other.x + 2, other.y + 1};
                 auto readShown = [&]
                 {
                     TourPicture_t picture;
                     EXPECT_TRUE(WaitForSteadyPicture(pSource, "the image of the spot cleaner", &picture));
                     return picture.IsEmpty() ? CLR_INVALID : picture.At(read.x, read.y);
                 };
                 // The picture laid out and drawn at its size before the mouse comes.
                 readShown();
                 tour_input::MoveMouse(pSource, &one);
                 tour_input::Click(pSource, &one);
                 tour_input::PressKey(pSource, 'V', true);
                 option = dialog.GetText(IDC_COMBO_OPTIONS);
                 tour_input::MoveMouse(dialog.GetWindow(), &bare);
                 before = readShown();
                 tour_input::MoveMouse(pSource, &other);
                 under = readShown();
                 tour_input::MoveMouse(dialog.GetWindow(), &bare);
                 after = readShown();
                 // A click pastes the patch where it was shown.
                 tour_input::MoveMouse(pSource, &other);
                 tour_input::Click(pSource, &other);
                 tour_input::MoveMouse(dialog.GetWindow(), &bare);
                 pasted = readShown();
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Filter/Spot Cleaner"));
    EXPECT_EQ(option, CDialogSpotCleaner::OPTION_PASTE);
    EXPECT_NE(under, before) << "the patch under the mouse";
    EXPECT_EQ(after, before) << "the image back once the mouse left";
    EXPECT_EQ(pasted, under) << "pasted where it was shown";
}
