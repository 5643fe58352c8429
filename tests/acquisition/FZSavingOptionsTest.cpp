#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CurveDisplayFixture.h"
#include "acquisition/AcquisitionPoints.h"
#include "acquisition/Comments.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/DADoc.h"
#include "acquisition/FZSavingOptions.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/SavingOptions.h"
#include "data/Curve.h"
#include "data/CurveIV.h"
#include "data/ImageSTM.h"
#include "data/LithoCurves.h"
#include "foundation/ImageHeader.h"
#include "foundation/Measure.h"
#include "foundation/RealPointWithUnits.h"

namespace fs = std::filesystem;

namespace
{
// Saving into the test's folder under base name "tip" from number 0007.
class FZSavingOptionsTest : public CurveDAArrayBuildTest
{
protected:
    void SetUp() override
    {
        CurveDAArrayBuildTest::SetUp();
        m_options.SetFolder(m_folder.Path().string().c_str());
        m_options.SetName("tip");
        m_options.SetNumber("0007");
        SetSavingOptions(&m_options);
    }
    void TearDown() override
    {
        SetSavingOptions(nullptr);
        CurveDAArrayBuildTest::TearDown();
    }
    // Three force curves of 16 points whose samples tell their curve apart.
    void FillRun()
    {
        CCurveDAArray& array = Run(3, 16);
        CCurveAcqSettings& s = Settings();
        s.m_lfInitialValue = s.m_lfFinalValue = 30.0;
        for (int c = 0; c < 3; c++)
        {
            s.m_pInitialStates[static_cast<size_t>(c)].m_lfZ = 10.0 * (c + 1);
            for (int p = 0; p < 16; p++)
            {
                array.SetForwardValue(c, 0, p, static_cast<float>(1000 * c + p));
                array.SetBackwardValue(c, 0, p, static_cast<float>(-1000 * c - p));
            }
        }
    }
    fs::path PathOf(const std::string& strName) const { return m_folder.Path() / strName; }
    std::unique_ptr<CCurve> ReadBack(const std::string& strName) const
    {
        return ReadCurveFile(PathOf(strName));
    }

    CSavingOptions m_options;
};

// The one graph of a saved file, with a failure when the file does not open or read.
std::unique_ptr<CGraph> ReadGraphFile(const fs::path& path)
{
    CZoltStream stream;
    EXPECT_TRUE(stream.Open(path.string().c_str())) << path;
    CGraph* pGraph = nullptr;
    EXPECT_EQ(CGraphReader().ReadSingleGraph(&stream, &pGraph, nullptr, GRAPH_FILE_TYPE_NONE), GRAPH_READ_OK)
        << path;
    return std::unique_ptr<CGraph>(pGraph);
}

std::unique_ptr<CImageSTM> ReadImageFile(const fs::path& path)
{
    std::unique_ptr<CGraph> pGraph = ReadGraphFile(path);
    if (!pGraph || !pGraph->IsImageSTM())
        return nullptr;
    return std::unique_ptr<CImageSTM>(static_cast<CImageSTM*>(pGraph.release()));
}

// The one file of the folder whose name ends so; empty with a failure when there is not one.
fs::path OnlyFileEndingIn(const fs::path& folder, const std::string& strEnd)
{
    std::vector<fs::path> arrFound;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().ends_with(strEnd))
            arrFound.push_back(entry.path());
    EXPECT_EQ(arrFound.size(), 1u) << strEnd;
    return arrFound.size() == 1 ? arrFound.front() : fs::path();
}
} // namespace

