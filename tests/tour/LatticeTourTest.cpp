#include <gtest/gtest.h>

#include <filesystem>

#include "acquisition/PiezoFile.h"
#include "controls/CollapsiblePanel.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/Measure.h"
#include "modes/calibration/DialogLinearize.h"
#include "modes/calibration/DialogSavePiezoValues.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/View.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/ButtonLinearize.h"

namespace fs = std::filesystem;

namespace
{
bool ShowsSomething(const TourPicture_t& picture)
{
    return picture.CountColours() >= 8;
}

// The lattice dialog and the mesh average of the image window's Process menu.
class LatticeTour : public TourTest
{
protected:
    ::testing::AssertionResult OpenRamp()
    {
        if (!tour_files::WriteRampImage(DataFolder() / "ramp.stp"))
            return ::testing::AssertionFailure() << "the ramp could not be written";
        return Start({(DataFolder() / "ramp.stp").string()});
    }
    // The window's title, its path and size, after the dialog's name; the X unit last.
    CString Caption(const char* pszName) const
    {
        return CString(pszName) + " - " + PathText(DataFolder() / "ramp.stp") + " (100.0nm x 50.0nm) (nm)";
    }
};
} // namespace

TEST_F(LatticeTour, ALatticeOverTheCorrelationOpensWithOKAndItsPreviewSavesAsABitmap)
{
    ASSERT_TRUE(OpenRamp());
    const size_t windows = Windows().size();
    std::vector<CString> types;
    CString strDistance;
    OnDialog(Caption("Lattice"),
             [&](CTourControls& dialog)
             {
                 types = dialog.GetItems(IDC_LATTICE_TYPE);
                 EXPECT_TRUE(dialog.Choose(IDC_LATTICE_TYPE, "7x7Simple"));
                 strDistance = dialog.GetText(IDC_LATTICE_DISTANCE);
                 EXPECT_TRUE(dialog.Type(IDC_LATTICE_WIN_SIZE, "31"));
                 EXPECT_EQ(dialog.GetText(IDC_LATTICE_WIN_SIZE), "31");
                 EXPECT_TRUE(dialog.Choose(IDC_LATTICE_IMAGE_TO_SHOW, "Correlated"));
                 EXPECT_TRUE(dialog.Press(IDC_LATTICE_SAVEAS));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_LATTICE_OK));
             });
    OnFileDialog(PathText(DataFolder() / "lattice.bmp"));
    ASSERT_TRUE(Menu("Process/Lattice..."));
    ASSERT_EQ(types.size(), 8u);
    EXPECT_EQ(types[0], "5x5Simple");
    EXPECT_EQ(types[7], "Honeycomb");
    EXPECT_EQ(strDistance, "2.68");
    ASSERT_TRUE(fs::exists(DataFolder() / "lattice.bmp"));
    EXPECT_GT(fs::file_size(DataFolder() / "lattice.bmp"), 54u);
    ASSERT_EQ(Windows().size(), windows + 1) << WindowTitles();
    CMDIChildWnd* pResult = WindowTitled("correct");
    ASSERT_NE(pResult, nullptr) << WindowTitles();
    EXPECT_TRUE(WaitForPicture(ViewOf(pResult), "the corrected image", ShowsSomething));
}

