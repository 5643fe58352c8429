#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/ImageSTM.h"
#include "foundation/Measure.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/PropertySheet.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
bool ShowsSomething(const TourPicture_t& picture)
{
    return picture.CountColours() >= 8;
}

// The image window's commands that take several images, or that ask for a new size or range.
class ImageDialogsFourTour : public TourTest
{
protected:
    // Ramps of the same size in files of these names, each opened in its window, the first in front.
    ::testing::AssertionResult OpenRamps(const std::vector<std::string>& arrNames)
    {
        std::vector<std::string> arrPaths;
        for (const std::string& strName : arrNames)
        {
            const fs::path path = DataFolder() / (strName + ".stp");
            if (!tour_files::WriteRampImage(path))
                return ::testing::AssertionFailure() << path << " could not be written";
            arrPaths.push_back(path.string());
        }
        ::testing::AssertionResult started = Start(arrPaths);
        if (!started)
            return started;
        return Activate(CString(arrNames.front().c_str()));
    }
    // The lattice dialog's caption over the ramp of that name.
    CString LatticeCaption(const char* pszDialog, const char* pszName) const
    {
        return CString(pszDialog) + " - " + PathText(DataFolder() / (std::string(pszName) + ".stp")) +
               " (100.0nm x 50.0nm) (nm)";
    }
    // The windows shown now that were not among those, in the order they opened (each new one
    // comes to the front).
    static std::vector<CMDIChildWnd*> NewWindows(const std::vector<CMDIChildWnd*>& arrBefore)
    {
        std::vector<CMDIChildWnd*> arrNew;
        for (CMDIChildWnd* pWindow : Windows())
            if (std::find(arrBefore.begin(), arrBefore.end(), pWindow) == arrBefore.end())
                arrNew.push_back(pWindow);
        return arrNew;
    }
    static std::vector<CString> TitlesOf(const std::vector<CMDIChildWnd*>& arrWindows)
    {
        std::vector<CString> arrTitles;
        for (CMDIChildWnd* pWindow : arrWindows)
            arrTitles.push_back(Title(pWindow));
        return arrTitles;
    }
    // The window of the file itself, not of an image made from it (whose title adds its process).
    ::testing::AssertionResult ActivateFile(const char* pszName)
    {
        const CString strFile = CString("/") + pszName + ".stp";
        for (CMDIChildWnd* pWindow : Windows())
            if (Title(pWindow).Find(strFile) != -1 && Title(pWindow).Find(" :") == -1)
                return Activate(pWindow);
        return ::testing::AssertionFailure()
               << "no window of " << pszName << "; there are " << WindowTitles();
    }
    static CImageSTM* ImageOf(CWnd* pWindow)
    {
        auto* pView = dynamic_cast<CSTMView*>(ViewOf(pWindow));
        return pView ? pView->GetImage() : nullptr;
    }
};
} // namespace

// Redimension holds an image to 8192 points a side: 8193 rows are refused with the limit and open
// nothing, 8192 rows open the resized image.
TEST_F(ImageDialogsFourTour, RedimensionRefusesMoreThan8192RowsAndOpensAnImageOf8192)
{
    ASSERT_TRUE(OpenRamps({"ramp"}));
    const size_t windows = Windows().size();
    const auto answer = [](const char* pszRows)
    {
        return [pszRows](CTourControls& dialog)
        {
            EXPECT_EQ(dialog.GetText(IDC_ACTUAL_ROWS), "64");
            EXPECT_EQ(dialog.GetText(IDC_ACTUAL_COLUMNS), "128");
            EXPECT_TRUE(dialog.Press(IDC_RADIO_REDIM_DISABLED));
            EXPECT_TRUE(dialog.Type(IDC_NEW_ROWS, pszRows));
            EXPECT_TRUE(dialog.Type(IDC_NEW_COLUMNS, "8"));
            EXPECT_EQ(dialog.GetText(IDC_NEW_ROWS), pszRows);
            EXPECT_EQ(dialog.GetText(IDC_NEW_COLUMNS), "8");
            EXPECT_TRUE(dialog.Press(IDC_BUTTON_REDIM_OK));
        };
    };
    OnDialog("Redimension", answer("8193"));
    OnBox("Maximum allowed size is 8192 x 8192", IDOK);
    ASSERT_TRUE(Menu("Process/Filter/Redimension"));
    EXPECT_EQ(Windows().size(), windows) << WindowTitles();

    OnDialog("Redimension", answer("8192"));
    ASSERT_TRUE(Menu("Process/Filter/Redimension"));
    ASSERT_EQ(Windows().size(), windows + 1) << WindowTitles();
    CMDIChildWnd* pResult = Windows().back();
    EXPECT_NE(Title(pResult).Find("redimension"), -1) << Title(pResult).GetString();
    const CImageSTM* pImage = ImageOf(pResult);
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->GetRows(), 8192);
    EXPECT_EQ(pImage->GetColumns(), 8);
    // Resampled from the ramp: within its heights, and not flat.
    const CImageSTM* pSource = ImageOf(WindowTitled("ramp.stp"));
    ASSERT_NE(pSource, nullptr);
    EXPECT_GE(pImage->GetMinimum(), pSource->GetMinimum());
    EXPECT_LE(pImage->GetMaximum(), pSource->GetMaximum());
    EXPECT_GT(pImage->GetMaximum(), pImage->GetMinimum());
}

