#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GraphDocumentsTest.h"
#include "common/MovieFiles.h"
#include "common/RecordingCmdUI.h"
#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageMovie.h"
#include "data/ImageSTMSelectDialog.h"
#include "data/MovFilter.h"
#include "movies/DialogMovieAdvancedDriftCorrection.h"
#include "movies/MovView.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "view/STMDoc.h"
#include "view/STMView.h"

namespace
{
class MovViewDriftTest : public GraphDocumentsTest
{
protected:
    void SetUp() override
    {
        GraphDocumentsTest::SetUp();
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.push_back(params.strText.GetString());
                return m_iAnswer;
            });
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        PumpPendingMessages();
        GraphDocumentsTest::TearDown();
    }
    CMovView* OpenMovie(const char* name, int iRows, int iColumns, const std::string& otherSections = "")
    {
        MovieFile_t file;
        file.iRows = iRows;
        file.iColumns = iColumns;
        for (int f = 0; f < 3; ++f)
        {
            std::vector<double> frame(static_cast<size_t>(iRows) * static_cast<size_t>(iColumns), 0.0);
            frame[static_cast<size_t>(4 + f) * static_cast<size_t>(iColumns) + 4 + static_cast<size_t>(f)] =
                50.0;
            file.frames.push_back(frame);
        }
        file.strGeneralLines = "    Total Time: 2 s\r\n";
        file.strOtherSections = otherSections;
        const std::string path = m_folder.WriteFile(name, MovieBytes(file));
        auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(path.c_str()));
        auto* pView = pDoc ? dynamic_cast<CMovView*>(pDoc->GetFirstView()) : nullptr;
        if (pView && pView->GetMovie())
            pView->GetMovie()->m_iDelay = 1000000;
        return pView;
    }
    size_t OpenMovies() const { return m_pApp->m_pDocTemplateMov->GetDocuments().size(); }
    std::vector<std::string> m_arrBoxes;
    int m_iAnswer = IDOK;
};

TEST_F(MovViewDriftTest, BothCorrelationsOpenACorrectedCopyOfASquareMovie)
{
    CMovView* pView = OpenMovie("square.mpp", 16, 16);
    ASSERT_NE(pView, nullptr);
    for (const auto& [nID, pszProcess] :
         {std::pair{static_cast<UINT>(ID_MOVIE_FILTER_AUTO_DRIFT_CORRECTION_FIRST_FRAME),
                    "first frame auto drift correction"},
          std::pair{static_cast<UINT>(ID_MOVIE_FILTER_AUTO_DRIFT_CORRECTION),
                    "succesive frames auto drift correction"}})
    {
        const size_t uBefore = OpenMovies();
        pView->SendMessage(WM_COMMAND, nID);
        ASSERT_EQ(OpenMovies(), uBefore + 1) << pszProcess;
        const CDocument* pDoc = m_pApp->m_pDocTemplateMov->GetDocuments().back();
        CImageMovie* pCopy = dynamic_cast<CMovView*>(pDoc->GetFirstView())->GetMovie();
        ASSERT_EQ(pCopy->GetNumberOfFilters(), 1);
        EXPECT_EQ(pCopy->GetFilters()[0]->GetType(), CMovFilter::KIND_DRIFT);
        EXPECT_NE(pCopy->GetTitle().Find(pszProcess), -1) << pCopy->GetTitle().GetString();
    }
    EXPECT_TRUE(m_arrBoxes.empty()) << "a side of 16 asks nothing";

    // The corrected copy holds its offsets: their curve opens in a curve window.
    auto* pCorrected =
        dynamic_cast<CMovView*>(m_pApp->m_pDocTemplateMov->GetDocuments().back()->GetFirstView());
    CRecordingCmdUI state;
    pView->OnCmdMsg(ID_MOVIE_PROCESS_EXTRACT_OFFSETS_CURVE_FROM_MOVIE_HEADER, CN_UPDATE_COMMAND_UI, &state,
                    nullptr);
    EXPECT_EQ(state.m_iEnabled, 0) << "the source has no offsets";
    pCorrected->OnCmdMsg(ID_MOVIE_PROCESS_EXTRACT_OFFSETS_CURVE_FROM_MOVIE_HEADER, CN_UPDATE_COMMAND_UI,
                         &state, nullptr);
    EXPECT_EQ(state.m_iEnabled, 1);
    const size_t uCurves = m_pApp->m_pDocTemplateCurve->GetDocuments().size();
    pCorrected->SendMessage(WM_COMMAND, ID_MOVIE_PROCESS_EXTRACT_OFFSETS_CURVE_FROM_MOVIE_HEADER);
    EXPECT_EQ(m_pApp->m_pDocTemplateCurve->GetDocuments().size(), uCurves + 1);
    EXPECT_EQ(pView->GetMovie()->GetNumberOfFilters(), 0);
}

