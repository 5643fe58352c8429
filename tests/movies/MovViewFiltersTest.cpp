#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/GraphDocumentsTest.h"
#include "common/MovieFiles.h"
#include "common/RecordingCmdUI.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/MovFilter.h"
#include "movies/MovView.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/File.h"
#include "process/DialogRedim.h"
#include "process/FlattenPropertySheet.h"
#include "process/GraphProcessFlattenSimple.h"
#include "process/SimpleFlattenPage.h"
#include "resources/Resource.h"
#include "view/DialogEquali.h"
#include "view/STMDoc.h"

namespace
{
class MovViewFiltersTest : public GraphDocumentsTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook({});
        PumpPendingMessages();
        GraphDocumentsTest::TearDown();
    }
    // Three frames of 4 x 6 cells, z = 2 c + r + 5 f in the file's order, or z = height(c, r, f).
    CMovView* OpenMovie(const char* name, double (*height)(int c, int r, int f) = nullptr)
    {
        MovieFile_t file;
        file.iRows = 4;
        file.iColumns = 6;
        for (int f = 0; f < 3; ++f)
        {
            std::vector<double> frame;
            for (int r = 0; r < file.iRows; ++r)
                for (int c = 0; c < file.iColumns; ++c)
                    frame.push_back(height ? height(c, r, f) : 2.0 * c + r + 5.0 * f);
            file.frames.push_back(frame);
        }
        const std::string path = m_folder.WriteFile(name, MovieBytes(file));
        auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(path.c_str()));
        auto* pView = pDoc ? dynamic_cast<CMovView*>(pDoc->GetFirstView()) : nullptr;
        if (!pView || !pView->GetMovie())
            return nullptr;
        pView->GetMovie()->m_iDelay = 1000000;
        // The first paint starts the display at the first frame.
        pView->Invalidate(FALSE);
        pView->UpdateWindow();
        PumpPendingMessages();
        return pView;
    }
    size_t OpenMovies() const { return m_pApp->m_pDocTemplateMov->GetDocuments().size(); }
    CMovView* LastMovieView() const
    {
        const CDocument* pDoc = m_pApp->m_pDocTemplateMov->GetDocuments().back();
        return dynamic_cast<CMovView*>(pDoc->GetFirstView());
    }
};

TEST_F(MovViewFiltersTest, EveryFilterCommandOpensACopyWithItsFilterAndLeavesTheMovie)
{
    CMovView* pView = OpenMovie("source.mpp");
    ASSERT_NE(pView, nullptr);
    CImageMovie* pSource = pView->GetMovie();
    struct Case_t
    {
        UINT nID;
        const char* pszProcess;
        int iKind;
    };
    const Case_t cases[] = {
        {ID_PROCESS_FITOFFSET, "offset", CMovFilter::KIND_OFFSET},
        {ID_PROCESS_FITPLANE, "plane", CMovFilter::KIND_PLANE},
        {ID_PROCESS_FITPLANE_GLOBAL, "global plane", CMovFilter::KIND_PLANE_PER_FRAME},
        {ID_FILTER_DERIVATIVE, "derivative", CMovFilter::KIND_DERIVATIVE},
        {ID_FILTER_REVERSE, "reverse", CMovFilter::KIND_REVERSE},
        {ID_FILTER_SMOOTH, "smooth", CMovFilter::KIND_SMOOTH},
        {ID_FILTER_IDENTITY, "identity", 0},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.pszProcess);
        CRecordingCmdUI state;
        pView->OnCmdMsg(c.nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        EXPECT_EQ(state.m_iEnabled, 1);
        const size_t uBefore = OpenMovies();
        pView->SendMessage(WM_COMMAND, c.nID);
        PumpPendingMessages();
        ASSERT_EQ(OpenMovies(), uBefore + 1);
        CMovView* pNew = LastMovieView();
        ASSERT_NE(pNew, nullptr);
        CImageMovie* pCopy = pNew->GetMovie();
        ASSERT_NE(pCopy, nullptr);
        EXPECT_NE(pCopy, pSource);
        ASSERT_EQ(pCopy->GetNumberOfFilters(), c.iKind ? 1 : 0);
        if (c.iKind)
        {
            EXPECT_EQ(pCopy->GetFilters()[0]->GetType(), c.iKind);
        }
        EXPECT_TRUE(pNew->GetSTMDocument()->IsModified());
        const CString title = pCopy->GetTitle();
        EXPECT_EQ(title.Right(static_cast<int>(std::string(c.pszProcess).size())), CString(c.pszProcess))
            << title.GetString();
        EXPECT_EQ(pSource->GetNumberOfFilters(), 0) << "the shown movie stays as it was";
    }
    // The plane of the first frame leaves every frame flat.
    pView->SendMessage(WM_COMMAND, ID_PROCESS_FITPLANE);
    CMovView* pPlane = LastMovieView();
    ASSERT_TRUE(pPlane->GetMovie()->LoadFrame(2));
    EXPECT_NEAR(pPlane->GetMovie()->GetMaximum() - pPlane->GetMovie()->GetMinimum(), 0.0, 1e-5);
}