TEST_F(FZSavingOptionsTest, EveryCurveAndTheAverageGoUnderTheirNumbersAndReadBackEqual)
{
    FillRun();
    CFZSavingOptions options(CURVE_KIND_NAME_FZ);
    options.SetSaveFlags(0, CFZSavingOptions::SAVE_CURVES | CFZSavingOptions::SAVE_AVERAGE);
    options.SaveCurves(true, false, false, -1, false);
    ASSERT_FALSE(m_arrMessages.empty());
    EXPECT_EQ(m_arrMessages.back(), "Saved successfully");
    for (const char* pszName : {"tip_0007_Normal Force.fz.cur", "tip_0008_Normal Force.fz.cur",
                                "tip_0009_Normal Force.fz.cur", "tip_0010_Normal Force_Avg.fz.cur"})
        EXPECT_TRUE(fs::is_regular_file(PathOf(pszName))) << pszName;
    EXPECT_EQ(m_options.GetNumber(), "0011");

    // The second curve as the display builds it, against what the file holds.
    std::unique_ptr<CCurve> pExpected(m_pData->GetCurve(0)->Clone());
    Settings().m_pCurveDAArray->BuildCurve(0, 1, pExpected.get(), 0);
    auto pRead = ReadBack("tip_0008_Normal Force.fz.cur");
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(pRead->IsCurveFZ());
    ASSERT_EQ(pRead->GetNumberOfLines(), 2);
    ASSERT_EQ(pRead->GetNumberOfPoints(-1), 16);
    // The display holds single-precision points; the file's 15 digits give each back exactly.
    for (int k = 0; k < 2; k++)
        for (int i = 0; i < 16; i++)
        {
            EXPECT_EQ(static_cast<float>(pRead->GetX(k, i)), static_cast<float>(pExpected->GetX(k, i)))
                << k << i;
            EXPECT_EQ(static_cast<float>(pRead->GetY(k, i)), static_cast<float>(pExpected->GetY(k, i)))
                << k << i;
        }
    EXPECT_EQ(pRead->GetY(0, 3), Scaled(1003));
    EXPECT_EQ(pRead->GetXUnit(), "nm");
    EXPECT_EQ(pRead->GetYUnit(), "V");
    CImageHeader& h = *pRead->GetHeader();
    EXPECT_EQ(h.GetString("Control", "Index of this Curve"), "2");
    EXPECT_EQ(h.GetNumber("Control", "Number of Curves in this serie"), 3.0);
    EXPECT_EQ(h.GetNumber("Control", "Z initial value (nm)"), 20.0);
    auto pAverage = ReadBack("tip_0010_Normal Force_Avg.fz.cur");
    ASSERT_NE(pAverage, nullptr);
    EXPECT_EQ(pAverage->GetHeader()->GetString("Control", "Index of this Curve"), "Average");
    EXPECT_EQ(pAverage->GetY(0, 3), Scaled(1003));
    EXPECT_LT(pAverage->GetHeader()->FindKey("Control", "Z initial value (nm)"), 0);
}

TEST_F(FZSavingOptionsTest, ViewsThatWouldShareANameAndUnsafeChannelNamesGetNamesOfTheirOwn)
{
    AddTestInputChannel(*m_doc.GetChannelsManagerInput(), "Tip/Bias\\x\x01", 3, 4, "Channel 4");
    MakeData("[FZ View settings]\n  FZ Number of Views: 4\n"
             "  FZ Channel for view#1: Normal Force\n  FZ Selected unit for view#1: V\n"
             "  FZ Channel for view#2: Normal Force\n  FZ Selected unit for view#2: V\n"
             "  FZ Channel for view#3: Tip/Bias\\x\x01\n  FZ Selected unit for view#3: V\n"
             "  FZ Channel for view#4: Current\n  FZ Selected unit for view#4: V\n");
    FillRun();
    CFZSavingOptions options(CURVE_KIND_NAME_FZ);
    for (int v = 0; v < 4; v++)
        options.SetSaveFlags(v, CFZSavingOptions::SAVE_CURVES);
    options.SaveCurves(true, true, false, -1, false);
    EXPECT_EQ(m_arrMessages.back(), "Saved successfully");
    for (const char* pszName : {"tip_0007_Normal Force.fz.cur", "tip_0007_Normal Force_2.fz.cur",
                                "tip_0007_Tip_Bias_x_.fz.cur", "tip_0007_Current.fz.cur"})
        EXPECT_TRUE(fs::is_regular_file(PathOf(pszName))) << pszName;
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()),
              4 + CURVE_KIND_COUNT * 2);
    // One curve index: one number.
    EXPECT_EQ(m_options.GetNumber(), "0008");
}