// The titles of the curve windows opened from uFirst on, and their curves.
std::vector<std::pair<std::string, CCurve*>> CurvesFrom(CDocTemplate* pTemplate, size_t uFirst)
{
    std::vector<std::pair<std::string, CCurve*>> curves;
    const auto& documents = pTemplate->GetDocuments();
    for (size_t i = uFirst; i < documents.size(); ++i)
    {
        auto* pDoc = dynamic_cast<CSTMDoc*>(documents[i]);
        auto* pCurve = pDoc ? dynamic_cast<CCurve*>(pDoc->GetGraph()) : nullptr;
        if (pCurve)
            curves.emplace_back(pCurve->GetTitle().GetString(), pCurve);
    }
    return curves;
}

TEST_F(MovViewDriftTest, TheDriftFoundOpensAsTheDisplacementAndTheHeightDriftCurves)
{
    CMovView* pView = OpenMovie("path.mpp", 16, 16,
                                "\r\n[Control]\r\n\r\n    X Amplitude: 32 nm\r\n    Y Amplitude: 16 nm\r\n");
    ASSERT_NE(pView, nullptr);
    const size_t uCurves = m_pApp->m_pDocTemplateCurve->GetDocuments().size();
    pView->SendMessage(WM_COMMAND, ID_MOVIE_FILTER_AUTO_DRIFT_CORRECTION_FIRST_FRAME);
    auto curves = CurvesFrom(m_pApp->m_pDocTemplateCurve, uCurves);
    ASSERT_EQ(curves.size(), 2u) << "no offsets before: one displacement curve and the height drift";
    EXPECT_EQ(curves[0].first.rfind(CImageMovie::DISPLACEMENT_TITLE, 0), 0u) << curves[0].first;
    EXPECT_EQ(curves[0].first.substr(curves[0].first.size() - 4), "path") << "the movie's base name";
    EXPECT_EQ(curves[1].first, CImageMovie::Z_DISPLACEMENT_TITLE);
    const CCurve& path = *curves[0].second;
    ASSERT_EQ(path.GetNumberOfPoints(0), 3) << "a point per frame";
    // The peak walks one column and one row a frame: frame 2 lies 2 pixels from frame 0 each way,
    // 4 nm across and 2 nm down.
    EXPECT_NEAR(std::abs(path.GetX(0, 2) - path.GetX(0, 0)), 4.0, 1e-9);
    EXPECT_NEAR(std::abs(path.GetY(0, 2) - path.GetY(0, 0)), 2.0, 1e-9);
    const CCurve& heights = *curves[1].second;
    ASSERT_EQ(heights.GetNumberOfPoints(0), 3);
    EXPECT_EQ(heights.GetXUnit(), CString("s"));
    EXPECT_NEAR(heights.GetX(0, 0), 0.0, 1e-9);
    EXPECT_NEAR(heights.GetX(0, 2), 2.0, 1e-9) << "the second frame one second after the first";
    EXPECT_NEAR(heights.GetY(0, 1), 0.0, 1e-9) << "the frames have one mean height";

    // The corrected copy holds offsets: correcting it again shows the local and the total paths.
    auto* pCorrected =
        dynamic_cast<CMovView*>(m_pApp->m_pDocTemplateMov->GetDocuments().back()->GetFirstView());
    ASSERT_NE(pCorrected, nullptr);
    const size_t uAgain = m_pApp->m_pDocTemplateCurve->GetDocuments().size();
    pCorrected->SendMessage(WM_COMMAND, ID_MOVIE_FILTER_AUTO_DRIFT_CORRECTION);
    curves = CurvesFrom(m_pApp->m_pDocTemplateCurve, uAgain);
    std::vector<std::string> titles;
    for (const auto& [title, pCurve] : curves)
        titles.push_back(title.substr(0, title.find(" from ")));
    EXPECT_EQ(titles, (std::vector<std::string>{"Local Displacement", "Total Displacement",
                                                "Z Displacement vs Time"}));
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(MovViewDriftTest, OtherMoviesAreRefusedOrAskFirst)
{
    CMovView* pWide = OpenMovie("wide.mpp", 8, 16);
    ASSERT_NE(pWide, nullptr);
    const size_t uBefore = OpenMovies();
    pWide->SendMessage(WM_COMMAND, ID_MOVIE_FILTER_AUTO_DRIFT_CORRECTION_FIRST_FRAME);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CMovView::MESSAGE_SQUARE_ONLY);
    EXPECT_EQ(OpenMovies(), uBefore);

    CMovView* pOdd = OpenMovie("odd.mpp", 12, 12);
    ASSERT_NE(pOdd, nullptr);
    const size_t uOpen = OpenMovies();
    m_iAnswer = IDNO;
    pOdd->SendMessage(WM_COMMAND, ID_MOVIE_FILTER_AUTO_DRIFT_CORRECTION);
    ASSERT_EQ(m_arrBoxes.size(), 2u);
    EXPECT_NE(m_arrBoxes[1].find("power of two"), std::string::npos);
    EXPECT_EQ(OpenMovies(), uOpen) << "No stops";
    m_iAnswer = IDYES;
    pOdd->SendMessage(WM_COMMAND, ID_MOVIE_FILTER_AUTO_DRIFT_CORRECTION);
    EXPECT_EQ(OpenMovies(), uOpen + 1);
}