// Recalibrate opens its sheet with the heights as the image shows them (relative for a height in
// nm, absolute for a signal in V) and opens a copy of the new width; the image shown keeps its own.
TEST_F(ImageDialogsFourTour, RecalibrateKnowsRelativeFromAbsoluteHeightsAndOpensACopyOfTheNewWidth)
{
    CImageSTM volts;
    volts.SetSize(32, 32);
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
            volts.m_mxData[r][c] = 1.0 + c / 31.0 + r / 62.0;
    volts.UpdateLimits();
    volts.SetXAmplitude(CMeasure(100.0, "nm"));
    volts.SetYAmplitude(CMeasure(100.0, "nm"));
    volts.SetZAmplitude(CMeasure(1.5, "V"));
    volts.SetRelativeZValue(false);
    ASSERT_TRUE(volts.SaveToFile(PathText(DataFolder() / "volts.stp")));
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string(), (DataFolder() / "volts.stp").string()}));

    for (const char* pszName : {"ramp", "volts"})
    {
        SCOPED_TRACE(pszName);
        ASSERT_TRUE(Activate(pszName));
        CImageSTM* pSource = ImageOf(ActiveWindow());
        ASSERT_NE(pSource, nullptr);
        const size_t windows = Windows().size();
        CString strHeights;
        OnDialog("Recalibrate",
                 [&strHeights](CTourControls& sheet)
                 {
                     EXPECT_TRUE(sheet.Type(IDC_RECALIBRATE_AMP_DEST, "200"));
                     auto* pSheet = dynamic_cast<CPropertySheet*>(sheet.GetWindow());
                     ASSERT_NE(pSheet, nullptr);
                     ASSERT_TRUE(ClickTab(pSheet, "Z Axis"));
                     strHeights = sheet.GetText(IDC_COMBO_RECALIBRATE_Z_REL_VALUE);
                     EXPECT_TRUE(sheet.Press(IDOK));
                 });
        ASSERT_TRUE(Menu("Process/Filter/Recalibrate..."));
        EXPECT_EQ(strHeights, CString(pszName) == "ramp" ? "Relative" : "Absolute");
        ASSERT_EQ(Windows().size(), windows + 1) << WindowTitles();
        CMDIChildWnd* pResult = Windows().back();
        EXPECT_NE(Title(pResult).Find("Recalibrate"), -1) << Title(pResult).GetString();
        const CImageSTM* pImage = ImageOf(pResult);
        ASSERT_NE(pImage, nullptr);
        EXPECT_NEAR(pImage->GetXAmplitude().GetValue("nm"), 200.0, 1e-9);
        EXPECT_NEAR(pSource->GetXAmplitude().GetValue("nm"), 100.0, 1e-9);
        EXPECT_TRUE(WaitForPicture(ViewOf(pResult), "the recalibrated image", ShowsSomething));
    }
}