TEST_F(FZSavingOptionsTest, EveryFileOfASaveCarriesTheCommentsAndAShownRunLeavesThemForIt)
{
    FillRun();
    CDADoc doc;
    SetDADoc(&doc);
    CComments& comments = *doc.GetComments();
    comments.SetKept(false);
    comments.SetText("tip B, 4 K");
    // Showing the run builds the display curves and their headers: the comments stay.
    Settings().m_pCurveDAArray->BuildAllViews(0, 0);
    Settings().m_pCurveDAArray->BuildAllViews(1, 0);
    EXPECT_EQ(comments.GetText(), "tip B, 4 K");

    CFZSavingOptions options(CURVE_KIND_NAME_FZ);
    options.SetSaveFlags(0, CFZSavingOptions::SAVE_CURVES | CFZSavingOptions::SAVE_AVERAGE |
                                CFZSavingOptions::SAVE_IMAGE);
    options.SaveCurves(true, false, false, -1, false);
    for (const char* pszName :
         {"tip_0007_Normal Force.fz.cur", "tip_0008_Normal Force.fz.cur", "tip_0010_Normal Force_Avg.fz.cur"})
    {
        auto pRead = ReadBack(pszName);
        ASSERT_NE(pRead, nullptr) << pszName;
        EXPECT_EQ(pRead->GetComments(), "tip B, 4 K") << pszName;
    }
    // The images of the curves, written after the curves, carry them too.
    for (const char* pszEnd : {"_Normal Force.f.stp", "_Normal Force.b.stp"})
    {
        const auto pImage = ReadImageFile(OnlyFileEndingIn(m_folder.Path(), pszEnd));
        ASSERT_NE(pImage, nullptr) << pszEnd;
        EXPECT_EQ(pImage->GetComments(), "tip B, 4 K") << pszEnd;
    }
    // Taken once: the next save carries the blank the comments were left with, not the old text.
    EXPECT_EQ(comments.GetText(), " ");
    options.SaveCurves(true, true, false, -1, false);
    auto pNext = ReadBack("tip_0011_Normal Force.fz.cur");
    ASSERT_NE(pNext, nullptr);
    EXPECT_NE(pNext->GetComments(), "tip B, 4 K");

    // A processed curve takes them too.
    comments.SetText("after the fit");
    std::unique_ptr<CCurve> pProcessed(m_pData->GetCurve(0)->Clone());
    pProcessed->SetComments("built earlier");
    const CString strPath = m_pData->SaveProcessedCurve(pProcessed.get());
    auto pRead = ReadCurveFile(strPath.GetString());
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetComments(), "after the fit");
    SetDADoc(nullptr);
}

TEST_F(FZSavingOptionsTest, AFileNotWrittenIsListedAndTheOthersStillGo)
{
    FillRun();
    // A folder where the second curve's file would go: that file cannot replace it.
    fs::create_directory(PathOf("tip_0008_Normal Force.fz.cur"));
    CFZSavingOptions options(CURVE_KIND_NAME_FZ);
    options.SetSaveFlags(0, CFZSavingOptions::SAVE_CURVES);
    options.SaveCurves(true, false, false, -1, false);
    const CString strFailed = (m_folder.Path() / "tip_0008_Normal Force.fz.cur").string().c_str();
    EXPECT_EQ(m_arrMessages.back(), "Problems saving files:\n" + strFailed + "\n");
    EXPECT_TRUE(fs::is_regular_file(PathOf("tip_0007_Normal Force.fz.cur")));
    EXPECT_TRUE(fs::is_regular_file(PathOf("tip_0009_Normal Force.fz.cur")));
    EXPECT_TRUE(fs::is_directory(PathOf("tip_0008_Normal Force.fz.cur")));
    // Every curve index took its number, written or not.
    EXPECT_EQ(m_options.GetNumber(), "0010");

    // Nothing chosen: nothing written, and said so.
    options.SetSaveFlags(0, 0);
    options.SaveCurves(true, false, false, -1, false);
    EXPECT_EQ(m_arrMessages.back(), "No curves were saved");
    EXPECT_EQ(m_options.GetNumber(), "0013");
}