TEST_F(LatticeTour, WithVectorTheFieldsOfEachVectorShowItsColourAndAreWhiteAgainWithout)
{
    ASSERT_TRUE(OpenRamp());
    // The share of a field's picture in one colour: its background outweighs the digits.
    auto share = [this](CTourControls& dialog, UINT nID, COLORREF colour)
    {
        const TourPicture_t picture = Shown(dialog.GetControl(nID));
        int count = 0;
        for (const COLORREF pixel : picture.arrPixels)
            count += pixel == colour;
        return picture.IsEmpty() ? 0.0 : static_cast<double>(count) / picture.arrPixels.size();
    };
    const UINT firstVector[] = {IDC_LATTICE_ELEMENT_NUM, IDC_LATTICE_ROTATE};
    const UINT secondVector[] = {IDC_LATTICE_DISTANCE, IDC_LATTICE_V2ANGLE};
    OnDialog(Caption("Lattice"),
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_LATTICE_VECTOR));
                 ASSERT_TRUE(dialog.IsChecked(IDC_LATTICE_VECTOR));
                 EXPECT_EQ(dialog.GetText(IDC_LATTICE_STATIC_ELEMENT_NUM), "V1 Length(nm):");
                 for (const UINT nID : firstVector)
                     EXPECT_GT(share(dialog, nID, RGB(252, 40, 40)), 0.5) << nID;
                 for (const UINT nID : secondVector)
                     EXPECT_GT(share(dialog, nID, RGB(0, 70, 255)), 0.5) << nID;
                 EXPECT_TRUE(dialog.Press(IDC_LATTICE_VECTOR));
                 for (const UINT nID : {firstVector[0], firstVector[1], secondVector[0]})
                     EXPECT_GT(share(dialog, nID, RGB(255, 255, 255)), 0.5) << nID;
                 EXPECT_TRUE(dialog.Press(IDC_LATTICE_CANCEL));
             });
    ASSERT_TRUE(Menu("Process/Lattice..."));
}

TEST_F(LatticeTour, TheMeshAverageOpensTheAveragedCellAndATiledImage)
{
    ASSERT_TRUE(OpenRamp());
    const size_t windows = Windows().size();
    CString strExit;
    OnDialog(Caption("Mesh Average"),
             [&](CTourControls& dialog)
             {
                 strExit = dialog.GetText(IDC_LATTICE_CANCEL);
                 EXPECT_FALSE(dialog.IsEnabled(IDC_LATTICE_TYPE));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_NEW_LATTICE));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_LATTICE_REPEAT));
                 EXPECT_TRUE(PumpMessagesUntil(
                     [&] {
                         return dialog.GetText(IDC_BUTTON_LATTICE_REPEAT) == "Multiple Cells" &&
                                Windows().size() == windows + 2;
                     },
                     30000));
                 EXPECT_TRUE(dialog.Press(IDC_LATTICE_CANCEL));
             });
    ASSERT_TRUE(Menu("Process/Mesh Average..."));
    EXPECT_EQ(strExit, "Exit");
    ASSERT_EQ(Windows().size(), windows + 2) << WindowTitles();
    EXPECT_TRUE(WaitForPicture(ViewOf(Windows().back()), "the tiled image", ShowsSomething));
}

TEST_F(LatticeTour, MultipleMeshAverageWithOnlyOneImageOpenSaysSo)
{
    ASSERT_TRUE(OpenRamp());
    const size_t windows = Windows().size();
    OnBox(CImageSTMSelectDialog::NOT_ENOUGH_IMAGES_TEXT, IDOK);
    ASSERT_TRUE(Menu("Process/Multiple Mesh Average..."));
    EXPECT_EQ(Windows().size(), windows);
}

