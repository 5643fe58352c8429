#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "acquisition/ViewerSettings.h"
#include "common/MovieFiles.h"
#include "console/GeneralScreenView.h"
#include "console/MainDAFrame.h"
#include "data/3DParam.h"
#include "data/GraphicLayer.h"
#include "data/GraphicLayerParam.h"
#include "data/GraphicLayerScalebar.h"
#include "data/ImageIsoSurface.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "movies/MovView.h"
#include "platform/kits/xImage.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/PropertySheet.h"
#include "platform/win/GlobalMemory.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/STMView.h"
#include "view3d/Dialog3dSettingsWizard.h"
#include "view3d/IsoSurfaceView.h"

namespace fs = std::filesystem;

namespace
{
// A 24-bit picture file of 6 x 4 pixels, rows from the bottom padded to four bytes, in blue, green
// and red, as a paint program saves it.
std::string BitmapBytes()
{
    const int width = 6;
    const int height = 4;
    const int stride = (3 * width + 3) / 4 * 4;
    const int image = stride * height;
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    bytes += "BM";
    put(54 + image, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(width, 4);
    put(height, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(image, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            put(200, 1);
            put(20 * y, 1);
            put(10 * x, 1);
        }
        put(0, stride - 3 * width);
    }
    return bytes;
}

// The overlays of image windows switched and added from their menus and buttons, the movie window's
// 3D look and the iso-surface window's copy, as a user reaches them.
class OverlaysIsoSurfaceTour : public TourTest
{
protected:
    static CGraphicLayerParam* ParameterLayer(const CSTMView* pView)
    {
        for (int i = 0; pView && i < pView->GetLayerCount(); ++i)
            if (auto* pLayer = dynamic_cast<CGraphicLayerParam*>(pView->GetLayer(i)))
                return pLayer;
        return nullptr;
    }
    static bool ScaleBarShown(const CSTMView* pView)
    {
        const CGraphicLayerScalebar* pLayer = pView ? pView->GetScaleBarLayer() : nullptr;
        return pLayer && pLayer->IsActive();
    }
};
} // namespace

TEST_F(OverlaysIsoSurfaceTour,
       AScaleBarHiddenFromTheDisplayMenuStaysHiddenWhenTheImageOpensAgainAndItsButtonShowsIt)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "first.stp"));
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "first.stp").string()}));
    EXPECT_FALSE(ScaleBarShown(dynamic_cast<CSTMView*>(ActiveView())));
    // Image windows opened from now on show their scale bar.
    OnDialog("Settings",
             [](CTourControls& sheet)
             {
                 auto* pSheet = dynamic_cast<CPropertySheet*>(sheet.GetWindow());
                 ASSERT_NE(pSheet, nullptr);
                 ASSERT_TRUE(ClickTab(pSheet, "Image && Movie Settings"));
                 EXPECT_TRUE(sheet.Check(IDC_CHECK_SHOW_SCALEBAR_BY_DEFAULT, true));
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("File/Representation Settings..."));
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(OpenListedFile("ramp.stp"));
    ASSERT_TRUE(WaitFor("the image window", [] { return WindowTitled("ramp.stp") != nullptr; }))
        << WindowTitles();
    auto* pView = dynamic_cast<CSTMView*>(ViewOf(WindowTitled("ramp.stp")));
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Activate("ramp.stp"));
    EXPECT_TRUE(ScaleBarShown(pView));
    TourPicture_t withBar;
    ASSERT_TRUE(WaitForPicture(
        pView, "the image with its scale bar",
        [](const TourPicture_t& shown) { return shown.ShowsSomething(); }, &withBar));

    ASSERT_TRUE(Menu("Display/Show Scale Bar"));
    EXPECT_FALSE(ScaleBarShown(pView));
    TourPicture_t withoutBar;
    ASSERT_TRUE(WaitForPicture(
        pView, "the image without its scale bar",
        [&withBar](const TourPicture_t& shown) { return !(shown == withBar); }, &withoutBar));

    // Saved hidden, the bar stays hidden although new windows show theirs.
    OnFileDialog(PathText(DataFolder() / "nobar.stp"));
    ASSERT_TRUE(Menu("File/Save As..."));
    ASSERT_TRUE(fs::exists(DataFolder() / "nobar.stp"));
    ASSERT_TRUE(CloseWindow(WindowTitled("nobar.stp")));
    ASSERT_TRUE(Menu(std::vector<std::string>{"File", "1 " + (DataFolder() / "nobar.stp").string()}));
    CMDIChildWnd* pReopened = WindowTitled("nobar.stp");
    ASSERT_NE(pReopened, nullptr) << WindowTitles();
    auto* pReopenedView = dynamic_cast<CSTMView*>(ViewOf(pReopened));
    ASSERT_NE(pReopenedView, nullptr);
    ASSERT_TRUE(Activate("nobar.stp"));
    EXPECT_FALSE(ScaleBarShown(pReopenedView));
    TourPicture_t reopened;
    ASSERT_TRUE(WaitForPicture(
        pReopenedView, "the image read again",
        [](const TourPicture_t& shown) { return shown.ShowsSomething(); }, &reopened));

    ASSERT_TRUE(ToolBarButton(ID_DISPLAY_SCALEBAR));
    EXPECT_TRUE(ScaleBarShown(pReopenedView));
    EXPECT_TRUE(WaitForPicture(pReopenedView, "the scale bar shown again",
                               [&reopened](const TourPicture_t& shown) { return !(shown == reopened); }));
}

