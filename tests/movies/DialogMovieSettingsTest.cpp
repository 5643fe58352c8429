#include <gtest/gtest.h>

#include <string>

#include "app/GraphDocumentsTest.h"
#include "common/MovieFiles.h"
#include "data/ImageMovie.h"
#include "foundation/NumberTexts.h"
#include "movies/DialogMovieSettings.h"
#include "movies/MovView.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "view/STMDoc.h"

namespace
{
class DialogMovieSettingsTest : public GraphDocumentsTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook({});
        PumpPendingMessages();
        GraphDocumentsTest::TearDown();
    }
    CMovView* OpenMovie()
    {
        MovieFile_t file;
        file.iRows = 2;
        file.iColumns = 2;
        file.frames = {{0, 1, 2, 3}, {4, 5, 6, 7}};
        const std::string path = m_folder.WriteFile("settings.mpp", MovieBytes(file));
        auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(path.c_str()));
        return pDoc ? dynamic_cast<CMovView*>(pDoc->GetFirstView()) : nullptr;
    }
    // Runs the dialog from the view's command: the speed typed, then OK or Cancel.
    void RunSettings(CMovView* pView, const char* pszSpeed, bool bFitMovie, int iEnd, double* pShownSpeed)
    {
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                auto* pSettings = dynamic_cast<CDialogMovieSettings*>(pDialog);
                ASSERT_NE(pSettings, nullptr);
                CString shown;
                pDialog->GetDlgItemText(IDC_EDIT_MOVIE_VIEWING_SPEED, shown);
                *pShownSpeed = StringToDouble(shown);
                pDialog->SetDlgItemText(IDC_EDIT_MOVIE_VIEWING_SPEED, pszSpeed);
                pDialog->CheckDlgButton(IDC_RADIO_FIT_PALETTE_TO_FRAME,
                                        bFitMovie ? BST_UNCHECKED : BST_CHECKED);
                pDialog->CheckDlgButton(IDC_RADIO_FIT_PALETTE_TO_MOVIE,
                                        bFitMovie ? BST_CHECKED : BST_UNCHECKED);
                pDialog->SendMessage(WM_COMMAND, iEnd);
            });
        pView->SendMessage(WM_COMMAND, ID_SETTINGS_MOVIE_SETTINGS);
        SetDialogTestHook({});
    }
};

TEST_F(DialogMovieSettingsTest, SpeedsBecomeDelaysWithinTheLimits)
{
    struct Case_t
    {
        int iDelay;
        double lfSpeed;
    };
    for (const Case_t& c : {Case_t{100, 10.0}, Case_t{40, 25.0}, Case_t{1, 1000.0}, Case_t{0, 1000.0},
                            Case_t{-5, 1000.0}, Case_t{100000, 0.01}})
    {
        CDialogMovieSettings dialog(nullptr, nullptr);
        dialog.SetDelay(c.iDelay);
        EXPECT_DOUBLE_EQ(dialog.GetSpeed(), c.lfSpeed) << c.iDelay;
        EXPECT_GE(dialog.GetDelay(), 1);
    }
}

TEST_F(DialogMovieSettingsTest, TheViewTakesTheDelayAndThePaletteRangeOnOkOnly)
{
    CMovView* pView = OpenMovie();
    ASSERT_NE(pView, nullptr);
    CImageMovie* pMovie = pView->GetMovie();
    ASSERT_EQ(pMovie->m_iDelay, 100);
    double lfShown = 0.0;
    struct Case_t
    {
        const char* pszTyped;
        int iDelay;
    };
    // 3 frames/s truncates to 333 ms; above the limit counts as 25 frames/s.
    for (const Case_t& c : {Case_t{"3", 333}, Case_t{"30", 40}, Case_t{"0.01", 100000}})
    {
        RunSettings(pView, c.pszTyped, true, IDOK, &lfShown);
        EXPECT_EQ(pMovie->m_iDelay, c.iDelay) << c.pszTyped;
        EXPECT_TRUE(pMovie->IsFitPaletteToMovie());
    }
    EXPECT_DOUBLE_EQ(lfShown, 25.0) << "the dialog opens at the movie's speed";
    RunSettings(pView, "5", false, IDCANCEL, &lfShown);
    EXPECT_EQ(pMovie->m_iDelay, 100000);
    EXPECT_TRUE(pMovie->IsFitPaletteToMovie()) << "Cancel keeps both";
}
} // namespace