TEST_F(MovViewDriftTest, TheAdvancedCorrectionCorrelatesOrShiftsByACurve)
{
    CMovView* pView = OpenMovie("advanced.mpp", 16, 16);
    ASSERT_NE(pView, nullptr);
    const size_t uBefore = OpenMovies();
    SetDialogTestHook(
        [](CDialog* pDialog)
        {
            EXPECT_TRUE(pDialog->IsDlgButtonChecked(IDC_MOVIE_DRIFT_CORRECTION_HEURISTIC));
            pDialog->CheckDlgButton(IDC_MOVIE_DRIFT_CORRECTION_HEURISTIC, BST_UNCHECKED);
            pDialog->CheckDlgButton(IDC_MOVIE_DRIFT_CORRECTION_FIRST_FRAME, BST_CHECKED);
            pDialog->CheckDlgButton(IDC_MOVIE_DRIFT_CORRECTION_PADDING_AVG, BST_UNCHECKED);
            pDialog->CheckDlgButton(IDC_MOVIE_DRIFT_CORRECTION_PADDING_MAX, BST_CHECKED);
            pDialog->CheckDlgButton(IDC_CHECK_MOVIE_DRIFT_CORRECTION_INFLUENCE_RADIUS, BST_UNCHECKED);
            pDialog->SendMessage(WM_COMMAND, IDC_CHECK_MOVIE_DRIFT_CORRECTION_INFLUENCE_RADIUS);
            pDialog->SendMessage(WM_COMMAND, IDOK);
        });
    pView->SendMessage(WM_COMMAND, ID_MOVIE_FILTER_ADVANCED_DRIFT_CORRECTION);
    SetDialogTestHook({});
    ASSERT_EQ(OpenMovies(), uBefore + 1);
    const CDocument* pDoc = m_pApp->m_pDocTemplateMov->GetDocuments().back();
    CImageMovie* pCorrected = dynamic_cast<CMovView*>(pDoc->GetFirstView())->GetMovie();
    ASSERT_EQ(pCorrected->GetNumberOfFilters(), 1);
    EXPECT_EQ(pCorrected->GetFilters()[0]->GetType(), CMovFilter::KIND_DRIFT);
    EXPECT_EQ(pCorrected->GetFilters()[0]->GetPadding(), CMovFilter::PADDING_MAXIMUM);
    EXPECT_NE(pCorrected->GetTitle().Find("first frame auto drift correction"), -1);

    // A curve of more points than frames shifts by its first ones; a shorter one is refused.
    CDialogMovieAdvancedDriftCorrection dialog(pView);
    CCurve displacements("nm", "nm", 0);
    ASSERT_TRUE(displacements.SetSize(1, 3 + 5, true));
    for (int i = 0; i < 8; ++i)
        displacements.SetPoint(0, i, i < 3 ? 2.0 * i : 1000.0, i < 3 ? 1.0 : 1000.0);
    pView->GetMovie()->SetXAmplitude(CMeasure(16.0, "nm"));
    pView->GetMovie()->SetYAmplitude(CMeasure(16.0, "nm"));
    ASSERT_TRUE(dialog.ShiftByCurve(displacements, 1));
    CImageMovie* pShifted =
        dynamic_cast<CMovView*>(m_pApp->m_pDocTemplateMov->GetDocuments().back()->GetFirstView())->GetMovie();
    ASSERT_EQ(pShifted->GetNumberOfFilters(), 1);
    const std::vector<CPoint>& shifts = pShifted->GetFilters()[0]->GetDisplacements();
    ASSERT_EQ(shifts.size(), 3u);
    EXPECT_EQ(shifts[2], CPoint(4, 0));
    EXPECT_EQ(pShifted->GetFilters()[0]->GetTargetColumns(), 20);
    EXPECT_EQ(pShifted->GetFilters()[0]->GetTargetRows(), 16) << "equal Y positions give no Y shift";
    EXPECT_NEAR(pShifted->GetXAmplitude().GetValue("nm"), 20.0, 1e-9);
    CCurve shortCurve("nm", "nm", 0);
    ASSERT_TRUE(shortCurve.SetSize(1, 2, true));
    m_arrBoxes.clear();
    EXPECT_FALSE(dialog.ShiftByCurve(shortCurve, -1));
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CDialogMovieAdvancedDriftCorrection::MESSAGE_SHORT_CURVE);
    CCurve seconds("s", "s", 0);
    ASSERT_TRUE(seconds.SetSize(1, 3, true));
    EXPECT_FALSE(dialog.ShiftByCurve(seconds, 1)) << "units that do not convert to the amplitudes'";
}