TEST_F(OverlaysIsoSurfaceTour, MultipleAddParameterLayerPutsOneTextOverEachChosenImageAndEachKeepsItsOwn)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "first.stp"));
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "second.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "first.stp").string(), (DataFolder() / "second.stp").string()}));
    auto* pFirst = dynamic_cast<CSTMView*>(ViewOf(WindowTitled("first.stp")));
    auto* pSecond = dynamic_cast<CSTMView*>(ViewOf(WindowTitled("second.stp")));
    ASSERT_NE(pFirst, nullptr) << WindowTitles();
    ASSERT_NE(pSecond, nullptr) << WindowTitles();
    ASSERT_TRUE(Activate("first.stp"));
    TourPicture_t before;
    ASSERT_TRUE(WaitForPicture(
        pFirst, "the first image", [](const TourPicture_t& shown) { return shown.ShowsSomething(); },
        &before));

    OnDialog("SPM IMAGE Selection",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_STM_SELECT_ALL));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnDialog("New Parameter Layer",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_PARAM_FIXED));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_PARAM_FIXED_TEXT, "Cu(111) at 4 K"));
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_PARAM_BG_TRANS, false));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Display/Multiple Add Parameter Layer..."));

    CGraphicLayerParam* pFirstText = ParameterLayer(pFirst);
    CGraphicLayerParam* pSecondText = ParameterLayer(pSecond);
    ASSERT_NE(pFirstText, nullptr);
    ASSERT_NE(pSecondText, nullptr) << "the other chosen image got no text";
    EXPECT_NE(pFirstText, pSecondText);
    EXPECT_EQ(pFirstText->BuildText(), "Cu(111) at 4 K");
    EXPECT_EQ(pSecondText->BuildText(), "Cu(111) at 4 K");
    EXPECT_EQ(pSecondText->GetImage(), pSecond->GetImage());
    EXPECT_TRUE(WaitForPicture(pFirst, "the text over the first image",
                               [&before](const TourPicture_t& shown) { return !(shown == before); }));
    ASSERT_TRUE(Activate("second.stp"));
    EXPECT_TRUE(WaitForPicture(pSecond, "the text over the second image",
                               [&before](const TourPicture_t& shown) { return !(shown == before); }));

    // The second image saved and read again keeps its text.
    OnFileDialog(PathText(DataFolder() / "labelled.stp"));
    ASSERT_TRUE(Menu("File/Save As..."));
    ASSERT_TRUE(CloseWindow(WindowTitled("labelled.stp")));
    ASSERT_TRUE(Menu(std::vector<std::string>{"File", "1 " + (DataFolder() / "labelled.stp").string()}));
    auto* pReopened = dynamic_cast<CSTMView*>(ViewOf(WindowTitled("labelled.stp")));
    ASSERT_NE(pReopened, nullptr) << WindowTitles();
    ASSERT_NE(ParameterLayer(pReopened), nullptr) << "the saved image lost its text";
    EXPECT_EQ(ParameterLayer(pReopened)->BuildText(), "Cu(111) at 4 K");
}

