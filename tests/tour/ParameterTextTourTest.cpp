#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/MovieFiles.h"
#include "data/GraphicLayerParam.h"
#include "data/ImageMovie.h"
#include "movies/MovView.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
// The box around the pixels of exactly the colour; empty when there is none.
CRect Extent(const TourPicture_t& picture, COLORREF color)
{
    CRect box(picture.cx, picture.cy, -1, -1);
    for (int y = 0; y < picture.cy; ++y)
        for (int x = 0; x < picture.cx; ++x)
            if (picture.At(x, y) == color)
            {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box.right < 0 ? CRect() : box;
}

// Three flat frames of 16 x 16, one level higher each.
bool WriteStepMovie(const fs::path& path)
{
    MovieFile_t file;
    file.iRows = 16;
    file.iColumns = 16;
    for (int f = 0; f < 3; ++f)
        file.frames.push_back(std::vector<double>(256, f));
    file.strGeneralLines = "    Total Time: 3 s\r\n";
    file.strOtherSections = "\r\n[Control]\r\n\r\n    X Amplitude: 100 nm\r\n    Y Amplitude: 100 nm\r\n"
                            "\r\n[Miscellaneous]\r\n\r\n    Maximum: 2\r\n    Minimum: 0\r\n";
    std::ofstream out(path, std::ios::binary);
    out << MovieBytes(file);
    out.close();
    return !out.fail();
}

// Parameter texts over images and movies as the user sets them from their dialog.
class ParameterTextTour : public TourTest
{
protected:
    void TearDown() override
    {
        SetFontDialogTestHook({});
        SetColorDialogTestHook({});
        TourTest::TearDown();
    }
};
} // namespace

TEST_F(ParameterTextTour, TheFontColourBackgroundAndAngleOfANewTextComeFromItsDialog)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    auto* pView = dynamic_cast<CSTMView*>(ActiveView());
    ASSERT_NE(pView, nullptr);
    // The font and colour choosers answer as the user would.
    SetFontDialogTestHook(
        [](LOGFONT& font, COLORREF& color)
        {
            font.lfHeight = -40;
            font.lfWeight = FW_BOLD;
            std::strcpy(font.lfFaceName, "Arial");
            color = RGB(255, 0, 0);
            return TRUE;
        });
    SetColorDialogTestHook(
        [](CHOOSECOLORA& choice)
        {
            choice.rgbResult = RGB(0, 0, 255);
            return TRUE;
        });
    OnDialog("New Parameter Layer",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_PARAM_FIXED_TEXT, "IIIIIIII"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_LAYER_PARAM_FONT));
                 EXPECT_FALSE(dialog.IsEnabled(IDC_BTN_PARAM_BG_COLOR));
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_PARAM_BG_TRANS, false));
                 EXPECT_TRUE(dialog.Press(IDC_BTN_PARAM_BG_COLOR));
                 // The top of the dial stands the text upright.
                 CWnd* pDial = dialog.GetControl(IDC_SLIDER_LAYER_PARAM_TEXT_ESC);
                 ASSERT_NE(pDial, nullptr);
                 CRect rcDial;
                 pDial->GetClientRect(&rcDial);
                 const CPoint top(rcDial.Width() / 2, 2);
                 tour_input::Click(pDial, &top);
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Display/Add Parameter Layer..."));

    TourPicture_t shown;
    EXPECT_TRUE(WaitForPicture(
        pView, "a red text on blue over the image",
        [](const TourPicture_t& now)
        { return !Extent(now, RGB(255, 0, 0)).IsRectEmpty() && !Extent(now, RGB(0, 0, 255)).IsRectEmpty(); },
        &shown));
    // A row of eight letters turned upright is taller than it is wide.
    const CRect text = Extent(shown, RGB(255, 0, 0));
    EXPECT_GT(text.Height(), 2 * text.Width()) << text.Width() << " x " << text.Height();

    OnFileDialog(PathText(DataFolder() / "texted.stp"));
    ASSERT_TRUE(Menu("File/Save As..."));
    ASSERT_TRUE(fs::exists(DataFolder() / "texted.stp")) << "Save As wrote no file";
    CMDIChildWnd* pSaved = WindowTitled("texted.stp");
    ASSERT_NE(pSaved, nullptr) << WindowTitles();
    ASSERT_TRUE(CloseWindow(pSaved));

    // The text comes back with the image, as it was set.
    ASSERT_TRUE(Menu(std::vector<std::string>{"File", "1 " + (DataFolder() / "texted.stp").string()}));
    auto* pReopened = dynamic_cast<CSTMView*>(ViewOf(WindowTitled("texted.stp")));
    ASSERT_NE(pReopened, nullptr) << WindowTitles();
    const CGraphicLayerParam* pLayer = nullptr;
    for (int i = 0; i < pReopened->GetLayerCount() && !pLayer; ++i)
        pLayer = dynamic_cast<const CGraphicLayerParam*>(pReopened->GetLayer(i));
    ASSERT_NE(pLayer, nullptr) << "the saved file lost the parameter text";
    EXPECT_EQ(pLayer->GetFixedText(), "IIIIIIII");
    EXPECT_STREQ(pLayer->GetFont().lfFaceName, "Arial");
    EXPECT_EQ(pLayer->GetAngle(), 90);
    EXPECT_EQ(pLayer->GetTextColor(), RGB(255, 0, 0));
    EXPECT_EQ(pLayer->GetBackgroundColor(), RGB(0, 0, 255));
    EXPECT_FALSE(pLayer->IsTransparent());
}

