#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/GraphDocumentsTest.h"
#include "app/MainFrame.h"
#include "common/MovieFiles.h"
#include "common/RecordingCmdUI.h"
#include "data/ImageMovie.h"
#include "foundation/ImageHeader.h"
#include "movies/MovView.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/GlobalMemory.h"
#include "resources/Resource.h"
#include "shell/ZoltMainFrame.h"
#include "view/DialogLut.h"
#include "view/STMDoc.h"

namespace
{
class MovViewTest : public GraphDocumentsTest
{
protected:
    void TearDown() override
    {
        // What the status bar was told on the way reaches it before the frame goes.
        PumpPendingMessages();
        GraphDocumentsTest::TearDown();
    }
    // A movie of frames of rows x columns counting from 10 f, opened in its window and painted
    // once; the real timer is slowed down so that only the test's ticks play it.
    CMovView* OpenMovie(const char* name, int iRows, int iColumns, int iFrames)
    {
        MovieFile_t file;
        file.iRows = iRows;
        file.iColumns = iColumns;
        for (int f = 0; f < iFrames; ++f)
            file.frames.push_back(CountingFrame(iRows, iColumns, 10.0 * f));
        file.strGeneralLines = "    Total Time: 4 s\r\n";
        file.strOtherSections = "\r\n[Miscellaneous]\r\n\r\n    Maximum: 200\r\n    Minimum: 0\r\n";
        const std::string path = m_folder.WriteFile(name, MovieBytes(file));
        auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(path.c_str()));
        if (!pDoc)
            return nullptr;
        auto* pView = dynamic_cast<CMovView*>(pDoc->GetFirstView());
        if (!pView || !pView->GetMovie())
            return nullptr;
        pView->GetMovie()->m_iDelay = 1000000;
        Paint(pView);
        return pView;
    }
    static void Paint(CMovView* pView)
    {
        pView->Invalidate(FALSE);
        pView->UpdateWindow();
        PumpPendingMessages();
    }
    static void Tick(CMovView* pView) { pView->SendMessage(WM_TIMER, pView->GetMovie()->m_uTimerId, 0); }
    struct State_t
    {
        int m_iEnabled;
        int m_iChecked;
    };
    static State_t Update(CMovView* pView, UINT nID)
    {
        CRecordingCmdUI state;
        pView->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return {state.m_iEnabled, state.m_iChecked};
    }
    CString Pane(int iPane) const
    {
        CZoltMainFrame* pFrame = m_pApp->GetRepresentationFrame();
        return pFrame ? pFrame->GetStatusText(iPane) : CString();
    }
};
} // namespace