TEST_F(MovViewFiltersTest, RedimensionAsksForTheSizeAndCancelOpensNothing)
{
    CMovView* pView = OpenMovie("redim.mpp");
    ASSERT_NE(pView, nullptr);
    const size_t uBefore = OpenMovies();
    SetDialogTestHook([](CDialog* pDialog) { pDialog->EndDialog(IDCANCEL); });
    pView->SendMessage(WM_COMMAND, ID_FILTER_REDIMENSION);
    EXPECT_EQ(OpenMovies(), uBefore);
    SetDialogTestHook(
        [](CDialog* pDialog)
        {
            ASSERT_NE(dynamic_cast<CDialogRedim*>(pDialog), nullptr);
            pDialog->CheckDlgButton(IDC_RADIO_REDIM_BY_POINTS, BST_UNCHECKED);
            pDialog->CheckDlgButton(IDC_RADIO_REDIM_DISABLED, BST_CHECKED);
            pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RADIO_REDIM_DISABLED, BN_CLICKED));
            pDialog->SetDlgItemText(IDC_NEW_ROWS, "8");
            pDialog->SetDlgItemText(IDC_NEW_COLUMNS, "3");
            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_REDIM_OK);
        });
    pView->SendMessage(WM_COMMAND, ID_FILTER_REDIMENSION);
    SetDialogTestHook({});
    ASSERT_EQ(OpenMovies(), uBefore + 1);
    CImageMovie* pCopy = LastMovieView()->GetMovie();
    ASSERT_TRUE(pCopy->LoadFrame(1));
    EXPECT_EQ(pCopy->GetFrameRows(), 8);
    EXPECT_EQ(pCopy->GetFrameColumns(), 3);
}
} // namespace