TEST_F(FZSavingOptionsTest, ChoicesComeFromTheNewerKeysOrTheOlderNumbersAndGoBackAsKeys)
{
    OpenPair(CURVE_KIND_IZ, "[IZ Dialog]\n  Number of IZ's: 6.7\n"
                            "[IZ Save Options]\n  View Type of save 2: 2\n  View Type of save 3: 1\n"
                            "  View 4 save curves: No\n  View 4 save average: No\n"
                            "  View 4 save image: Yes\n  View 4 save image with curves: No\n"
                            "  IV Type of save 1: 0\n  IV Type of save 2: 2\n  Save IV: Yes\n");
    {
        CFZSavingOptions options(CURVE_KIND_NAME_IZ);
        EXPECT_EQ(options.GetNumberOfCurves(), 6);
        // A view with neither form reads the older number as 0: curves and average.
        EXPECT_EQ(options.GetSaveFlags(0), CFZSavingOptions::SAVE_CURVES | CFZSavingOptions::SAVE_AVERAGE);
        EXPECT_EQ(options.GetSaveFlags(1), CFZSavingOptions::SAVE_AVERAGE);
        EXPECT_EQ(options.GetSaveFlags(2), 0);
        EXPECT_EQ(options.GetSaveFlags(3), CFZSavingOptions::SAVE_IMAGE);
        EXPECT_EQ(options.GetSaveFlags(8), 0);
        EXPECT_EQ(options.GetIVSaveFlags(), CFZSavingOptions::SAVE_CURVES);
        EXPECT_TRUE(options.GetSaveIV());
        options.SetSaveFlags(8, 15);
    }
    const auto entries = FileSection(CURVE_KIND_IZ, "IZ Save Options");
    auto value = [&](const std::string& strKey) { return ValueOf(entries, strKey); };
    EXPECT_EQ(value("IV Type of save 1"), "<missing>");
    EXPECT_EQ(value("IV Type of save 2"), "<missing>");
    EXPECT_EQ(value("Save IV curves"), "Yes");
    EXPECT_EQ(value("Save IV average"), "No");
    EXPECT_EQ(value("View 2 save average"), "Yes");
    EXPECT_EQ(value("View 2 save curves"), "No");
    EXPECT_EQ(value("View 8 save image with curves"), "No");
    EXPECT_EQ(value("Save IV"), "Yes");

    // Names: the kind part follows the curve's kind and state.
    CCurve plain("V", "V", 0);
    EXPECT_EQ(CFZSavingOptions::GetCurveSuffix(&plain, true), "_Avg.cur");
    EXPECT_EQ(CFZSavingOptions::GetIVSuffix(true, true), "_Avg.div.cur");
    EXPECT_EQ(CFZSavingOptions::FileNamePart("a/b\\c\td"), "a_b_c_d");
}

TEST_F(FZSavingOptionsTest, AProcessedCurveTakesTheSelectedViewsChannelAndItsStateInItsName)
{
    CCurveIV curve("V", "nA", 0);
    curve.SetSize(1, 4, true);
    curve.SetStateName(CCurve::STATE_DERIVATE_NORMALIZE);
    m_pData->SetSelectedView(0);
    const CString strExpected = (m_folder.Path() / "tip_0007_Normal_Force_Process.din.cur").string().c_str();
    EXPECT_EQ(m_pData->SaveProcessedCurve(&curve), strExpected);
    EXPECT_EQ(m_arrMessages.back(), "\n\n" + strExpected + "\nSaved successfully");
    EXPECT_TRUE(fs::is_regular_file(strExpected.GetString()));
    EXPECT_EQ(m_options.GetNumber(), "0008");

    // A folder in the way: said so, the path still given back, the number still advanced.
    fs::create_directory(PathOf("tip_0008_Normal_Force_Process.din.cur"));
    const CString strBlocked = m_pData->SaveProcessedCurve(&curve);
    EXPECT_EQ(m_arrMessages.back(), "Problems saving file:\n" + strBlocked);
    EXPECT_EQ(m_options.GetNumber(), "0009");
}

namespace
{
// Stands for the page that shows the curves: it fills each copy with a level of its own.
class CMarkingFiller : public CCurveSavingFiller
{
public:
    void FillCurveForSaving(int iView, int iCurve, CCurve* pCurve) override
    {
        m_arrAsked.emplace_back(iView, iCurve);
        for (int k = 0; k < pCurve->GetNumberOfLines(); ++k)
            for (int i = 0; i < pCurve->GetNumberOfPoints(k); ++i)
                pCurve->SetY(k, i, 100.0 * iView + iCurve);
    }
    std::vector<std::pair<int, int>> m_arrAsked;
};
} // namespace