TEST_F(LatticeTour, ScanLinearizationPairsAMarkedGratingAndOpensTheResult)
{
    // Features on a square lattice of 10 pixels over 640 nm.
    CImageSTM grating;
    grating.SetSize(64, 64);
    grating.ZeroData();
    for (int y = 0; y < 64; y += 10)
        for (int x = 0; x < 64; x += 10)
            grating.m_mxData[y][x] = 1.0;
    grating.UpdateLimits();
    grating.SetXAmplitude(CMeasure(640.0, "nm"));
    grating.SetYAmplitude(CMeasure(640.0, "nm"));
    grating.SetZAmplitude(CMeasure(1.0, "nm"));
    grating.SetLinearCalibrationImage();
    // Lines at 5 Hz, scanned forward and up.
    grating.SetXFrequency(CMeasure(5.0, "Hz"));
    grating.SetXScanDirection(1);
    grating.SetYScanDirection(1);
    ASSERT_TRUE(grating.SaveToFile(PathText(DataFolder() / "grating.stp")));
    ASSERT_TRUE(Start({(DataFolder() / "grating.stp").string()}));
    const size_t windows = Windows().size();
    int iPairs = 0;
    OnDialog("Linearize",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_VECTORS));
                 auto* pTool = dynamic_cast<CButtonLinearize*>(dialog.GetControl(IDC_BUTTON_IMG1));
                 ASSERT_NE(pTool, nullptr);
                 for (CPoint pixel : {CPoint(20, 20), CPoint(30, 20), CPoint(20, 30)})
                 {
                     POINT client = {0, 0};
                     pTool->MatrixToClient(&client, pixel.x, pixel.y);
                     tour_input::Click(pTool, &client);
                 }
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_ASSIGN));
                 iPairs = pTool->GetPairs().GetPairCount();
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_FIT));
                 // While a feature is being removed nothing applies the fit; Undo gives Apply back.
                 auto* pLinearize = dynamic_cast<CDialogLinearize*>(dialog.GetWindow());
                 ASSERT_NE(pLinearize, nullptr);
                 const CCollapsiblePanel* pAdvanced =
                     pLinearize->FindPanel(static_cast<int>(IDC_LINEARIZE_SEPARATOR));
                 ASSERT_NE(pAdvanced, nullptr);
                 tour_input::ClickHeader(pLinearize, *pAdvanced);
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_ELIMINATE, true));
                 EXPECT_EQ(dialog.GetText(IDC_CHECK_ELIMINATE), "Finish");
                 EXPECT_FALSE(dialog.IsEnabled(IDC_BUTTON_LINEARIZE_APPLY));
                 EXPECT_FALSE(dialog.IsEnabled(IDC_BUTTON_FIT));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_UNDO));
                 EXPECT_FALSE(dialog.IsChecked(IDC_CHECK_ELIMINATE));
                 EXPECT_EQ(dialog.GetText(IDC_CHECK_ELIMINATE), "Eliminate Point");
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_LINEARIZE_APPLY));
                 // The fitted set is kept with the scan it was measured on.
                 OnDialog(CDialogSavePiezoValues::CAPTION,
                          [](CTourControls& save)
                          {
                              EXPECT_TRUE(save.Type(IDC_EDIT_PIEZO_NAME, "Lattice"));
                              EXPECT_TRUE(save.Press(IDC_BUTTON_SAVE_PIEZO_VALUES_OK));
                          });
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_SAVES));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Scan linearization..."));
    EXPECT_EQ(iPairs, 49);
    CPiezoFile file;
    EXPECT_EQ(file.GetString("Lattice", "Original image direction x0"), "Forward");
    EXPECT_EQ(file.GetString("Lattice", "Original image direction y0"), "Up");
    EXPECT_DOUBLE_EQ(file.GetNumber("Lattice", "Original image frequency (Hz)_0"), 5.0);
    ASSERT_EQ(Windows().size(), windows + 1) << WindowTitles();
    EXPECT_NE(WindowTitled("NLLC"), nullptr) << WindowTitles();
}

TEST_F(LatticeTour, AParameterTextPlacedFromTheDisplayMenuShowsOverTheImage)
{
    ASSERT_TRUE(OpenRamp());
    CWnd* pView = ActiveView();
    TourPicture_t before;
    ASSERT_TRUE(WaitForPicture(pView, "the image", ShowsSomething, &before));
    OnDialog("New Parameter Layer",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_PARAM_FIXED_TEXT, "Tip 4"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Display/Add Parameter Layer..."));
    EXPECT_TRUE(WaitForPicture(pView, "the image with its text",
                               [&](const TourPicture_t& now) { return !(now == before); }));
    std::vector<CString> entries;
    OnDialog("Layers",
             [&](CTourControls& dialog)
             {
                 entries = dialog.GetItems(IDC_COMBO_LAYER_ACTIVE);
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Display/Graphic Layers Settings..."));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().Find("Parameter: My parameter"), 3);
}