namespace
{
TEST_F(MovViewFiltersTest, FramesBecomeImagesInImageWindows)
{
    CMovView* pView = OpenMovie("frames.mpp");
    ASSERT_NE(pView, nullptr);
    CImageMovie* pMovie = pView->GetMovie();
    const size_t uImages = m_pApp->m_pDocTemplateSTM->GetDocuments().size();
    const auto LastImage = [this]
    {
        return dynamic_cast<CImageSTM*>(
            dynamic_cast<CSTMDoc*>(m_pApp->m_pDocTemplateSTM->GetDocuments().back())->GetGraph());
    };

    pView->SendMessage(WM_COMMAND, ID_DISPLAY_FRAMEBYFRAME);
    pMovie->SetCurrentFrame(1, TRUE);
    pView->SendMessage(WM_COMMAND, ID_PROCESS_CONVERTFRAMETOSPMIMAGE);
    ASSERT_EQ(m_pApp->m_pDocTemplateSTM->GetDocuments().size(), uImages + 1);
    ASSERT_NE(LastImage(), nullptr);
    EXPECT_EQ(LastImage()->m_mxData[3][5], 5.0 + 10.0 + 3.0);

    pView->SendMessage(WM_COMMAND, ID_PROCESS_CONVERTALLFRAMESTOSPMIMAGES);
    ASSERT_EQ(m_pApp->m_pDocTemplateSTM->GetDocuments().size(), uImages + 4);
    // From the current frame on, wrapping: 1, 2, then 0.
    EXPECT_EQ(LastImage()->m_mxData[0][0], 0.0);
    EXPECT_EQ(pMovie->GetCurrentFrame(TRUE), 1);

    pView->SendMessage(WM_COMMAND, ID_MOVIE_PROCESS_AVERAGE_FRAME);
    ASSERT_EQ(m_pApp->m_pDocTemplateSTM->GetDocuments().size(), uImages + 5);
    EXPECT_EQ(LastImage()->m_mxData[0][0], 5.0);
    EXPECT_EQ(LastImage()->GetTitle().Find("Average frame from "), 0);
}

TEST_F(MovViewFiltersTest, EqualizeTakesTheMeanOneDeviationEachWayOverEveryFrameAndACopySpansIt)
{
    // z = 2 c + r + 5 f over the three frames: mean 11.5, deviation sqrt(355 / 12); a flat movie
    // keeps the window 0 .. 1 and comes back unchanged.
    const double lfDeviation = std::sqrt(355.0 / 12.0);
    const struct
    {
        const char* pszName;
        double (*height)(int c, int r, int f);
        double lfLower;
        double lfUpper;
        int iFilters;
    } cases[] = {
        {"equalize.mpp", nullptr, 11.5 - lfDeviation, 11.5 + lfDeviation, 1},
        {"flat.mpp", [](int, int, int) { return 3.0; }, 3.0, 3.0, 0},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        CMovView* pView = OpenMovie(test.pszName, test.height);
        ASSERT_NE(pView, nullptr);
        const size_t uBefore = OpenMovies();
        double lfUpper = 0.0;
        double lfLower = 0.0;
        int iCounted = 0;
        std::pair<double, double> limits;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                auto* pEquali = dynamic_cast<CDialogEquali*>(pDialog);
                ASSERT_NE(pEquali, nullptr);
                lfUpper = pEquali->GetUpperHeight();
                lfLower = pEquali->GetLowerHeight();
                for (const int iCount : pEquali->GetHistogram())
                    iCounted += iCount;
                pEquali->GetChart().GetLimits(&limits.first, &limits.second);
                pDialog->EndDialog(IDOK);
            });
        pView->SendMessage(WM_COMMAND, ID_FILTER_EQUALIZE);
        SetDialogTestHook({});
        EXPECT_EQ(iCounted, 3 * 4 * 6);
        EXPECT_NEAR(lfLower, test.lfLower, 1e-9);
        EXPECT_NEAR(lfUpper, test.lfUpper, 1e-9);
        if (test.iFilters == 0)
        {
            EXPECT_EQ(limits, std::make_pair(1.0, 0.0));
        }
        ASSERT_EQ(OpenMovies(), uBefore + 1);
        CImageMovie* pCopy = LastMovieView()->GetMovie();
        ASSERT_EQ(pCopy->GetNumberOfFilters(), test.iFilters);
        if (test.iFilters == 0)
            continue;
        EXPECT_FLOAT_EQ(static_cast<float>(pCopy->GetFilters()[0]->GetMaximum()),
                        static_cast<float>(lfUpper));
        EXPECT_FLOAT_EQ(static_cast<float>(pCopy->GetFilters()[0]->GetMinimum()),
                        static_cast<float>(lfLower));
        EXPECT_NEAR(pCopy->GetMaximum(), lfUpper, 1e-4);
        EXPECT_NEAR(pCopy->GetMinimum(), lfLower, 1e-4);
        // The frames are clamped into the window.
        pCopy->LoadFrame(0);
        double lfLeast = pCopy->GetFrameValue(0, 0);
        double lfMost = lfLeast;
        for (int y = 0; y < pCopy->GetFrameRows(); ++y)
            for (int x = 0; x < pCopy->GetFrameColumns(); ++x)
            {
                lfLeast = std::min(lfLeast, pCopy->GetFrameValue(x, y));
                lfMost = std::max(lfMost, pCopy->GetFrameValue(x, y));
            }
        EXPECT_NEAR(lfLeast, lfLower, 1e-4);
        EXPECT_NEAR(lfMost, 13.0, 1e-9);
    }
}
} // namespace