TEST_F(OverlaysIsoSurfaceTour, TheMovieWindowsThreeDSettingsTurnItsFramesAndCancelLeavesThem)
{
    ASSERT_TRUE(tour_files::WriteMovie(DataFolder() / "frames.mpp"));
    ASSERT_TRUE(Start({(DataFolder() / "frames.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [] { return FrontMovie() != nullptr; }));
    ASSERT_TRUE(Activate("frames"));
    // A small window: the 3D picture is drawn in software.
    ActiveWindow()->MoveWindow(0, 0, 240, 240);
    auto* pView = dynamic_cast<CMovView*>(ViewOf(ActiveWindow()));
    ASSERT_NE(pView, nullptr);
    CImageMovie* pMovie = FrontMovie();
    ASSERT_NE(pMovie, nullptr);
    // Held on its first frame, so that each picture stays as it is.
    ASSERT_TRUE(Menu("Display/Frame by Frame"));
    ASSERT_TRUE(Menu("Display/First Frame"));
    ASSERT_TRUE(Menu("Display/3D"));
    TourPicture_t first;
    ASSERT_TRUE(WaitForPicture(
        pView, "the movie in 3D", [](const TourPicture_t& shown) { return shown.ShowsSomething(); }, &first));
    const float lfTilt = pMovie->Get3DParam().m_fTiltAngle;

    OnDialog("3D Settings and Preview",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_TILT, "75"));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Display/3D Settings and Preview..."));
    EXPECT_FLOAT_EQ(pMovie->Get3DParam().m_fTiltAngle, lfTilt);

    OnDialog("3D Settings and Preview",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_TILT, "75"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_3DSETTINGS_OK));
             });
    ASSERT_TRUE(Menu("Display/3D Settings and Preview..."));
    EXPECT_FLOAT_EQ(pMovie->Get3DParam().m_fTiltAngle, 75.0f);
    EXPECT_TRUE(WaitForPicture(pView, "the movie under the new tilt",
                               [&first](const TourPicture_t& shown) { return !(shown == first); }));
}

TEST_F(OverlaysIsoSurfaceTour, TheSurfaceCopiedToTheClipboardIsTheRenderingTheWindowShows)
{
    ASSERT_TRUE(tour_files::WriteBallVolume(DataFolder() / "ball.ldos"));
    ASSERT_TRUE(Start({(DataFolder() / "ball.ldos").string()}));
    auto* pView = dynamic_cast<CIsoSurfaceView*>(ActiveView());
    ASSERT_NE(pView, nullptr) << WindowTitles();
    ASSERT_TRUE(WaitForPicture(pView, "the surface",
                               [](const TourPicture_t& shown) { return shown.ShowsSomething(); }));
    ASSERT_TRUE(Menu("Edit/Copy to clipboard"));

    const CImageIsoSurface* pSurface = pView->GetSurface();
    ASSERT_NE(pSurface, nullptr);
    const BITMAPINFOHEADER* pInfo = pSurface->GetBitmapInfo();
    ASSERT_NE(pInfo, nullptr);
    CRect client;
    pView->GetClientRect(&client);
    EXPECT_EQ(pInfo->biBitCount, 24);
    EXPECT_GT(pInfo->biWidth, 0);
    EXPECT_LE(pInfo->biWidth, client.Width());
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE hDib = GetClipboardData(CF_DIB);
    ASSERT_NE(hDib, nullptr) << "no picture on the clipboard";
    const auto* pBytes = static_cast<const BYTE*>(GlobalLock(hDib));
    ASSERT_NE(pBytes, nullptr);
    EXPECT_EQ(std::memcmp(pBytes, pInfo, sizeof(BITMAPINFOHEADER)), 0);
    EXPECT_EQ(std::memcmp(pBytes + sizeof(BITMAPINFOHEADER), pSurface->GetBitmapBits(), pInfo->biSizeImage),
              0);
    GlobalUnlock(hDib);
    CloseClipboard();
}

TEST_F(OverlaysIsoSurfaceTour, InTheWizardTheLiveScreensThreeDSettingsAreTheReducedDialogAndItsOkSetsTheLook)
{
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Acquisition Settings]\n\n    Advanced acquisition as default: No\n"
                "    Ask for the default acquisition every time?: No\n";
    }
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CMainDAFrame* pFrame = App()->GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_TRUE(pFrame->m_bIsWizardDAFrame);
    auto* pScreen = dynamic_cast<CGeneralScreenView*>(pFrame->GetChannelViewer(0));
    ASSERT_NE(pScreen, nullptr);
    CViewerSettings* pWindow = pScreen->GetWindowSettings(0);
    ASSERT_NE(pWindow, nullptr);
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_GSV_3D));
    const C3DParam before = pWindow->Get3DParam();

    // Cancel leaves the look; the reduced dialog has no light sphere.
    OnDialog(CDialog3dSettingsWizard::CAPTION,
             [](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetControl(IDC_BUTTON_SPHERE), nullptr);
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_TILT, "20"));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_GSV_3D_SETTINGS));
    EXPECT_FLOAT_EQ(pWindow->Get3DParam().m_fTiltAngle, before.m_fTiltAngle);

    // A rotation beyond the edit's range is held at 360, and Enter accepts, as in any dialog.
    OnBox("Rotation too big", IDOK);
    OnDialog(CDialog3dSettingsWizard::CAPTION,
             [](CTourControls& dialog)
             {
                 dialog.Type(IDC_EDIT_ROTATION, "400");
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_ROTATION), "360");
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_TILT, "20\n"));
             });
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_GSV_3D_SETTINGS));
    EXPECT_FLOAT_EQ(pWindow->Get3DParam().m_fRotationAngle, 360.0F);
    EXPECT_FLOAT_EQ(pWindow->Get3DParam().m_fTiltAngle, 20.0F);
    EXPECT_EQ(pWindow->Get3DParam().m_iInterlineSpacing, 1);
}

