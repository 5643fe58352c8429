#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GraphDocumentsTest.h"
#include "common/MovieFiles.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "movies/MovView.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "view/STMDoc.h"
#include "view3d/Dialog3DSettings.h"

namespace
{
class MovView3DSettingsTest : public GraphDocumentsTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook({});
        PumpPendingMessages();
        GraphDocumentsTest::TearDown();
    }
};
} // namespace

TEST_F(MovView3DSettingsTest, TheDialogShowsTheCurrentFrameAndTheMovieTakesItsResultOnOkOnly)
{
    MovieFile_t file;
    file.iRows = 2;
    file.iColumns = 2;
    file.frames = {{0, 1, 2, 3}, {40, 50, 60, 70}};
    const std::string path = m_folder.WriteFile("3d.mpp", MovieBytes(file));
    auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(path.c_str()));
    auto* pView = pDoc ? dynamic_cast<CMovView*>(pDoc->GetFirstView()) : nullptr;
    ASSERT_NE(pView, nullptr);
    CImageMovie* pMovie = pView->GetMovie();
    // The first paint starts the display on the first frame, playing.
    pView->Invalidate(FALSE);
    pView->UpdateWindow();
    PumpPendingMessages();
    ASSERT_FALSE(pView->IsInitialisationPending());
    // The first frame's values, to tell the frames apart.
    const std::unique_ptr<CImageSTM> pFirst = pMovie->GetFrameImage(0, FALSE, "", "");
    ASSERT_NE(pFirst, nullptr);
    const double lfFirst = pFirst->m_mxData[0][0];
    // Stopped on the second frame.
    pView->SendMessage(WM_COMMAND, ID_DISPLAY_FRAMEBYFRAME);
    pView->SendMessage(WM_COMMAND, ID_DISPLAY_FRAMEUP);
    ASSERT_EQ(pMovie->GetCurrentFrame(FALSE), 1);
    const float tilt = pMovie->Get3DParam().m_fTiltAngle;
    for (const int nEnd : {IDCANCEL, IDC_BUTTON_3DSETTINGS_OK})
    {
        SCOPED_TRACE(nEnd);
        bool bCurrentFrame = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                auto* pSettings = dynamic_cast<CDialog3DSettings*>(pDialog);
                ASSERT_NE(pSettings, nullptr);
                const CImageSTM* pShown = pSettings->GetWorkingImage();
                const std::unique_ptr<CImageSTM> pSecond = pMovie->GetCurrentFrameImage();
                ASSERT_TRUE(pShown && pSecond);
                bCurrentFrame = pShown->m_mxData[0][0] == pSecond->m_mxData[0][0] &&
                                pShown->m_mxData[1][1] == pSecond->m_mxData[1][1] &&
                                pShown->m_mxData[0][0] != lfFirst;
                pDialog->SetDlgItemText(IDC_EDIT_TILT, "12");
                pDialog->SendMessage(WM_COMMAND, nEnd, 0);
            });
        pView->SendMessage(WM_COMMAND, ID_DISPLAY_3DSETTINGS);
        SetDialogTestHook({});
        EXPECT_TRUE(bCurrentFrame);
        EXPECT_FLOAT_EQ(pMovie->Get3DParam().m_fTiltAngle, nEnd == IDCANCEL ? tilt : 12.0f);
    }
}