TEST_F(FZSavingOptionsTest, ThePageThatShowsTheCurvesFillsWhatIsSaved)
{
    FillRun();
    CMarkingFiller filler;
    SetCurveSavingFiller(CURVE_KIND_FZ, &filler);
    CFZSavingOptions options(CURVE_KIND_NAME_FZ);
    options.SetSaveFlags(0, CFZSavingOptions::SAVE_CURVES | CFZSavingOptions::SAVE_AVERAGE);
    // No remote-control manager is there to be told: the save goes on.
    options.SaveCurves(true, false, false, -1, true);
    SetCurveSavingFiller(CURVE_KIND_FZ, nullptr);
    EXPECT_EQ(filler.m_arrAsked, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {0, -1}}));
    auto pSecond = ReadBack("tip_0008_Normal Force.fz.cur");
    ASSERT_NE(pSecond, nullptr);
    EXPECT_DOUBLE_EQ(pSecond->GetY(0, 3), 1.0);
    auto pAverage = ReadBack("tip_0010_Normal Force_Avg.fz.cur");
    ASSERT_NE(pAverage, nullptr);
    EXPECT_DOUBLE_EQ(pAverage->GetY(1, 0), -1.0);
    EXPECT_EQ(m_arrMessages.back(), "Saved successfully");
}

TEST_F(FZSavingOptionsTest, ARunThatBroughtNoCurveWritesNoAverage)
{
    FillRun();
    Settings().m_iNumberOfCurves = 0;
    CFZSavingOptions options(CURVE_KIND_NAME_FZ);
    options.SetSaveFlags(0, CFZSavingOptions::SAVE_CURVES | CFZSavingOptions::SAVE_AVERAGE);
    options.SaveCurves(true, false, false, -1, false);
    for (const auto& entry : fs::directory_iterator(m_folder.Path()))
        EXPECT_NE(entry.path().extension(), ".cur") << entry.path();
    EXPECT_EQ(m_arrMessages.back(), "No curves were saved");
    EXPECT_EQ(m_options.GetNumber(), "0007") << "nothing written, no number used";
}

namespace
{
constexpr int IMAGE_CURVES = 64;
constexpr int IMAGE_POINTS = 256;

// The raw value of point j of line l of curve c; curve 5's point 7 lies beyond the DAC range.
double ImageRaw(int c, int j, int l)
{
    if (c == 5 && j == 7 && l < 2)
        return l == 0 ? 40000.0 : -40000.0;
    return 100.0 * c + j - 5000.0 * l;
}

// Stands for the curve-view page: curve c of three lines, X at 2 nm a point, taken at
// (100 c nm, 0).
class CImageFiller : public CCurveSavingFiller
{
public:
    void FillCurveForSaving(int /*iView*/, int iCurve, CCurve* pCurve) override
    {
        for (int k = 0; k < pCurve->GetNumberOfLines(); ++k)
            for (int i = 0; i < pCurve->GetNumberOfPoints(k); ++i)
            {
                pCurve->SetX(k, i, 2.0 * i);
                pCurve->SetY(k, i, Scaled(ImageRaw(iCurve, i, k)));
            }
        pCurve->GetHeader()->SetRealPointWithUnits(
            "Control", "Acquisition point",
            CRealPointWithUnits(CMeasure(100.0 * iCurve, "nm"), CMeasure(0.0, "nm")));
    }
};

} // namespace

