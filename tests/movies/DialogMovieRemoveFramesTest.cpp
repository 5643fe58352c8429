#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GraphDocumentsTest.h"
#include "common/MovieFiles.h"
#include "data/ButtonPreview.h"
#include "data/ImageMovie.h"
#include "foundation/ImageHeader.h"
#include "movies/DialogMovieRemoveFrames.h"
#include "movies/MovView.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "view/STMDoc.h"

namespace
{
class DialogMovieRemoveFramesTest : public GraphDocumentsTest
{
protected:
    void SetUp() override
    {
        GraphDocumentsTest::SetUp();
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.push_back(params.strText.GetString());
                return IDOK;
            });
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        SetMessageBoxTestHook({});
        PumpPendingMessages();
        GraphDocumentsTest::TearDown();
    }
    // Ten frames 1 s apart, the bias ramped from 1 V to 2 V.
    CMovView* OpenMovie()
    {
        MovieFile_t file;
        file.iRows = 2;
        file.iColumns = 2;
        for (int f = 0; f < 10; ++f)
            file.frames.push_back(CountingFrame(2, 2, 10.0 * f));
        file.strGeneralLines = "    Total Time: 9 s\r\n";
        file.strOtherSections =
            "\r\n[Parameters Evolution]\r\n\r\n    Initial Bias: 1 V\r\n    Final Bias: 2 V\r\n";
        const std::string path = m_folder.WriteFile("ten.mpp", MovieBytes(file));
        auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(path.c_str()));
        auto* pView = pDoc ? dynamic_cast<CMovView*>(pDoc->GetFirstView()) : nullptr;
        if (!pView || !pView->GetMovie())
            return nullptr;
        pView->GetMovie()->m_iDelay = 1000000;
        pView->Invalidate(FALSE);
        pView->UpdateWindow();
        PumpPendingMessages();
        return pView;
    }
    // Each step: the position typed, the mode chosen, Apply; then the end button.
    struct Step_t
    {
        const char* pszPosition;
        UINT nMode;
    };
    void Run(CMovView* pView, std::vector<Step_t> steps, int iEnd)
    {
        SetDialogTestHook(
            [steps, iEnd](CDialog* pDialog)
            {
                ASSERT_NE(dynamic_cast<CDialogMovieRemoveFrames*>(pDialog), nullptr);
                for (const Step_t& step : steps)
                {
                    pDialog->SetDlgItemText(IDC_EDIT_REMOVE_FRAMES_CURRENT, step.pszPosition);
                    for (const UINT nID : {IDC_RADIO_REMOVE_CURRENT_FRAME, IDC_RADIO_REMOVE_TO_LAST_FRAME,
                                           IDC_RADIO_REMOVE_FROM_FIRST_FRAME})
                        pDialog->CheckDlgButton(nID, nID == step.nMode ? BST_CHECKED : BST_UNCHECKED);
                    pDialog->SendMessage(WM_COMMAND, ID_APPLY);
                }
                pDialog->SendMessage(WM_COMMAND, iEnd);
            });
        pView->SendMessage(WM_COMMAND, ID_PROCESS_REMOVEFRAMES);
        SetDialogTestHook({});
    }
    size_t OpenMovies() const { return m_pApp->m_pDocTemplateMov->GetDocuments().size(); }
    CImageMovie* LastMovie() const
    {
        const CDocument* pDoc = m_pApp->m_pDocTemplateMov->GetDocuments().back();
        return dynamic_cast<CMovView*>(pDoc->GetFirstView())->GetMovie();
    }
    std::vector<std::string> m_arrBoxes;
};

TEST_F(DialogMovieRemoveFramesTest, OkOpensTheMovieLessTheTailWithTheTimeOfItsLastFrame)
{
    CMovView* pView = OpenMovie();
    ASSERT_NE(pView, nullptr);
    const size_t uBefore = OpenMovies();
    Run(pView, {{"3", IDC_RADIO_REMOVE_TO_LAST_FRAME}}, IDC_BUTTON_REMOVE_MOVIE_FRAMES_OK);
    ASSERT_EQ(OpenMovies(), uBefore + 1);
    CImageMovie* pResult = LastMovie();
    EXPECT_EQ(pResult->GetNumberOfFrames(false), 3);
    EXPECT_NEAR(pResult->GetHeader()->GetMeasure("Parameters Evolution", "Final Bias").GetValue("V"),
                1.0 + 2.0 / 9.0, 1e-5);
    EXPECT_DOUBLE_EQ(pResult->GetTotalTimeIn("s"), 2.0) << "the time of the last frame kept";
    EXPECT_NE(pResult->GetTitle().Find("remove frames"), -1);
    EXPECT_EQ(pView->GetMovie()->GetNumberOfFrames(false), 10) << "the shown movie stays";
}