TEST_F(MovViewTest, WithoutLoopTheTicksStopAtTheLastFrameAndTheFileKeepsPlaying)
{
    CMovView* pView = OpenMovie("five.mpp", 2, 3, 5);
    ASSERT_TRUE(pView);
    CImageMovie* pMovie = pView->GetMovie();
    EXPECT_FALSE(pView->IsInitialisationPending());
    EXPECT_TRUE(pView->IsPlaying()) << "a new movie plays";
    EXPECT_EQ(pMovie->GetCurrentFrame(TRUE), 0);
    EXPECT_EQ(Pane(1).Find("Frame: 0   Real time: "), 0) << Pane(1).GetString();
    pView->OnCmdMsg(ID_DISPLAY_LOOP, CN_COMMAND, nullptr, nullptr);
    EXPECT_FALSE(pMovie->m_bLoop);
    EXPECT_EQ(Update(pView, ID_DISPLAY_LOOP).m_iChecked, 0);
    for (int i = 0; i < 4; ++i)
        Tick(pView);
    EXPECT_EQ(pMovie->GetCurrentFrame(TRUE), 4);
    EXPECT_TRUE(pView->IsPlaying());
    Tick(pView);
    Tick(pView);
    EXPECT_EQ(pMovie->GetCurrentFrame(TRUE), 4);
    EXPECT_FALSE(pView->IsPlaying());
    EXPECT_TRUE(pMovie->GetHeader()->GetBool("Miscellaneous", "Movie Moving")) << "the header keeps playing";
    Paint(pView);
    EXPECT_EQ(Pane(1).Find("Frame: 4   Real time: "), 0) << Pane(1).GetString();

    // Stopped, the frame commands work; without loop Frame Up stays at the last frame.
    EXPECT_EQ(Update(pView, ID_DISPLAY_FRAMEUP).m_iEnabled, 1);
    pView->OnCmdMsg(ID_DISPLAY_FRAMEUP, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(pMovie->GetCurrentFrame(TRUE), 4);
    pView->OnCmdMsg(ID_DISPLAY_FRAMEDOWN, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(pMovie->GetCurrentFrame(TRUE), 3);
    pView->OnCmdMsg(ID_DISPLAY_FIRSTFRAME, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(pMovie->GetCurrentFrame(TRUE), 0);
    pView->OnCmdMsg(ID_DISPLAY_FRAMEDOWN, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(pMovie->GetCurrentFrame(TRUE), 0) << "no loop: the first frame has none before it";

    // Continuous plays again and writes it; Frame by Frame stops and writes that.
    pView->OnCmdMsg(ID_DISPLAY_CONTINUOUS, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(pView->IsPlaying());
    EXPECT_EQ(Update(pView, ID_DISPLAY_FRAMEUP).m_iEnabled, 0) << "disabled while playing";
    EXPECT_EQ(Update(pView, ID_DISPLAY_CONTINUOUS).m_iChecked, 1);
    pView->OnCmdMsg(ID_DISPLAY_FRAMEBYFRAME, CN_COMMAND, nullptr, nullptr);
    EXPECT_FALSE(pView->IsPlaying());
    EXPECT_FALSE(pMovie->GetHeader()->GetBool("Miscellaneous", "Movie Moving"));

    // With loop, the ticks wrap to the first enabled frame.
    pView->OnCmdMsg(ID_DISPLAY_LOOP, CN_COMMAND, nullptr, nullptr);
    pView->OnCmdMsg(ID_DISPLAY_CONTINUOUS, CN_COMMAND, nullptr, nullptr);
    pMovie->EnableFrame(0, false);
    pMovie->SetCurrentFrame(4, TRUE);
    Tick(pView);
    EXPECT_EQ(pMovie->GetCurrentFrame(TRUE), 1);
}

TEST_F(MovViewTest, TopViewAnd3DAreExclusiveAndTheZScaleNeedsTheTopView)
{
    CMovView* pView = OpenMovie("views.mpp", 8, 8, 2);
    ASSERT_TRUE(pView);
    EXPECT_EQ(Update(pView, ID_DISPLAY_TOPVIEW).m_iChecked, 1);
    EXPECT_EQ(Update(pView, ID_DISPLAY_3D).m_iChecked, 0);
    pView->OnCmdMsg(ID_DISPLAY_3D, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(Update(pView, ID_DISPLAY_TOPVIEW).m_iChecked, 0);
    EXPECT_EQ(Update(pView, ID_DISPLAY_3D).m_iChecked, 1);
    EXPECT_TRUE(pView->GetMovie()->GetHeader()->GetBool("Miscellaneous", "View type"));
    EXPECT_EQ(Update(pView, ID_SCREEN_Z_SCALE_CONTROL).m_iEnabled, 0);
    EXPECT_EQ(Update(pView, ID_SCREEN_AUTO_Z_SCALE_CONTROL).m_iEnabled, 0);

    // The 3D picture fills the window.
    Paint(pView);
    CRect rcClient;
    pView->GetClientRect(&rcClient);
    const BITMAPINFOHEADER* pInfo = pView->GetMovie()->GetBitmapInfo();
    ASSERT_TRUE(pInfo);
    EXPECT_EQ(pInfo->biWidth, rcClient.Width());
    EXPECT_EQ(pInfo->biHeight, rcClient.Height());

    pView->OnCmdMsg(ID_DISPLAY_TOPVIEW, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(Update(pView, ID_DISPLAY_TOPVIEW).m_iChecked, 1);
    EXPECT_EQ(Update(pView, ID_DISPLAY_3D).m_iChecked, 0);
    for (const UINT nID : {ID_MOVIE_PARAM_LAYER, ID_POLYNOMIAL, ID_BUTTON_MOVIE_LATTICE})
        EXPECT_EQ(Update(pView, nID).m_iEnabled, 1) << nID;
}

TEST_F(MovViewTest, ClientAndMatrixPointsGoBackAndForth)
{
    CMovView* pView = OpenMovie("cells.mpp", 7, 13, 1);
    ASSERT_TRUE(pView);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 13; ++c)
        {
            const POINT cell = pView->ClientToMatrix(pView->MatrixToClient(c, r));
            EXPECT_EQ(cell.x, c);
            EXPECT_EQ(cell.y, r);
        }
    EXPECT_EQ(pView->MatrixToClient(0, 6).y, 0) << "the last row is at the top";
    const POINT outside = pView->ClientToMatrix(POINT{-50, 100000});
    EXPECT_EQ(outside.x, 0);
    EXPECT_EQ(outside.y, 0);
}

TEST_F(MovViewTest, AMovieOfOneColumnDraws)
{
    CMovView* pView = OpenMovie("column.mpp", 4, 1, 2);
    ASSERT_TRUE(pView);
    const double lfScale = pView->GetClientScale();
    EXPECT_GT(lfScale, 1.0);
    EXPECT_EQ(pView->ClientToMatrix(pView->MatrixToClient(0, 3)).y, 3);
    const CImageMovie* pMovie = pView->GetMovie();
    ASSERT_TRUE(pMovie->GetBitmapInfo());
    EXPECT_EQ(pMovie->GetBitmapInfo()->biWidth, 1);
    EXPECT_EQ(pMovie->GetBitmapInfo()->biHeight, 4);
    // The top of the window shows the frame's last row, the brightest of the frame.
    const HDC hDC = GetWindowDC(pView->GetSafeHwnd());
    ASSERT_TRUE(hDC);
    const COLORREF top = CDC::FromHandle(hDC)->GetPixel(0, 0);
    ReleaseDC(pView->GetSafeHwnd(), hDC);
    EXPECT_NE(top, RGB(255, 255, 255));
}

TEST_F(MovViewTest, AMovieThatCannotBeReadSaysSoOnce)
{
    auto* pMovie = new CImageMovie;
    pMovie->SetNumberOfFrames(3);
    ASSERT_NE(m_pApp->OpenGraphInNewDocument(pMovie, false), nullptr);
    CView* pView = m_pApp->FindViewOfGraph(pMovie);
    ASSERT_TRUE(pView);
    for (int i = 0; i < 3; ++i)
    {
        pView->Invalidate(FALSE);
        pView->UpdateWindow();
        PumpPendingMessages();
    }
    EXPECT_EQ(std::count(m_arrBoxes.begin(), m_arrBoxes.end(), CString("Read Error")), 1);
}

TEST_F(MovViewTest, CopyPutsTheMovieOnTheClipboardInTheMovieFormat)
{
    CMovView* pView = OpenMovie("copied.mpp", 2, 2, 3);
    ASSERT_TRUE(pView);
    CImageMovie* pMovie = pView->GetMovie();
    pView->OnCmdMsg(ID_EDIT_COPYTOCLIPBOARD, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(pMovie->GetProgressText(), CImageMovie::SAVING_PROGRESS_TEXT)
        << "the text is the saving one again";
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE hBlock = GetClipboardData(RegisterClipboardFormatA(CLIPBOARD_FORMAT_MOVIE));
    _sClipboardGraph_t header = {};
    if (const void* pBytes = hBlock ? GlobalLock(hBlock) : nullptr)
    {
        std::memcpy(&header, pBytes, sizeof(header));
        GlobalUnlock(hBlock);
    }
    CloseClipboard();
    ASSERT_NE(hBlock, nullptr);
    EXPECT_EQ(header.bMovie, 1);
    EXPECT_EQ(CString(header.szMoviePath), pMovie->GetFileName());
}

TEST_F(MovViewTest, APastedMovieOpensItsFileWithTheCopiedFilters)
{
    CMovView* pView = OpenMovie("pasted.mpp", 2, 2, 3);
    ASSERT_TRUE(pView);
    pView->GetMovie()->SetTitle("Renamed movie");
    pView->OnCmdMsg(ID_EDIT_COPYTOCLIPBOARD, CN_COMMAND, nullptr, nullptr);
    const size_t uOpen = m_pApp->m_pDocTemplateMov->GetDocuments().size();
    ASSERT_TRUE(OpenClipboard(nullptr));
    const CString pastedPath = CGraph::PasteFromClipboard();
    CloseClipboard();
    EXPECT_FALSE(pastedPath.IsEmpty());
    PumpPendingMessages();
    ASSERT_EQ(m_pApp->m_pDocTemplateMov->GetDocuments().size(), uOpen + 1);
    const CDocument* pPasted = m_pApp->m_pDocTemplateMov->GetDocuments().back();
    auto* pPastedView = dynamic_cast<CMovView*>(pPasted->GetFirstView());
    ASSERT_NE(pPastedView, nullptr);
    ASSERT_NE(pPastedView->GetMovie(), nullptr);
    EXPECT_EQ(pPastedView->GetMovie()->GetFileName(), pView->GetMovie()->GetFileName());
    EXPECT_EQ(pPastedView->GetMovie()->GetTitle(), CString("Renamed movie"));
    EXPECT_EQ(pPasted->GetTitle(), CString("Renamed movie"));
}

TEST_F(MovViewTest, ThePaletteEditorColoursTheFramesAtOnceAndCancelGivesTheirPaletteBack)
{
    CMovView* pView = OpenMovie("colours.mpp", 4, 4, 2);
    ASSERT_NE(pView, nullptr);
    CImageMovie* pMovie = pView->GetMovie();
    const PALETTEENTRY first = pMovie->GetPalette()->GetEntry(0);
    for (const int nEnd : {IDCANCEL, IDC_LUT_OK})
    {
        SCOPED_TRACE(nEnd);
        SetDialogTestHook(
            [nEnd](CDialog* pDialog)
            {
                if (dynamic_cast<CDialogLut*>(pDialog))
                {
                    pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_INVERT_PALETTE);
                    pDialog->SendMessage(WM_COMMAND, nEnd);
                }
            });
        pView->SendMessage(WM_COMMAND, ID_SCREEN_LUT_SETTING);
        SetDialogTestHook({});
        EXPECT_EQ(pMovie->GetPalette()->GetEntry(0).peRed,
                  nEnd == IDC_LUT_OK ? 255 - first.peRed : first.peRed);
    }
}