TEST_F(ParameterTextTour, AMoviesParameterTextShowsTheLineOfItsWordFileForEachFrame)
{
    {
        std::ofstream words(DataFolder() / "words.txt", std::ios::binary);
        words << "I\r\nIIIIIIIIII\r\nIIIII";
    }
    ASSERT_TRUE(WriteStepMovie(DataFolder() / "steps.mpp"));
    ASSERT_TRUE(Start({(DataFolder() / "steps.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; }));
    CView* pView = ActiveView();
    ASSERT_TRUE(Menu("Display/Frame by Frame"));
    ASSERT_TRUE(Menu("Display/First Frame"));
    SetFontDialogTestHook(
        [](LOGFONT& font, COLORREF& color)
        {
            font.lfHeight = -30;
            std::strcpy(font.lfFaceName, "Arial");
            color = RGB(255, 0, 0);
            return TRUE;
        });
    CString result;
    OnDialog("New Parameter Layer",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_PARAM_FILE_BROWSE));
                 result = dialog.GetText(IDC_EDIT_PARAM_FILE_LOAD_RESULT);
                 EXPECT_TRUE(dialog.IsChecked(IDC_RADIO_PARAM_FILE));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_LAYER_PARAM_FONT));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnFileDialog(PathText(DataFolder() / "words.txt"));
    ASSERT_TRUE(Menu("Display/Parameter layer..."));
    EXPECT_EQ(result, "3 lines loaded from words.txt");

    // Each frame shows its own line: one letter, then ten, then five.
    std::vector<int> widths;
    for (int frame = 0; frame < 3; ++frame)
    {
        if (frame > 0)
        {
            ASSERT_TRUE(Menu("Display/Frame Up"));
        }
        TourPicture_t shown;
        EXPECT_TRUE(WaitForPicture(
            pView, "the frame's word in red",
            [](const TourPicture_t& now) { return !Extent(now, RGB(255, 0, 0)).IsRectEmpty(); }, &shown));
        widths.push_back(Extent(shown, RGB(255, 0, 0)).Width());
    }
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_GT(widths[1], widths[2]);
    EXPECT_GT(widths[2], widths[0]);

    // The same command edits that text again; Delete this layer takes it away.
    OnDialog("Edit Parameter Layer",
             [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDC_DELETE_LAYER)); });
    ASSERT_TRUE(Menu("Display/Parameter layer..."));
    EXPECT_TRUE(WaitForPicture(pView, "the movie without its text",
                               [](const TourPicture_t& now)
                               { return Extent(now, RGB(255, 0, 0)).IsRectEmpty(); }));
}