TEST_F(MovViewDriftTest, TheAdvancedCorrectionOfAnyOtherMovieOnlyLoadsCurves)
{
    CMovView* pView = OpenMovie("oblong.mpp", 12, 16);
    ASSERT_NE(pView, nullptr);
    bool bOk = true;
    bool bLoad = false;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            bOk = pDialog->GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
            bLoad = pDialog->GetDlgItem(IDC_BUTTON_MOVIE_DRIFT_CORRECTION_LOAD_DISPLACEMENTS)
                        ->IsWindowEnabled() != FALSE;
            pDialog->SendMessage(WM_COMMAND, IDCANCEL);
        });
    pView->SendMessage(WM_COMMAND, ID_MOVIE_FILTER_ADVANCED_DRIFT_CORRECTION);
    SetDialogTestHook({});
    EXPECT_FALSE(bOk);
    EXPECT_TRUE(bLoad);
}

TEST_F(MovViewDriftTest, AlignImagesOpensEveryChosenImageAligned)
{
    CImageSTM* pFirst = OpenImage(16, 1);
    OpenImage(16, 2, 0.5, 2.0);
    OpenImage(16, 3, 1.0, 3.0);
    OpenImage(8, 4);
    auto* pImageView = dynamic_cast<CSTMView*>(FindViewOfGraph(pFirst));
    ASSERT_NE(pImageView, nullptr);
    const size_t uImages = m_pApp->m_pDocTemplateSTM->GetDocuments().size();
    bool bOkBefore = true;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            if (auto* pSelect = dynamic_cast<CImageSTMSelectDialog*>(pDialog))
            {
                pSelect->SendMessage(WM_COMMAND, IDC_BUTTON_STM_SELECT_ALL, 0);
                pSelect->SendMessage(WM_COMMAND, IDOK, 0);
                return;
            }
            auto* pAlign = dynamic_cast<CDialogMovieAdvancedDriftCorrection*>(pDialog);
            bOkBefore = pDialog->GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
            pDialog->SendMessage(WM_COMMAND, IDC_SELECT_IMAGES);
            const CImageMovie* pAligned = pAlign ? pAlign->GetAlignMovie() : nullptr;
            EXPECT_NE(pAligned, nullptr);
            if (pAligned)
            {
                EXPECT_EQ(pAligned->GetNumberOfFrames(true), 3) << "the images of the view's size";
            }
            pDialog->SendMessage(WM_COMMAND, IDOK);
            pDialog->EndDialog(IDCANCEL);
        });
    pImageView->SendMessage(WM_COMMAND, ID_IMAGE_FILTER_ADVANCED_DRIFT_CORRECTION);
    SetDialogTestHook({});
    EXPECT_FALSE(bOkBefore) << "nothing to align before the choice";
    ASSERT_EQ(m_pApp->m_pDocTemplateSTM->GetDocuments().size(), uImages + 3);
    const CDocument* pLast = m_pApp->m_pDocTemplateSTM->GetDocuments().back();
    EXPECT_NE(pLast->GetTitle().Find("align images"), -1) << pLast->GetTitle().GetString();

    // An image that is not square of a power-of-two side is refused.
    CImageSTM* pOdd = OpenImage(12, 5);
    auto* pOddView = dynamic_cast<CSTMView*>(FindViewOfGraph(pOdd));
    ASSERT_NE(pOddView, nullptr);
    m_arrBoxes.clear();
    pOddView->SendMessage(WM_COMMAND, ID_IMAGE_FILTER_ADVANCED_DRIFT_CORRECTION);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CDialogMovieAdvancedDriftCorrection::MESSAGE_NOT_SQUARE);
}
} // namespace