namespace
{
// Every row of every frame a line of its own slope and height: a row flatten leaves nothing.
double SlopedRows(int c, int r, int f)
{
    return (1.0 + r) * c + 3.0 * r + f;
}
} // namespace

TEST_F(MovViewFiltersTest, FlattenFromTheSheetFlattensEveryFrameOfACopyAndItsFilterTravelsInTheFiltersFile)
{
    CMovView* pView = OpenMovie("rows.mpp", SlopedRows);
    ASSERT_NE(pView, nullptr);
    const size_t uBefore = OpenMovies();
    SetDialogTestHook(
        [](CDialog* pDialog)
        {
            auto* pSheet = dynamic_cast<CFlattenPropertySheet*>(pDialog);
            ASSERT_NE(pSheet, nullptr);
            ASSERT_EQ(pSheet->GetRegionsPage(), nullptr)
                << "the movie's sheet offers only the simple and plus pages";
            CSimpleFlattenPage* pPage = pSheet->GetSimplePage();
            ASSERT_NE(pPage, nullptr);
            pPage->CheckDlgButton(IDC_SUBTRACT_OFFSET, BST_UNCHECKED);
            for (const UINT nID : {IDC_SUBTRACT_LINE, IDC_RADIO_DIRECTION_ROWS})
            {
                pPage->CheckDlgButton(nID, BST_CHECKED);
                pPage->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED));
            }
            EXPECT_EQ(pPage->GetSubtractType(), FLATTEN_SUBTRACT_LINE);
            pDialog->SendMessage(WM_COMMAND, IDOK);
        });
    pView->SendMessage(WM_COMMAND, ID_MOVIE_FILTER_FLATTEN);
    SetDialogTestHook({});
    ASSERT_EQ(OpenMovies(), uBefore + 1) << "OK opened no flattened copy";
    CImageMovie* pCopy = LastMovieView()->GetMovie();
    ASSERT_EQ(pCopy->GetFilters().GetSize(), 1);
    const CMovFilter& filter = *pCopy->GetFilters()[0];
    EXPECT_EQ(filter.GetType(), CMovFilter::KIND_FLATTEN);
    EXPECT_EQ(filter.GetFlattenType(), CMovFilter::FLATTEN_SIMPLE);
    for (int f = 0; f < 3; ++f)
    {
        ASSERT_TRUE(pCopy->LoadFrame(f));
        for (int r = 0; r < pCopy->GetFrameRows(); ++r)
            for (int c = 0; c < pCopy->GetFrameColumns(); ++c)
                EXPECT_NEAR(pCopy->GetFrameValue(c, r), 0.0, 1e-9)
                    << "frame " << f << " (" << c << ", " << r << ")";
    }
    // The source keeps its slopes.
    ASSERT_TRUE(pView->GetMovie()->LoadFrame(0));
    EXPECT_GT(std::fabs(pView->GetMovie()->GetFrameValue(5, 3) - pView->GetMovie()->GetFrameValue(0, 3)),
              1.0);

    // Through the filters file the substrate flatten comes back with its proportion; a type of
    // flatten a movie does not offer adds nothing.
    CImageMovie substrate(pView->GetMovie());
    substrate.AddFlattenSubstrateFilter(2, 0.25);
    const std::string path = (m_folder.Path() / "substrate.flt").string();
    {
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        ASSERT_TRUE(substrate.WriteFilters(&file));
    }
    CImageMovie rebuilt(pView->GetMovie());
    rebuilt.ReadFilters(path.c_str());
    ASSERT_EQ(rebuilt.GetFilters().GetSize(), substrate.GetFilters().GetSize());
    const CMovFilter& back = *rebuilt.GetFilters()[rebuilt.GetFilters().GetSize() - 1];
    EXPECT_EQ(back.GetFlattenType(), CMovFilter::FLATTEN_SUBSTRATE);
    EXPECT_EQ(back.GetSubtractType(), 2);
    EXPECT_DOUBLE_EQ(back.GetSubstrateProportion(), 0.25);
}
