#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/GraphDocumentsTest.h"
#include "common/MovieFiles.h"
#include "common/RecordingCmdUI.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageMovie.h"
#include "movies/MovView.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "view/STMDoc.h"

namespace
{
class MovViewCommandsTest : public GraphDocumentsTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook({});
        SetMessageBoxTestHook({});
        SetFileDialogTestHook({});
        PumpPendingMessages();
        GraphDocumentsTest::TearDown();
    }
    // What a command may change that a user sees.
    struct State_t
    {
        bool bLoop;
        bool bPlaying;
        bool b3D;
        int iFrame;
        CString tool;
        int nGraphs;
        bool operator==(const State_t& other) const
        {
            return bLoop == other.bLoop && bPlaying == other.bPlaying && b3D == other.b3D &&
                   iFrame == other.iFrame && tool == other.tool && nGraphs == other.nGraphs;
        }
    };
    static State_t StateOf(const CMovView& view)
    {
        std::unique_ptr<CArray<CGraph*>> pGraphs(GetOpenGraphs());
        const CImageMovie* pMovie = view.GetMovie();
        return {pMovie->m_bLoop,       view.IsPlaying(),
                pMovie->GetViewType(), pMovie->GetCurrentFrame(TRUE),
                view.GetCurrentTool(), pGraphs ? pGraphs->GetSize() : 0};
    }
};

TEST_F(MovViewCommandsTest, EveryCommandOfTheMovieWindowReachesItsDialogToolOrResult)
{
    // Four square frames of 16 x 16 cells over 50 nm, each a tilted plane with a bump.
    MovieFile_t file;
    file.iRows = 16;
    file.iColumns = 16;
    for (int f = 0; f < 4; ++f)
    {
        std::vector<double> frame;
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c)
                frame.push_back(0.1 * c + 0.05 * r + (r == 5 + f && c == 6 ? 3.0 : 0.0));
        file.frames.push_back(frame);
    }
    file.strGeneralLines = "    Total Time: 4 s\r\n    Z Amplitude: 5 nm\r\n";
    file.strOtherSections = "\r\n[Control]\r\n\r\n    X Amplitude: 50 nm\r\n    Y Amplitude: 50 nm\r\n";
    const std::string path = m_folder.WriteFile("commands.mpp", MovieBytes(file));
    auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(path.c_str()));
    auto* pView = pDoc ? dynamic_cast<CMovView*>(pDoc->GetFirstView()) : nullptr;
    ASSERT_NE(pView, nullptr);
    pView->GetMovie()->m_iDelay = 1000000;
    pView->Invalidate(FALSE);
    pView->UpdateWindow();
    PumpPendingMessages();

    std::string seen;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            seen = std::string("dialog ") + typeid(*pDialog).name();
            pDialog->EndDialog(IDCANCEL);
        });
    SetMessageBoxTestHook(
        [&](const MessageBoxParams_t& params)
        {
            seen = "box " + std::string(params.strText.GetString());
            return IDNO;
        });
    SetFileDialogTestHook(
        [&](const CFileDialog&)
        {
            seen = "file dialog";
            return CString();
        });
    for (const ViewCommand_t<CMovView>& command : CMovView::GetCommands())
    {
        CImageMovie* pMovie = pView->GetMovie();
        // Every command from a still movie at its second frame, in the top view, without a tool.
        if (pView->IsPlaying())
            pView->OnDisplayFrameByFrame();
        if (pMovie->GetViewType())
            pView->OnDisplayTopView();
        pMovie->SetCurrentFrame(1, TRUE);
        if (command.nID == ID_DISPLAY_FRAMEBYFRAME)
            pView->OnDisplayContinuous();
        if (command.nID == ID_DISPLAY_TOPVIEW)
            pView->OnDisplay3D();
        PumpPendingMessages();
        CRecordingCmdUI update;
        pView->OnCmdMsg(command.nID, CN_UPDATE_COMMAND_UI, &update, nullptr);
        if (!command.pHandler)
        {
            EXPECT_EQ(update.m_iEnabled, 0) << command.pszMenu << ": no handler, so disabled";
            continue;
        }
        if (command.nID == ID_MOVIE_PROCESS_EXTRACT_OFFSETS_CURVE_FROM_MOVIE_HEADER)
        {
            EXPECT_EQ(update.m_iEnabled, 0) << "the header holds no offsets";
            continue;
        }
        EXPECT_NE(update.m_iEnabled, 0) << command.pszMenu;
        const State_t before = StateOf(*pView);
        seen.clear();
        pView->SendMessage(WM_COMMAND, command.nID);
        PumpPendingMessages();
        const State_t after = StateOf(*pView);
        EXPECT_TRUE(!seen.empty() || !(after == before)) << command.pszMenu << " showed and changed nothing";
        // A tool the command started gives up at the right button.
        if (pView->GetCurrentTool() != CMovView::TOOL_NOTHING)
        {
            pView->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, 0);
            EXPECT_EQ(pView->GetCurrentTool(), CMovView::TOOL_NOTHING) << command.pszMenu;
        }
        // The windows the command opened go again, so that the next one starts from the movie.
        for (CDocument* pOther : std::vector<CDocument*>(m_pApp->m_pDocTemplateMov->GetDocuments()))
            if (pOther != pDoc)
                pOther->OnCloseDocument();
        PumpPendingMessages();
        ASSERT_NE(pView->GetMovie(), nullptr);
    }
}
} // namespace