TEST_F(FZSavingOptionsTest, AnImageOfCurvesHasARowPerCurveAColumnPerPointAndOneFileALine)
{
    Run(IMAGE_CURVES, IMAGE_POINTS);
    m_pData->CreateCurves(1, IMAGE_POINTS, 3);
    Settings().m_bAcquisitionPointDefault = true;
    CImageFiller filler;
    SetCurveSavingFiller(CURVE_KIND_FZ, &filler);
    CFZSavingOptions options(CURVE_KIND_NAME_FZ);
    options.SetSaveFlags(0, CFZSavingOptions::SAVE_IMAGE);
    options.SaveCurves(true, false, false, -1, false);
    EXPECT_EQ(m_arrMessages.back(), "Saved successfully");
    OnlyFileEndingIn(m_folder.Path(), "_Normal Force.b.stp");
    OnlyFileEndingIn(m_folder.Path(), "_Normal Forceline_2.stp");
    const auto pImage = ReadImageFile(OnlyFileEndingIn(m_folder.Path(), "_Normal Force.f.stp"));
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(pImage->GetRows(), IMAGE_CURVES);
    ASSERT_EQ(pImage->GetColumns(), IMAGE_POINTS);
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("nm"), 2.0 * (IMAGE_POINTS - 1));
    EXPECT_DOUBLE_EQ(pImage->GetFastScanOffset().GetValue("nm"), 0.0);
    EXPECT_EQ(pImage->GetYAmplitude().GetValue("nm"), 0.0) << "curves taken where the tip is";
    EXPECT_EQ(pImage->GetYAmplitude().GetUnit(), "nm");
    // The first curve is the bottom row; every sample keeps its place and value, the one beyond
    // the DAC range at its end.
    const auto sample = [&pImage](int c, int j) { return pImage->m_mxData[IMAGE_CURVES - 1 - c][j]; };
    const double lfScale = (sample(1, 0) - sample(0, 0)) / 100.0;
    ASSERT_GT(lfScale, 0.0);
    for (const auto& [c, j] : std::vector<std::pair<int, int>>{{63, 255}, {10, 3}, {0, 200}})
        EXPECT_NEAR(sample(c, j) - sample(0, 0), lfScale * ImageRaw(c, j, 0), lfScale * 1e-3)
            << c << " " << j;
    EXPECT_NEAR(sample(5, 7) - sample(0, 0), lfScale * 32767, lfScale * 1e-3);
    const auto pBackward = ReadImageFile(OnlyFileEndingIn(m_folder.Path(), "_Normal Force.b.stp"));
    ASSERT_NE(pBackward, nullptr);
    const auto backward = [&pBackward](int c, int j) { return pBackward->m_mxData[IMAGE_CURVES - 1 - c][j]; };
    const double lfBackwardScale = (backward(1, 0) - backward(0, 0)) / 100.0;
    EXPECT_NEAR(backward(5, 7) - backward(0, 0), lfBackwardScale * (-32767 - ImageRaw(0, 0, 1)),
                lfBackwardScale * 1e-3);
    SetCurveSavingFiller(CURVE_KIND_FZ, nullptr);
}

TEST_F(FZSavingOptionsTest, AnImagesSlowAxisIsTheLineOfItsAcquisitionPointsElseOneArbitraryUnit)
{
    Run(4, 8);
    Settings().m_bAcquisitionPointDefault = false;
    CImageFiller filler;
    SetCurveSavingFiller(CURVE_KIND_FZ, &filler);
    CFZSavingOptions options(CURVE_KIND_NAME_FZ);
    options.SetSaveFlags(0, CFZSavingOptions::SAVE_IMAGE);
    const auto slowAxisOfASave = [&]
    {
        for (const auto& entry : fs::directory_iterator(m_folder.Path()))
            fs::remove(entry.path());
        options.SaveCurves(true, false, false, -1, false);
        const auto pImage = ReadImageFile(OnlyFileEndingIn(m_folder.Path(), ".f.stp"));
        return pImage ? pImage->GetYAmplitude() : CMeasure();
    };
    // No points, and points off a line: 1 a.u.
    EXPECT_EQ(slowAxisOfASave().GetUnit(), "a.u.");
    CAcquisitionPoints points;
    SetMainChannelViewerAcquisitionPoints(&points);
    for (const CRealPoint& point :
         {CRealPoint(0, 0), CRealPoint(10, 0), CRealPoint(50, 40), CRealPoint(0, 90)})
        points.AddPoint(point);
    EXPECT_EQ(slowAxisOfASave().GetValue("a.u."), 1.0);
    // A regular line: from where the first curve was taken to where the last one was.
    points.RemoveAll();
    points.AddLine(0, 0, 300, 0, 4);
    const CMeasure line = slowAxisOfASave();
    EXPECT_EQ(line.GetUnit(), "nm");
    EXPECT_DOUBLE_EQ(line.GetValue("nm"), 300.0);
    SetMainChannelViewerAcquisitionPoints(nullptr);
    SetCurveSavingFiller(CURVE_KIND_FZ, nullptr);

    // A run that brought no curve writes no image.
    for (const auto& entry : fs::directory_iterator(m_folder.Path()))
        fs::remove(entry.path());
    Settings().m_iNumberOfCurves = 0;
    options.SaveCurves(true, false, false, -1, false);
    EXPECT_TRUE(fs::is_empty(m_folder.Path()));
}