TEST_F(DialogMovieRemoveFramesTest, TheHeadMovesTheStartAndAnEmptyMovieIsRefused)
{
    CMovView* pView = OpenMovie();
    ASSERT_NE(pView, nullptr);
    const size_t uBefore = OpenMovies();
    // Removing everything from the first position on is refused; the head then goes.
    Run(pView, {{"0", IDC_RADIO_REMOVE_TO_LAST_FRAME}, {"3", IDC_RADIO_REMOVE_FROM_FIRST_FRAME}},
        IDC_BUTTON_REMOVE_MOVIE_FRAMES_OK);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_NE(m_arrBoxes[0].find("Empty movies not allowed."), std::string::npos);
    ASSERT_EQ(OpenMovies(), uBefore + 1);
    CImageMovie* pResult = LastMovie();
    EXPECT_EQ(pResult->GetNumberOfFrames(false), 6);
    EXPECT_EQ(pResult->GetFirstFrame(true), 4);
    EXPECT_EQ((pResult->GetAcquisitionStartTime() - pView->GetMovie()->GetAcquisitionStartTime())
                  .GetTotalMilliseconds(),
              4000)
        << "the start moves to frame 4";

    Run(pView, {{"3", IDC_RADIO_REMOVE_CURRENT_FRAME}}, IDCANCEL);
    EXPECT_EQ(OpenMovies(), uBefore + 1) << "Cancel opens nothing";
}
} // namespace

TEST_F(DialogMovieRemoveFramesTest, TheSmallPreviewPlaysTheMovieAndTheOtherShowsTheCopyAtTheChosenFrame)
{
    CMovView* pView = OpenMovie();
    ASSERT_NE(pView, nullptr);
    std::vector<int> playedFrames;
    std::vector<int> copyFrames;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pPlaying =
                dynamic_cast<CButtonPreview*>(pDialog->GetDlgItem(IDC_BUTTON_MOVIE_FROM_STM_PREVIEW));
            auto* pCurrent =
                dynamic_cast<CButtonPreview*>(pDialog->GetDlgItem(IDC_BUTTON_MOVIE_FROM_STM_CURRENT));
            ASSERT_NE(pPlaying, nullptr);
            ASSERT_NE(pCurrent, nullptr);
            auto* pMovie = dynamic_cast<CImageMovie*>(pPlaying->GetGraph());
            auto* pCopy = dynamic_cast<CImageMovie*>(pCurrent->GetGraph());
            ASSERT_NE(pMovie, nullptr);
            ASSERT_EQ(pCopy, dynamic_cast<CDialogMovieRemoveFrames*>(pDialog)->GetCopy());
            EXPECT_TRUE(pMovie->m_bContinuousPlay);
            EXPECT_FALSE(pCopy->m_bContinuousPlay) << "the copy stands on the chosen frame";
            for (int i = 0; i < 6; ++i)
                pPlaying->SendMessage(WM_TIMER, CButtonPreview::MOVIE_TIMER_ID, 0);
            pCurrent->SendMessage(WM_TIMER, CButtonPreview::MOVIE_TIMER_ID, 0);
            playedFrames.push_back(pMovie->GetCurrentFrame(TRUE));
            pDialog->SetDlgItemText(IDC_EDIT_REMOVE_FRAMES_CURRENT, "4");
            copyFrames.push_back(pCopy->GetCurrentFrame(TRUE));
            // The tail from position 3 goes while the movie plays frame 6: it goes on from the last one kept.
            pDialog->SetDlgItemText(IDC_EDIT_REMOVE_FRAMES_CURRENT, "3");
            pDialog->CheckDlgButton(IDC_RADIO_REMOVE_CURRENT_FRAME, BST_UNCHECKED);
            pDialog->CheckDlgButton(IDC_RADIO_REMOVE_TO_LAST_FRAME, BST_CHECKED);
            pDialog->SendMessage(WM_COMMAND, ID_APPLY);
            playedFrames.push_back(pMovie->GetCurrentFrame(TRUE));
            copyFrames.push_back(pCopy->GetCurrentFrame(TRUE));
            pDialog->SendMessage(WM_COMMAND, IDCANCEL);
        });
    pView->SendMessage(WM_COMMAND, ID_PROCESS_REMOVEFRAMES);
    SetDialogTestHook({});
    EXPECT_EQ(playedFrames, (std::vector<int>{6, 2}));
    EXPECT_EQ(copyFrames, (std::vector<int>{4, 2})) << "then the last frame left";
}