namespace
{
// Where the frame's highest value lies, in the window's cells (columns as the frame shows them).
std::pair<int, int> PeakCell(CImageMovie& movie, int iFrame)
{
    EXPECT_TRUE(movie.LoadFrame(iFrame));
    std::pair<int, int> best{-1, -1};
    for (int r = 0; r < movie.GetFrameRows(); ++r)
        for (int c = 0; c < movie.GetFrameColumns(); ++c)
            if (best.first < 0 || movie.GetFrameValue(c, r) > movie.GetFrameValue(best.first, best.second))
                best = {c, r};
    return best;
}

TEST_F(MovViewDriftTest, TheCorrectionsOwnCurveAndTheParticlesPositionsShiftTheFramesOntoEachOther)
{
    CMovView* pView = OpenMovie("walk.mpp", 16, 16,
                                "\r\n[Control]\r\n\r\n    X Amplitude: 16 nm\r\n    Y Amplitude: 16 nm\r\n");
    ASSERT_NE(pView, nullptr);
    const auto frontMovie = [this]
    {
        return dynamic_cast<CMovView*>(m_pApp->m_pDocTemplateMov->GetDocuments().back()->GetFirstView())
            ->GetMovie();
    };
    const size_t uCurves = m_pApp->m_pDocTemplateCurve->GetDocuments().size();
    pView->SendMessage(WM_COMMAND, ID_MOVIE_FILTER_AUTO_DRIFT_CORRECTION_FIRST_FRAME);
    auto curves = CurvesFrom(m_pApp->m_pDocTemplateCurve, uCurves);
    ASSERT_EQ(curves.size(), 2u);
    CImageMovie* pCorrected = frontMovie();
    ASSERT_EQ(pCorrected->GetNumberOfFilters(), 1);

    // The displacements the correction found, loaded again, shift the frames as it did.
    CDialogMovieAdvancedDriftCorrection dialog(pView);
    ASSERT_TRUE(dialog.ShiftByCurve(*curves[0].second, 1));
    CImageMovie* pByDisplacements = frontMovie();
    ASSERT_NE(pByDisplacements, pCorrected);
    EXPECT_EQ(pByDisplacements->GetFilters()[0]->GetDisplacements(),
              pCorrected->GetFilters()[0]->GetDisplacements());

    // The spot's positions as the window shows them (one cell a frame left and up) shift the
    // frames the other way.
    CCurve positions("nm", "nm", 0);
    ASSERT_TRUE(positions.SetSize(1, 3, true));
    for (int f = 0; f < 3; ++f)
        positions.SetPoint(0, f, 11.0 - f, 4.0 + f);
    CDialogMovieAdvancedDriftCorrection again(pView);
    ASSERT_TRUE(again.ShiftByCurve(positions, -1));
    CImageMovie* pByPositions = frontMovie();
    ASSERT_NE(pByPositions, pByDisplacements);
    for (CImageMovie* pMovie : {pCorrected, pByDisplacements, pByPositions})
    {
        EXPECT_EQ(pMovie->GetFrameColumns(), 18);
        EXPECT_EQ(pMovie->GetFrameRows(), 18);
        const std::pair<int, int> first = PeakCell(*pMovie, 0);
        for (int f = 1; f < 3; ++f)
            EXPECT_EQ(PeakCell(*pMovie, f), first) << f;
    }
}
} // namespace
