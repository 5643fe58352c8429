#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include "data/CurveFZ.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveProfile.h"
#include "data/CurveZV.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Printing.h"
#include "resources/Resource.h"
#include "tour/CurveTour.h"
#include "tour/TourFiles.h"
#include "view/CurveView.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
// A curve window's in-place processes of force and I(V) curves, the windows its processes open,
// and its copies, page set-up and print.
class CurveToolsThreeTour : public CurveTour
{
protected:
    // The command from the menu, with the dialog it opens when a caption is given, and the curve's
    // picture drawn anew after it.
    ::testing::AssertionResult Redrawn(const std::string& strPath, const CString& strDialog = CString(),
                                       std::function<void(CTourControls&)> dialog = {})
    {
        std::vector<std::string> arrPath;
        for (size_t iStart = 0, iSlash = 0; iSlash != std::string::npos; iStart = iSlash + 1)
        {
            iSlash = strPath.find('/', iStart);
            arrPath.push_back(strPath.substr(iStart, iSlash == std::string::npos ? iSlash : iSlash - iStart));
        }
        return Redrawn(arrPath, strDialog, std::move(dialog));
    }
    // The same with the menu path given item by item, for items whose text holds "/".
    ::testing::AssertionResult Redrawn(const std::vector<std::string>& arrPath,
                                       const CString& strDialog = CString(),
                                       std::function<void(CTourControls&)> dialog = {})
    {
        std::string strPath;
        for (const std::string& strItem : arrPath)
            strPath += (strPath.empty() ? "" : " > ") + strItem;
        CView* pView = ActiveView();
        TourPicture_t before;
        if (!WaitForPicture(pView, "the curve before " + strPath, &TourPicture_t::ShowsSomething, &before))
            return ::testing::AssertionFailure() << "no curve shows before " << strPath;
        if (dialog)
            OnDialog(strDialog, std::move(dialog));
        if (const ::testing::AssertionResult done = Menu(arrPath); !done)
            return done;
        return WaitForPicture(ActiveView(), "the curve after " + strPath,
                              [&before](const TourPicture_t& now)
                              { return now.ShowsSomething() && !(now == before); });
    }
    static double Y(int iLine, int iPoint) { return FrontCurve()->GetY(iLine, iPoint); }
    static double X(int iLine, int iPoint) { return FrontCurve()->GetX(iLine, iPoint); }
};

constexpr int POINTS = 21;

// A force curve of a hard sample as the acquisition saves it: 20 nm of approach and retraction,
// out of contact up to 10 nm, then a deflection of 0.04 V a nanometre, the retraction 0.01 V
// lower. The lever has 2 N/m.
bool WriteForceCurve(const fs::path& path)
{
    CCurveFZ curve("nm", "V", 0);
    curve.SetSize(2, POINTS, true);
    for (int line = 0; line < 2; ++line)
        for (int i = 0; i < POINTS; ++i)
            curve.SetPoint(line, i, i, (i < 10 ? 0.0 : 0.04 * (i - 10)) - 0.01 * line);
    curve.GetHeader()->SetNumber(CCurve::SECTION_MISCELLANEOUS, "Force constant", 2.0);
    curve.UpdateLimits(false);
    return curve.SaveToFile(path.string().c_str()) != FALSE;
}

// An I(V) curve from -1 V to 1 V, I = V + 0.3 nA with a spike of 5 nA at 0.5 V.
bool WriteSpikedCurve(const fs::path& path)
{
    CCurveIV curve("V", "nA", 0);
    curve.SetSize(1, POINTS, true);
    for (int i = 0; i < POINTS; ++i)
    {
        const double lfV = -1.0 + 0.1 * i;
        curve.SetPoint(0, i, lfV, lfV + 0.3 + (i == 15 ? 5.0 : 0.0));
    }
    curve.UpdateLimits(false);
    return curve.SaveToFile(path.string().c_str()) != FALSE;
}

// A height-voltage sweep from -2 V up to 0 V, Z = 1.5 nm + 0.5 nm/V x V on the way there and
// 0.2 nm more on the way back.
bool WriteSweepToZero(const fs::path& path)
{
    CCurveZV curve("V", "nm", 0);
    curve.SetSize(2, 11, true);
    for (int iLine = 0; iLine < 2; ++iLine)
        for (int i = 0; i < 11; ++i)
        {
            const double lfV = -2.0 + 0.2 * i;
            curve.SetPoint(iLine, i, lfV, 1.5 + 0.2 * iLine + 0.5 * lfV);
        }
    curve.UpdateLimits(false);
    return curve.SaveToFile(path.string().c_str()) != FALSE;
}