TEST_F(FZSavingOptionsTest, ACurveSetHoldsEveryCurveOfTheRunWithItsPlaceTurnedIntoTheScansFrame)
{
    Run(4, 16);
    m_pData->CreateCurves(1, 16, 2);
    CImageFiller filler;
    SetCurveSavingFiller(CURVE_KIND_FZ, &filler);
    CFZSavingOptions options(CURVE_KIND_NAME_FZ);
    options.SetSaveFlags(0, CFZSavingOptions::SAVE_IMAGE_WITH_CURVES);
    options.SaveCurves(true, false, false, -1, false);
    EXPECT_EQ(m_arrMessages.back(), "Saved successfully");
    const std::unique_ptr<CGraph> pGraph =
        ReadGraphFile(OnlyFileEndingIn(m_folder.Path(), "_Normal Force.f.curves"));
    ASSERT_TRUE(pGraph && pGraph->IsLithoCurves());
    const auto* pCurves = static_cast<const CLithoCurves*>(pGraph.get());
    ASSERT_EQ(pCurves->GetCurveCount(), 4);
    // Without a scan angle (100 c, 0) turns into (0, 100 c); without a scan size nothing shifts.
    EXPECT_EQ(pCurves->GetCurve(2)->GetHeader()->GetString(CCurve::SECTION_MISCELLANEOUS,
                                                           CCurve::KEY_ACQUISITION_POINT),
              "(0.000000, 200.000000)");
    EXPECT_EQ(pCurves->GetCurveKind(2), CLithoCurves::KIND_POINT);
    EXPECT_DOUBLE_EQ(pCurves->GetCurve(3)->GetX(1, 5), 10.0);
    SetCurveSavingFiller(CURVE_KIND_FZ, nullptr);
}

TEST_F(FZSavingOptionsTest, AllCurvesShownSaveAsOneFileWhileTheAverageImagesAndCurveSetTakeOneCurvesLines)
{
    FillRun();
    // The display of all curves: each curve a pair of lines.
    m_pData->CreateCurves(1, 16, 6);
    Settings().m_pCurveDAArray->BuildCurve(0, -2, m_pData->GetCurveToBuild(0), 0);
    CFZSavingOptions options(CURVE_KIND_NAME_FZ);
    options.SetSaveFlags(0, CFZSavingOptions::SAVE_CURVES | CFZSavingOptions::SAVE_AVERAGE |
                                CFZSavingOptions::SAVE_IMAGE | CFZSavingOptions::SAVE_IMAGE_WITH_CURVES);
    options.SaveCurves(true, true, false, -1, false);
    // The images are those of the forward and backward lines.
    int iImages = 0;
    for (const auto& entry : fs::directory_iterator(m_folder.Path()))
        iImages += entry.path().extension() == ".stp" ? 1 : 0;
    EXPECT_EQ(iImages, 2);
    const auto pImage = ReadImageFile(OnlyFileEndingIn(m_folder.Path(), "_Normal Force.f.stp"));
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->GetRows(), 3);
    EXPECT_EQ(m_arrMessages.back(), "Saved successfully");

    auto pAll = ReadBack("tip_0007_Normal Force.fz.cur");
    ASSERT_NE(pAll, nullptr);
    ASSERT_EQ(pAll->GetNumberOfLines(), 6);
    for (int c = 0; c < 3; c++)
        EXPECT_EQ(pAll->GetY(2 * c, 3), Scaled(1000 * c + 3)) << c;
    auto pAverage = ReadBack("tip_0008_Normal Force_Avg.fz.cur");
    ASSERT_NE(pAverage, nullptr);
    EXPECT_EQ(pAverage->GetNumberOfLines(), 2) << "the average carries the lines of other curves";
    EXPECT_EQ(pAverage->GetY(0, 3), Scaled(1003));

    const std::unique_ptr<CGraph> pGraph =
        ReadGraphFile(OnlyFileEndingIn(m_folder.Path(), "_Normal Force.f.curves"));
    ASSERT_TRUE(pGraph && pGraph->IsLithoCurves());
    const auto* pCurves = static_cast<const CLithoCurves*>(pGraph.get());
    ASSERT_EQ(pCurves->GetCurveCount(), 3);
    for (int c = 0; c < 3; c++)
    {
        EXPECT_EQ(pCurves->GetCurve(c)->GetNumberOfLines(), 2) << c;
        EXPECT_EQ(pCurves->GetCurve(c)->GetY(0, 3), Scaled(1000 * c + 3)) << c;
    }
}