// Multiple Lattice and Multiple Mesh Average show their dialog twice over the image in front: the
// first showing sets the lattice up, Cancel of the second applies nothing, and OK of the second
// opens the image in front with its lattice and a corrected copy of each image chosen; the mesh
// average's Single Cell averages each chosen image, in the order chosen.
TEST_F(ImageDialogsFourTour, MultipleLatticeAndMeshAverageShowTheirDialogTwiceAndCorrectEachChosenImage)
{
    ASSERT_TRUE(OpenRamps({"ramp", "second", "third"}));
    std::vector<CString> arrChosen;
    const auto choose = [&arrChosen](std::vector<UINT> arrToggles)
    {
        return [&arrChosen, arrToggles](CTourControls& dialog)
        {
            arrChosen.clear();
            for (UINT nID : arrToggles)
            {
                // The toggle names the image and its size; the file name is what its results keep.
                const CString strToggle = dialog.GetText(nID);
                arrChosen.push_back(strToggle.Left(strToggle.Find(" (")));
                EXPECT_TRUE(dialog.Press(nID));
            }
            EXPECT_TRUE(dialog.Press(IDOK));
        };
    };
    const auto press = [](UINT nID)
    { return [nID](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(nID)); }; };

    std::vector<CMDIChildWnd*> arrBefore = Windows();
    OnDialog("SPM IMAGE Selection", choose({IDC_T2}));
    OnDialog(LatticeCaption("Lattice", "ramp"), press(IDC_BUTTON_LATTICE_OK));
    OnDialog(LatticeCaption("Lattice", "ramp"), press(IDC_LATTICE_CANCEL));
    ASSERT_TRUE(Menu("Process/Multiple Lattice..."));
    // OK of the first showing opens the image in front, as the single command does; the second
    // showing's Exit corrects no chosen image.
    std::vector<CString> arrTitles = TitlesOf(NewWindows(arrBefore));
    ASSERT_EQ(arrTitles.size(), 1u) << WindowTitles();
    EXPECT_NE(arrTitles[0].Find(":correct"), -1) << WindowTitles();

    ASSERT_TRUE(ActivateFile("ramp"));
    arrBefore = Windows();
    OnDialog("SPM IMAGE Selection", choose({IDC_T2}));
    OnDialog(LatticeCaption("Lattice", "ramp"), press(IDC_LATTICE_CANCEL));
    OnDialog(LatticeCaption("Lattice", "ramp"), press(IDC_BUTTON_LATTICE_OK));
    ASSERT_TRUE(Menu("Process/Multiple Lattice..."));
    std::vector<CMDIChildWnd*> arrNew = NewWindows(arrBefore);
    arrTitles = TitlesOf(arrNew);
    ASSERT_EQ(arrTitles.size(), 2u) << WindowTitles();
    ASSERT_EQ(arrChosen.size(), 1u);
    EXPECT_NE(arrTitles[0].Find("ramp.stp"), -1) << arrTitles[0].GetString();
    EXPECT_NE(arrTitles[0].Find(":correct"), -1) << arrTitles[0].GetString();
    EXPECT_NE(arrTitles[1].Find(arrChosen[0]), -1) << arrTitles[1].GetString();
    EXPECT_NE(arrTitles[1].Find(":Correct"), -1) << arrTitles[1].GetString();
    auto* pCorrected = dynamic_cast<CSTMView*>(ViewOf(arrNew[1]));
    ASSERT_NE(pCorrected, nullptr);
    EXPECT_NE(pCorrected->FindLayer("Lattice"), nullptr);

    ASSERT_TRUE(ActivateFile("ramp"));
    arrBefore = Windows();
    OnDialog("SPM IMAGE Selection", choose({IDC_T2, IDC_T3}));
    OnDialog(LatticeCaption("Mesh Average", "ramp"), press(IDC_LATTICE_CANCEL));
    OnDialog(LatticeCaption("Mesh Average", "ramp"),
             [](CTourControls& dialog)
             {
                 // The mesh average has no OK: its Single Cell averages every chosen image too.
                 EXPECT_FALSE(dialog.GetControl(IDC_BUTTON_LATTICE_OK)->IsWindowVisible());
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_NEW_LATTICE));
                 EXPECT_TRUE(dialog.Press(IDC_LATTICE_CANCEL));
             });
    ASSERT_TRUE(Menu("Process/Multiple Mesh Average..."));
    arrNew = NewWindows(arrBefore);
    arrTitles = TitlesOf(arrNew);
    // The averaged cell, then each chosen image averaged, in the order chosen.
    ASSERT_EQ(arrTitles.size(), 3u) << WindowTitles();
    ASSERT_EQ(arrChosen.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_NE(arrTitles[i + 1].Find(arrChosen[i]), -1) << arrTitles[i + 1].GetString();
        EXPECT_NE(arrTitles[i + 1].Find(":Correct"), -1) << arrTitles[i + 1].GetString();
        EXPECT_TRUE(WaitForPicture(ViewOf(arrNew[i + 1]), "the averaged image", ShowsSomething));
    }
}

// Multiple Gaussian smooth runs the smoothing chosen in its dialog over the image in front and
// every image chosen with it: one smoothed window each.
TEST_F(ImageDialogsFourTour, MultipleGaussianSmoothOpensASmoothedImageOfEachChosenImage)
{
    ASSERT_TRUE(OpenRamps({"ramp", "second", "third"}));
    const std::vector<CMDIChildWnd*> arrBefore = Windows();
    OnDialog("SPM IMAGE Selection",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_T2));
                 EXPECT_TRUE(dialog.Press(IDC_T3));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnDialog("Gaussian Smooth",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_GS_X_DECAY_DISTANCE, "3"));
                 EXPECT_TRUE(dialog.Press(ID_BUTTON_GS_CREATE_WND));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Filter/Multiple Gaussian smooth..."));
    const std::vector<CMDIChildWnd*> arrNew = NewWindows(arrBefore);
    const std::vector<CString> arrTitles = TitlesOf(arrNew);
    ASSERT_EQ(arrTitles.size(), 3u) << WindowTitles();
    for (const char* pszName : {"ramp", "second", "third"})
    {
        const auto smoothed = [pszName](const CString& strTitle)
        { return strTitle.Find(pszName) != -1 && strTitle.Find("Gaussian Smooth") != -1; };
        EXPECT_EQ(std::count_if(arrTitles.begin(), arrTitles.end(), smoothed), 1)
            << pszName << WindowTitles();
    }
    for (CMDIChildWnd* pWindow : arrNew)
        EXPECT_TRUE(WaitForPicture(ViewOf(pWindow), "the smoothed image", ShowsSomething));
}
