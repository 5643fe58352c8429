#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "app/GraphDocumentsTest.h"
#include "common/MovieFiles.h"
#include "controls/NumericColorEdit.h"
#include "data/ImageMovie.h"
#include "foundation/IniFile.h"
#include "movies/MovView.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "view/DialogZScaleControl.h"
#include "view/STMDoc.h"

namespace
{
constexpr const char* SECTION = "Representation Settings";
constexpr const char* KEY = "Fit palette to the movie max/min values";

// "Z Scale Control" of the movie window.
class MovViewZScaleTest : public GraphDocumentsTest
{
protected:
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SetDialogTestHook({});
        PumpPendingMessages();
        GraphDocumentsTest::TearDown();
    }
    // Two 8 x 8 frames, 0 to 63 nm and 100 to 163 nm.
    CMovView* OpenMovie()
    {
        MovieFile_t file;
        file.iRows = 8;
        file.iColumns = 8;
        file.frames = {CountingFrame(8, 8, 0.0), CountingFrame(8, 8, 100.0)};
        file.strGeneralLines = "    Total Time: 1 s\r\n    Z Amplitude: 163 nm\r\n";
        const std::string path = m_folder.WriteFile("zscale.mpp", MovieBytes(file));
        auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(path.c_str()));
        auto* pView = pDoc ? dynamic_cast<CMovView*>(pDoc->GetFirstView()) : nullptr;
        if (pView && pView->GetMovie())
            pView->GetMovie()->m_iDelay = 1000000;
        return pView;
    }
    static void Click(CDialog* pDialog, int nID)
    {
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                             reinterpret_cast<LPARAM>(pDialog->GetDlgItem(nID)->m_hWnd));
    }
    static void Enter(CDialogZScaleControl* pDialog, CNumericColorEdit* pEdit, double lfValue)
    {
        pEdit->SetValue(lfValue);
        pDialog->GetWidget()->activateWindow();
        PumpPendingMessages();
        pEdit->SetFocus();
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
};

TEST_F(MovViewZScaleTest, APaletteThatFollowsEachFrameIsAskedToSpanTheMovieFirst)
{
    struct Case_t
    {
        const char* pszName;
        bool bFitToMovie; // before the command
        int iAnswer;      // to the question, if asked
        bool bAsked;
        bool bDialog;
        bool bStored; // the choice kept for every movie
    };
    const Case_t cases[] = {
        {"No keeps the palette per frame", false, IDNO, true, false, false},
        {"Yes spans the movie", false, IDYES, true, true, false},
        {"Yes with the box ticked spans every movie", false, IDYES | MB_CHECKBOXCHECKED, true, true, true},
        {"already spanning the movie", true, IDNO, false, true, false},
    };
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        GetIniFile()->SetBool(SECTION, KEY, false);
        CMovView* pView = OpenMovie();
        ASSERT_NE(pView, nullptr);
        CImageMovie* pMovie = pView->GetMovie();
        pMovie->SetFitPaletteToMovie(test.bFitToMovie);
        std::vector<MessageBoxParams_t> asked;
        SetMessageBoxTestHook(
            [&](const MessageBoxParams_t& params)
            {
                asked.push_back(params);
                return test.iAnswer;
            });
        bool bDialog = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                if (auto* pZScale = dynamic_cast<CDialogZScaleControl*>(pDialog))
                {
                    bDialog = true;
                    // The current frame in the unit of the movie's Z amplitude.
                    EXPECT_EQ(pZScale->GetUnit(), "nm");
                    Enter(pZScale, pZScale->GetUserMaximumEdit(), 40.0);
                    Enter(pZScale, pZScale->GetUserMinimumEdit(), 20.0);
                    Click(pZScale, IDC_BUTTON_ZSCALE_OK);
                }
            });
        pView->SendMessage(WM_COMMAND, ID_SCREEN_Z_SCALE_CONTROL);
        SetMessageBoxTestHook({});
        SetDialogTestHook({});
        ASSERT_EQ(asked.size(), test.bAsked ? 1u : 0u);
        if (test.bAsked)
        {
            EXPECT_EQ(asked[0].strText, CMovView::QUESTION_FIT_TO_MOVIE);
            EXPECT_EQ(asked[0].strCheckBoxName, CMovView::CHECK_ALL_MOVIES);
            EXPECT_EQ(asked[0].uType & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
        }
        EXPECT_EQ(bDialog, test.bDialog);
        EXPECT_EQ(pMovie->IsFitPaletteToMovie(), test.bDialog);
        EXPECT_EQ(GetIniFile()->GetBool(SECTION, KEY), test.bStored);
        if (test.bDialog)
        {
            // 20 nm of the 63 nm range of frame 0 taken by the palette: the movie took the scale.
            EXPECT_NEAR(pMovie->GetZScaleFactor(), 63.0 / 20.0, 1e-3);
        }
        else
            EXPECT_EQ(pMovie->GetZScaleFactor(), 1.0);
        pView->GetParentFrame()->SendMessage(WM_CLOSE);
        PumpPendingMessages();
    }
}

TEST_F(MovViewZScaleTest, AutoZScaleGivesTheMoviesChosenOneColourScale)
{
    CMovView* pFirst = OpenMovie();
    ASSERT_NE(pFirst, nullptr);
    MovieFile_t file;
    file.iRows = 8;
    file.iColumns = 8;
    file.frames = {CountingFrame(8, 8, 0.0), CountingFrame(8, 8, 10.0)};
    file.strGeneralLines = "    Total Time: 1 s\r\n    Z Amplitude: 73 nm\r\n";
    const std::string path = m_folder.WriteFile("small.mpp", MovieBytes(file));
    auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(path.c_str()));
    auto* pSecond = pDoc ? dynamic_cast<CMovView*>(pDoc->GetFirstView()) : nullptr;
    ASSERT_NE(pSecond, nullptr);
    PumpPendingMessages();
    bool bAsked = false;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            bAsked = true;
            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_STM_SELECT_ALL, 0);
            pDialog->SendMessage(WM_COMMAND, IDOK, 0);
        });
    pSecond->SendMessage(WM_COMMAND, ID_SCREEN_AUTO_Z_SCALE_CONTROL);
    SetDialogTestHook({});
    EXPECT_TRUE(bAsked) << "the movies to share the scale are chosen";
    EXPECT_NE(pSecond->GetMovie()->GetZScaleFactor(), pFirst->GetMovie()->GetZScaleFactor())
        << "the smaller movie's colours stretch over the larger one's range";
}
} // namespace