// A profile of 40000 points over 10 nm, a sine of amplitude 2 nm with 8 periods.
bool WriteLongProfile(const fs::path& path)
{
    constexpr int LENGTH = 40000;
    CCurveProfile curve("nm", "nm", 0);
    curve.SetSize(1, LENGTH, true);
    for (int i = 0; i < LENGTH; ++i)
        curve.SetPoint(0, i, 10.0 * i / LENGTH, 2.0 * std::sin(2.0 * std::numbers::pi * 8.0 * i / LENGTH));
    curve.UpdateLimits(false);
    return curve.SaveToFile(path.string().c_str()) != FALSE;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
} // namespace

// A force curve is brought to zero force and zero distance from either end or by a typed offset,
// then shown against the tip-sample distance; Reset gives back the curve as it was read.
TEST_F(CurveToolsThreeTour, AForceCurveIsFittedToZeroAndShownAgainstTheDistanceAndResetBringsItBack)
{
    ASSERT_TRUE(WriteForceCurve(DataFolder() / "approach.fz.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "approach.fz.cur").string()}));
    ASSERT_TRUE(Activate("approach.fz.cur"));
    ASSERT_NE(FrontCurve(), nullptr);

    // The deflection at the far end (Z 20 nm) of each line becomes 0.
    ASSERT_TRUE(Redrawn("Process/Fit force to zero/Z maximum"));
    EXPECT_NEAR(Y(0, POINTS - 1), 0.0, 1e-12);
    EXPECT_NEAR(Y(1, POINTS - 1), 0.0, 1e-12);
    EXPECT_NEAR(Y(0, 0), -0.4, 1e-12);
    // The deflection at Z 0 becomes 0.
    ASSERT_TRUE(Redrawn("Process/Fit force to zero/Z minimum"));
    EXPECT_NEAR(Y(0, 0), 0.0, 1e-12);
    EXPECT_NEAR(Y(1, POINTS - 1), 0.4, 1e-12);
    ASSERT_TRUE(Redrawn("Process/Fit force to zero/Arbitrary offset...", "Arbitrary Offset",
                        [](CTourControls& dialog)
                        {
                            EXPECT_TRUE(dialog.Type(IDC_EDIT_INSERT_VALUE_VALUE, "1"));
                            EXPECT_TRUE(dialog.Press(IDOK));
                        }));
    EXPECT_NEAR(Y(0, 0), -1.0, 1e-12);
    EXPECT_NEAR(Y(0, POINTS - 1), -0.6, 1e-12);

    // Z: the largest end goes to 0, then the smallest, then 5 nm are taken off.
    ASSERT_TRUE(Redrawn("Process/Fit distance to zero/Z maximum"));
    EXPECT_DOUBLE_EQ(X(0, POINTS - 1), 0.0);
    EXPECT_DOUBLE_EQ(X(0, 0), -20.0);
    ASSERT_TRUE(Redrawn("Process/Fit distance to zero/Z minimum"));
    EXPECT_DOUBLE_EQ(X(0, 0), 0.0);
    ASSERT_TRUE(Redrawn("Process/Fit distance to zero/Arbitrary offset...", "Arbitrary Offset",
                        [](CTourControls& dialog)
                        {
                            EXPECT_TRUE(dialog.Type(IDC_EDIT_INSERT_VALUE_VALUE, "5"));
                            EXPECT_TRUE(dialog.Press(IDOK));
                        }));
    EXPECT_DOUBLE_EQ(X(0, 0), -5.0);
    EXPECT_DOUBLE_EQ(X(1, POINTS - 1), 15.0);

    // Against the distance the curve is calibrated first (25 nm/V with the lever's 2 N/m): out
    // of contact the tip moves with Z, in contact with the hard sample it moves no more.
    ASSERT_TRUE(Redrawn("Process/Force vs tip-sample distance", "Calibrate FZ curve",
                        [](CTourControls& calibrate)
                        {
                            EXPECT_EQ(calibrate.GetText(IDC_SELECTFZ_LEVER), "2");
                            EXPECT_TRUE(calibrate.Type(IDC_EDIT_FACTOR, "25"));
                            EXPECT_TRUE(calibrate.Press(IDC_BUTTON_ACOTAFZ_OK));
                        }));
    const auto* pForce = dynamic_cast<const CCurveFZ*>(FrontCurve());
    ASSERT_NE(pForce, nullptr);
    EXPECT_TRUE(pForce->m_bForceDistance);
    EXPECT_EQ(pForce->GetYUnit(), "nN");
    EXPECT_NEAR(std::fabs(X(0, 1) - X(0, 0)), 1.0, 1e-9);
    EXPECT_NEAR(X(0, POINTS - 1) - X(0, POINTS - 2), 0.0, 1e-9);
    EXPECT_FALSE(Menu("Process/Force vs tip-sample distance"))
        << "a curve shown so once is not shown so again";

    ASSERT_TRUE(Redrawn("Process/Reset"));
    EXPECT_DOUBLE_EQ(X(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(X(0, POINTS - 1), 20.0);
    EXPECT_NEAR(Y(0, POINTS - 1), 0.4, 1e-12);
    EXPECT_NEAR(Y(1, 0), -0.01, 1e-12);
    EXPECT_EQ(FrontCurve()->GetYUnit(), "V");
}

// An I(V) curve is offset to no current at 0 V, smoothed, turned round in X and shown as its
// normalised derivative over an interval the user sets; a recalibration and the curve as an image
// open in windows of their own, and two curves merge into one.
TEST_F(CurveToolsThreeTour, AnIVCurvesProcessesChangeItInPlaceOrOpenTheirResultsInWindowsOfTheirOwn)
{
    ASSERT_TRUE(WriteSpikedCurve(DataFolder() / "spiked.iv.cur"));
    ASSERT_TRUE(WriteSpikedCurve(DataFolder() / "other.iv.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "other.iv.cur").string(), (DataFolder() / "spiked.iv.cur").string()}));
    ASSERT_TRUE(Activate("spiked.iv.cur"));
    CMDIChildWnd* pSpiked = ActiveWindow();

    ASSERT_TRUE(Redrawn("Process/Offset"));
    EXPECT_NEAR(Y(0, 10), 0.0, 1e-12) << "no current at 0 V";
    EXPECT_NEAR(Y(0, 15), 5.5, 1e-12);
    ASSERT_TRUE(Redrawn("Process/Smooth"));
    EXPECT_LT(Y(0, 15), 4.0) << "the spike is spread over its neighbours";
    EXPECT_GT(Y(0, 14), 0.5);
    ASSERT_TRUE(Redrawn("Process/Reverse X Axis"));
    EXPECT_NEAR(X(0, 0), 1.0, 1e-12);
    EXPECT_NEAR(X(0, POINTS - 1), -1.0, 1e-12);
    ASSERT_TRUE(Redrawn("Process/Reset"));
    EXPECT_NEAR(X(0, 0), -1.0, 1e-12);
    EXPECT_NEAR(Y(0, 15), 5.8, 1e-12);

    // The derivative's interval as points: the normalised derivative follows it.
    OnDialog("Derivate Settings",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Check(IDC_RADIO_DERIVATE_POINTS, true));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_DERIVATE_POINTS, "2"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Settings/Derivate settings..."));
    ASSERT_TRUE(Redrawn("Display/Normalized Derivate"));
    EXPECT_TRUE(FrontCurve()->IsDerivateNormalizeState());
    const double lfNarrow = Y(0, 15);
    ASSERT_TRUE(Redrawn("Display/IV"));
    OnDialog("Derivate Settings",
             [](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_DERIVATE_POINTS), "2") << "the interval set is kept";
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_DERIVATE_POINTS, "5"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Settings/Derivate settings..."));
    ASSERT_TRUE(Redrawn("Display/Normalized Derivate"));
    EXPECT_NE(Y(0, 15), lfNarrow) << "a wider interval smooths the spike's slope";
    ASSERT_TRUE(Redrawn("Display/IV"));

    // Recalibrate: X doubled into a new window.
    std::size_t nWindows = Windows().size();
    OnDialog("Recalibrate",
             [](CTourControls& sheet)
             {
                 EXPECT_TRUE(sheet.Type(IDC_RECALIBRATE_FACTOR, "2"));
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Recalibrate..."));
    ASSERT_EQ(Windows().size(), nWindows + 1) << WindowTitles();
    ASSERT_NE(ActiveWindow(), pSpiked);
    constexpr int LINEAR = CCurve::SCALE_LINEAR;
    ASSERT_NE(FrontCurve(), nullptr);
    EXPECT_NEAR(FrontCurve()->GetMaxX(LINEAR, LINEAR) - FrontCurve()->GetMinX(LINEAR, LINEAR), 4.0, 1e-9);

    // The curve as an image: one row of its points.
    ASSERT_TRUE(Activate(pSpiked));
    nWindows = Windows().size();
    ASSERT_TRUE(Menu("Process/Curve to Image"));
    ASSERT_EQ(Windows().size(), nWindows + 1) << WindowTitles();
    auto* pImageView = dynamic_cast<CSTMView*>(ActiveView());
    ASSERT_NE(pImageView, nullptr) << WindowTitles();
    ASSERT_NE(pImageView->GetImage(), nullptr);
    EXPECT_EQ(pImageView->GetImage()->GetRows(), 1);
    EXPECT_EQ(pImageView->GetImage()->GetColumns(), POINTS);
    EXPECT_TRUE(WaitForPicture(pImageView, "the curve as an image", &TourPicture_t::ShowsSomething));

    // Both curves (and the recalibrated one) merged: a line from each.
    ASSERT_TRUE(Activate(pSpiked));
    OnDialog("SPM IMAGE Selection",
             [](CTourControls& select)
             {
                 EXPECT_TRUE(select.Press(IDC_BUTTON_STM_SELECT_ALL));
                 EXPECT_TRUE(select.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Merge Curves"));
    CMDIChildWnd* pMerged = WindowTitled("Merged Curves");
    ASSERT_NE(pMerged, nullptr) << WindowTitles();
    const auto* pMergedView = dynamic_cast<CCurveView*>(ViewOf(pMerged));
    ASSERT_NE(pMergedView, nullptr);
    EXPECT_EQ(pMergedView->GetCurve()->GetNumberOfLines(), 3);
}

// A height-voltage curve is offset to no height at 0 V, also where its sweeps end there; Reset
// gives back the heights as they were read.
TEST_F(CurveToolsThreeTour, AHeightVoltageCurveIsOffsetToNoHeightAtZeroVolts)
{
    ASSERT_TRUE(WriteSweepToZero(DataFolder() / "to-zero.zv.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "to-zero.zv.cur").string()}));
    ASSERT_TRUE(Activate("to-zero.zv.cur"));
    ASSERT_TRUE(Redrawn("Process/Offset"));
    for (int iLine = 0; iLine < 2; ++iLine)
        for (int i = 0; i < 11; ++i)
            EXPECT_NEAR(Y(iLine, i), 0.5 * X(iLine, i), 1e-12) << "line " << iLine << ", point " << i;
    EXPECT_TRUE(ActiveView()->GetDocument()->IsModified());
    ASSERT_TRUE(Redrawn("Process/Reset"));
    EXPECT_NEAR(Y(0, 10), 1.5, 1e-12);
    EXPECT_NEAR(Y(1, 0), 0.7, 1e-12);
}

// A profile longer than the program's FFT takes shows its spectrum, and the spectrum opens in a
// window of its own: 20000 frequencies, the sine's 2 nm at its 8 periods.
TEST_F(CurveToolsThreeTour, ALongProfilesFourierTransformOpensItsSpectrum)
{
    ASSERT_TRUE(WriteLongProfile(DataFolder() / "long.prf.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "long.prf.cur").string()}));
    ASSERT_TRUE(Activate("long.prf.cur"));
    const size_t nWindows = Windows().size();
    OnDialog("Fourier Transform",
             [](CTourControls& transform)
             {
                 EXPECT_TRUE(transform.Press(IDC_BUTTON_CREATE_WINDOW));
                 EXPECT_TRUE(transform.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Fourier Transform..."));
    ASSERT_EQ(Windows().size(), nWindows + 1) << WindowTitles();
    const CCurve* pSpectrum = FrontCurve();
    ASSERT_NE(pSpectrum, nullptr);
    ASSERT_EQ(pSpectrum->GetNumberOfPoints(0), 20000);
    EXPECT_NEAR(Y(0, 8), 2.0, 1e-6);
    EXPECT_NEAR(Y(0, 7), 0.0, 1e-6);
    EXPECT_NEAR(Y(0, 9), 0.0, 1e-6);
}

// A profile shows its derivative and, from its display toolbar, itself again; its line fit changes
// it in place and Reset gives it back.
TEST_F(CurveToolsThreeTour, AProfileShowsItsDerivativeAndItselfAgainAndResetUndoesItsLineFit)
{
    ASSERT_TRUE(tour_files::WriteProfileCurve(DataFolder() / "section.prf.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "section.prf.cur").string()}));
    ASSERT_TRUE(Activate("section.prf.cur"));
    ASSERT_NE(FrontCurve(), nullptr);
    const double lfFirst = Y(0, 0);
    const double lfLast = Y(0, POINTS - 1);

    ASSERT_TRUE(Redrawn("Display/Derivate"));
    EXPECT_EQ(FrontCurve()->GetStateName(), CString("Derivate state"));
    EXPECT_EQ(TourTest::MenuState({"Display", "Derivate"}) & MF_CHECKED, MF_CHECKED);

    TourPicture_t derivative;
    ASSERT_TRUE(WaitForPicture(ActiveView(), "the derivative", &TourPicture_t::ShowsSomething, &derivative));
    ASSERT_TRUE(ToolBarButton(ID_CURVE_SHOW_NORMAL));
    ASSERT_TRUE(WaitForPicture(ActiveView(), "the profile again",
                               [&derivative](const TourPicture_t& now)
                               { return now.ShowsSomething() && !(now == derivative); }));
    EXPECT_EQ(FrontCurve()->GetStateName(), CString("Normal state"));
    EXPECT_DOUBLE_EQ(Y(0, 0), lfFirst);
    EXPECT_DOUBLE_EQ(Y(0, POINTS - 1), lfLast);

    ASSERT_TRUE(Redrawn("Process/FitLine"));
    EXPECT_TRUE(ActiveView()->GetDocument()->IsModified());
    EXPECT_NE(Y(0, POINTS - 1) - Y(0, 0), lfLast - lfFirst) << "the line fit leaves the profile as it was";

    ASSERT_TRUE(Redrawn("Process/Reset"));
    EXPECT_DOUBLE_EQ(Y(0, 0), lfFirst);
    EXPECT_DOUBLE_EQ(Y(0, POINTS - 1), lfLast);
}

// A current-distance curve shows its logarithm and its derivative, a height-voltage curve its
// derivative, and each its own state again from the item named after its kind; a curve of no kind
// comes back from its toolbar.
TEST_F(CurveToolsThreeTour, TypedAndUntypedCurvesShowTheirOtherStatesAndThemselvesAgain)
{
    ASSERT_TRUE(tour_files::WriteCurrentDistanceCurve(DataFolder() / "approach.iz.cur"));
    ASSERT_TRUE(tour_files::WriteHeightVoltageCurve(DataFolder() / "sweep.zv.cur"));
    ASSERT_TRUE(tour_files::WriteGenericCurve(DataFolder() / "shift.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "approach.iz.cur").string(), (DataFolder() / "sweep.zv.cur").string(),
                       (DataFolder() / "shift.cur").string()}));
    struct Case_t
    {
        const char* pszTitle;
        std::vector<std::pair<std::vector<std::string>, const char*>> arrStates;
        std::vector<std::string> arrNormal;
    };
    const Case_t cases[] = {
        {"approach.iz.cur",
         {{{"Display", "Logarithm"}, "Logarize state"}, {{"Display", "dI/dZ"}, "Derivate state"}},
         {"Display", "IZ"}},
        {"sweep.zv.cur", {{{"Display", "dZ/dV"}, "Derivate state"}}, {"Display", "ZV"}},
    };
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszTitle);
        ASSERT_TRUE(Activate(test.pszTitle));
        ASSERT_NE(FrontCurve(), nullptr);
        const double lfLast = Y(0, POINTS - 1);
        for (const auto& [arrItem, pszState] : test.arrStates)
        {
            ASSERT_TRUE(Redrawn(arrItem));
            EXPECT_EQ(FrontCurve()->GetStateName(), CString(pszState)) << arrItem.back();
            ASSERT_TRUE(Redrawn(test.arrNormal));
            EXPECT_EQ(FrontCurve()->GetStateName(), CString("Normal state"));
            EXPECT_DOUBLE_EQ(Y(0, POINTS - 1), lfLast);
        }
    }

    // A curve of no kind has no item of its own state: its display toolbar shows it again.
    ASSERT_TRUE(Activate("shift.cur"));
    const double lfLast = Y(0, POINTS - 1);
    ASSERT_TRUE(Redrawn("Display/Derivate"));
    EXPECT_EQ(FrontCurve()->GetStateName(), CString("Derivate state"));
    TourPicture_t derivative;
    ASSERT_TRUE(WaitForPicture(ActiveView(), "the derivative", &TourPicture_t::ShowsSomething, &derivative));
    ASSERT_TRUE(ToolBarButton(ID_CURVE_SHOW_NORMAL));
    ASSERT_TRUE(WaitForPicture(ActiveView(), "the curve again",
                               [&derivative](const TourPicture_t& now)
                               { return now.ShowsSomething() && !(now == derivative); }));
    EXPECT_EQ(FrontCurve()->GetStateName(), CString("Normal state"));
    EXPECT_DOUBLE_EQ(Y(0, POINTS - 1), lfLast);
}

// Copy gives the curve's numbers and its picture, Copy as image the picture alone; the page's
// margins are set up, the print is a PDF page and so is its preview.
TEST_F(CurveToolsThreeTour, ACurveIsCopiedAsNumbersOrAsAPictureAndPrintedWithinTheMarginsSetUp)
{
    ASSERT_TRUE(WriteSpikedCurve(DataFolder() / "spiked.iv.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "spiked.iv.cur").string()}));
    ASSERT_TRUE(Activate("spiked.iv.cur"));
    ASSERT_TRUE(WaitForPicture(ActiveView(), "the curve", &TourPicture_t::ShowsSomething));

    QClipboard* pClipboard = QGuiApplication::clipboard();
    pClipboard->clear();
    ASSERT_TRUE(Menu("Edit/Copy to clipboard"));
    ASSERT_TRUE(WaitFor("the curve's numbers on the clipboard",
                        [pClipboard] { return !pClipboard->text().isEmpty(); }));
    const std::string strText = pClipboard->text().toStdString();
    EXPECT_EQ(strText, std::string(FrontCurve()->CopyAsText().GetString()));
    EXPECT_FALSE(pClipboard->image().isNull());

    ASSERT_NO_FATAL_FAILURE(ExpectCopiedAsImageAlone());

    SetPageSetupTestHook(
        [](PAGESETUPDLG* pSetup)
        {
            EXPECT_EQ(pSetup->rtMargin.left, 1000);
            pSetup->rtMargin = {2000, 2500, 2000, 2500};
            return TRUE;
        });
    const ::testing::AssertionResult setUp = Menu("File/Page Setup...");
    SetPageSetupTestHook({});
    ASSERT_TRUE(setUp);
    EXPECT_EQ(dynamic_cast<CCurveView*>(ActiveView())->GetPageMargins().top, 2500);

    const fs::path pdf = DataFolder().parent_path() / "curve.pdf";
    SetPrintDialogTestHook([&pdf](bool) { return PathText(pdf); });
    const ::testing::AssertionResult printed = Menu("File/Print...");
    SetPrintDialogTestHook({});
    ASSERT_TRUE(printed);
    const std::string bytes = ReadFile(pdf);
    ASSERT_EQ(bytes.rfind("%PDF-", 0), 0u) << "no PDF written";
    EXPECT_NE(bytes.find("/Type /Page\n"), std::string::npos);
    EXPECT_GT(bytes.size(), 2000u) << "a page with the curve's picture";

    // The preview draws the same page as the print.
    const fs::path preview = DataFolder().parent_path() / "curve-preview.pdf";
    bool bAskedForPreview = false;
    SetPrintDialogTestHook(
        [&](bool bPreview)
        {
            bAskedForPreview = bPreview;
            return PathText(preview);
        });
    const ::testing::AssertionResult previewed = Menu("File/Print Preview");
    SetPrintDialogTestHook({});
    ASSERT_TRUE(previewed);
    EXPECT_TRUE(bAskedForPreview);
    const std::string previewBytes = ReadFile(preview);
    ASSERT_EQ(previewBytes.rfind("%PDF-", 0), 0u) << "no preview drawn";
    EXPECT_NE(previewBytes.find("/Type /Page\n"), std::string::npos);
    EXPECT_GT(previewBytes.size(), 2000u) << "a preview with the curve's picture";
}

// A current-distance curve hides and shows its barrier heights; of a generic curve of two lines
// the average line opens in its own window, and two frequency-shift ramps are inverted together.
TEST_F(CurveToolsThreeTour, ABarrierHeightIsHiddenAndShownAnAverageLineOpensAndTwoRampsAreInvertedTogether)
{
    CCurveIZ distance("nm", "nA", 0);
    distance.SetSize(2, POINTS, true);
    for (int line = 0; line < 2; ++line)
        for (int i = 0; i < POINTS; ++i)
            distance.SetPoint(line, i, 0.05 * i, (1.0 + line) * std::exp(-2.0 * 0.05 * i));
    distance.UpdateLimits(false);
    ASSERT_TRUE(distance.SaveToFile(PathText(DataFolder() / "approach.iz.cur")));
    CCurve lines("nm", "Hz", 0);
    lines.SetSize(2, POINTS, true);
    for (int line = 0; line < 2; ++line)
        for (int i = 0; i < POINTS; ++i)
            lines.SetPoint(line, i, i, line == 0 ? i : 3.0 * i);
    lines.UpdateLimits(false);
    ASSERT_TRUE(lines.SaveToFile(PathText(DataFolder() / "lines.cur")));
    ASSERT_TRUE(tour_files::WriteFrequencyShiftRamp(DataFolder() / "first shift.cur"));
    ASSERT_TRUE(tour_files::WriteFrequencyShiftRamp(DataFolder() / "second shift.cur"));
    ASSERT_TRUE(
        Start({(DataFolder() / "approach.iz.cur").string(), (DataFolder() / "lines.cur").string(),
               (DataFolder() / "first shift.cur").string(), (DataFolder() / "second shift.cur").string()}));

    ASSERT_TRUE(Activate("approach.iz.cur"));
    const auto barrierShown = []
    { return dynamic_cast<const CCurveIZ*>(FrontCurve())->GetShowBarrierHeight(); };
    ASSERT_NE(dynamic_cast<const CCurveIZ*>(FrontCurve()), nullptr);
    EXPECT_TRUE(barrierShown());
    ASSERT_TRUE(Redrawn("Display/Show Barrier height"));
    EXPECT_FALSE(barrierShown());
    ASSERT_TRUE(Redrawn("Display/Show Barrier height"));
    EXPECT_TRUE(barrierShown());

    // The average of I = Z and I = 3 Z: 2 Z, in a window of its own.
    ASSERT_TRUE(Activate("lines.cur"));
    ASSERT_TRUE(Menu("Process/Average Line"));
    CMDIChildWnd* pAverage = WindowTitled("Average line from");
    ASSERT_NE(pAverage, nullptr) << WindowTitles();
    const auto* pAverageView = dynamic_cast<CCurveView*>(ViewOf(pAverage));
    ASSERT_NE(pAverageView, nullptr);
    ASSERT_EQ(pAverageView->GetCurve()->GetNumberOfLines(), 1);
    EXPECT_NEAR(pAverageView->GetCurve()->GetY(0, 10), 20.0, 1e-9);

    // Both ramps chosen: the inversion opens its two results (the calibrated shift and the force)
    // for each.
    ASSERT_TRUE(Activate("first shift.cur"));
    const std::size_t nWindows = Windows().size();
    OnDialog("SPM IMAGE Selection",
             [](CTourControls& select)
             {
                 EXPECT_TRUE(select.Press(IDC_BUTTON_STM_SELECT_ALL));
                 EXPECT_TRUE(select.Press(IDOK));
             });
    OnDialog("FM-AFM Inversion Procedure", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDOK)); });
    ASSERT_TRUE(Menu("Process/Multiple FM-AFM Inversion Procedure..."));
    EXPECT_EQ(Windows().size(), nWindows + 4) << WindowTitles();
}