TEST_F(OverlaysIsoSurfaceTour, APictureFileBecomesTheImagesThreeDTextureAndADamagedOneLeavesIt)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    const std::string picture = BitmapBytes();
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "texture.bmp", picture));
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "cut.bmp", picture.substr(0, 40)));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    auto* pView = dynamic_cast<CSTMView*>(ActiveView());
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    ASSERT_NE(pImage, nullptr);

    OnFileDialog(PathText(DataFolder() / "texture.bmp"));
    OnFileDialog(PathText(DataFolder() / "cut.bmp"));
    OnBox("The file cut.bmp could not be loaded", IDOK);
    OnDialog("3D Settings and Preview",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_TEXTURE_BITMAP));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_TEXTURE_BITMAP));
                 // A new display type gives the surface its texture again.
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_DISPLAYTYPE, "Textured non shaded solid"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_3DSETTINGS_OK));
             });
    ASSERT_TRUE(Menu("Display/3D Settings and Preview..."));
    const C3DParam& look = pImage->Get3DParam();
    EXPECT_EQ(look.m_iTextureType, C3DParam::TEXTURE_BITMAP);
    ASSERT_NE(look.GetTextureBitmap(), nullptr) << "the surface lost its texture";
    EXPECT_EQ(look.GetTextureBitmap()->GetWidth(), 6u);
    EXPECT_EQ(look.GetTextureBitmap()->GetHeight(), 4u);
    EXPECT_TRUE(WaitForPicture(pView, "the image in 3D",
                               [](const TourPicture_t& shown) { return shown.ShowsSomething(); }));
}

TEST_F(OverlaysIsoSurfaceTour, ABiasTextOverAMovieFollowsTheRampFromFrameToFrameAndLeavesItsHeader)
{
    // Eleven frames of 8 x 8 whose bias was ramped from 1 V to 2 V.
    MovieFile_t file;
    file.iRows = 8;
    file.iColumns = 8;
    for (int f = 0; f < 11; ++f)
        file.frames.push_back(std::vector<double>(64, 0.1 * f));
    file.strGeneralLines = "    Total Time: 11 s\r\n";
    file.strOtherSections =
        "\r\n[Control]\r\n\r\n    X Amplitude: 80 nm\r\n    Y Amplitude: 80 nm\r\n"
        "\r\n[Parameters Evolution]\r\n\r\n    Initial Bias: 1 V\r\n    Final Bias: 2 V\r\n";
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "ramped.mpp", MovieBytes(file)));
    ASSERT_TRUE(Start({(DataFolder() / "ramped.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [] { return FrontMovie() != nullptr; }));
    ASSERT_TRUE(Activate("ramped"));
    auto* pView = dynamic_cast<CMovView*>(ViewOf(ActiveWindow()));
    ASSERT_NE(pView, nullptr);
    CImageMovie* pMovie = FrontMovie();
    ASSERT_NE(pMovie, nullptr);
    ASSERT_TRUE(Menu("Display/Frame by Frame"));
    ASSERT_TRUE(Menu("Display/First Frame"));
    CString strHeader;
    pMovie->GetHeader()->BuildText(&strHeader);

    OnDialog("New Parameter Layer",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_PARAM_HEADER));
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_PARAM_TITLE, "Parameters Evolution"));
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_PARAM_LABEL, "{Frame # Bias}"));
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_PARAM_TYPE, "Magnitude"));
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_PARAM_BG_TRANS, false));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Display/Parameter layer..."));
    auto* pLayer = dynamic_cast<CGraphicLayerParam*>(pView->FindLayer(LAYER_NAME_PARAMETER));
    ASSERT_NE(pLayer, nullptr) << "no text over the movie";
    EXPECT_EQ(pLayer->BuildText(), "1 V");
    for (int f = 1; f <= 5; ++f)
        ASSERT_TRUE(Menu("Display/Frame Up"));
    EXPECT_EQ(pLayer->BuildText(), "1.5 V");
    EXPECT_TRUE(WaitForPicture(pView, "the sixth frame with its bias",
                               [](const TourPicture_t& shown) { return shown.ShowsSomething(); }));
    for (int f = 6; f <= 10; ++f)
        ASSERT_TRUE(Menu("Display/Frame Up"));
    EXPECT_EQ(pLayer->BuildText(), "2 V");
    CString strAfter;
    pMovie->GetHeader()->BuildText(&strAfter);
    EXPECT_EQ(strAfter, strHeader) << "showing the frames changed the movie's header";
}
