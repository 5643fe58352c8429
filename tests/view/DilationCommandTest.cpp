#include <gtest/gtest.h>

#include "controls/NumericEdit.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "process/DialogDilation.h"
#include "view/ImageDialogsTest.h"

namespace
{
class DilationCommandTest : public ImageDialogsTest
{
protected:
    // A topography bump over 1 µm x 500 nm.
    CSTMView* OpenTopography(bool bTopography = true)
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(32, 64);
        for (int r = 0; r < 32; ++r)
            for (int c = 0; c < 64; ++c)
                pImage->m_mxData[r][c] = (r - 16) * (r - 16) + (c - 32) * (c - 32) < 20 ? 50.0 : 0.0;
        pImage->UpdateLimits();
        pImage->SetXAmplitude(CMeasure(1.0, "\xB5m"));
        pImage->SetYAmplitude(CMeasure(500.0, "nm"));
        pImage->SetZAmplitude(CMeasure(50.0, "nm"));
        pImage->SetAcquisitionChannel(bTopography ? "Topo" : "Current");
        pImage->SetTitle("bump");
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
        return pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
    }
    int DocumentCount() const { return static_cast<int>(m_pApp->m_pDocTemplateSTM->GetDocuments().size()); }
    CImageSTM* NewestImage() const
    {
        CDocument* pLast = m_pApp->m_pDocTemplateSTM->GetDocuments().back();
        auto* pView = pLast ? dynamic_cast<CSTMView*>(pLast->GetFirstView()) : nullptr;
        return pView ? pView->GetImage() : nullptr;
    }
    // The value typed into the radius edit, as the edit tells its dialog.
    static void Type(CDialog* pDialog, int nID, double lfValue)
    {
        auto* pEdit = dynamic_cast<CNumericEdit*>(pDialog->GetDlgItem(nID));
        ASSERT_NE(pEdit, nullptr);
        pEdit->SetValue(lfValue);
        pDialog->SendMessage(WM_NUMERIC_CHANGED, 0, reinterpret_cast<LPARAM>(pEdit));
    }
    static double Shown(CDialog* pDialog, int nID)
    {
        return dynamic_cast<CNumericEdit*>(pDialog->GetDlgItem(nID))->GetValue();
    }
    static bool Finish(CDialog* pDialog)
    {
        auto* pDilation = dynamic_cast<CDialogDilation*>(pDialog);
        return pDilation && PumpMessagesUntil([pDilation] { return !pDilation->IsProcessing(); }, 20000);
    }
};
} // namespace

TEST_F(DilationCommandTest, RadiiStartAtAHundredthOfTheLargerSideAndXSetsY)
{
    CSTMView* pView = OpenTopography();
    ASSERT_NE(pView, nullptr);
    double start[2] = {};
    double afterX[2] = {};
    double afterY[2] = {};
    ASSERT_TRUE(Command(pView, ID_FILTER_DILATION,
                        [&](CDialog* pDialog)
                        {
                            start[0] = Shown(pDialog, IDC_EDIT_DILATION_RADIUS_X);
                            start[1] = Shown(pDialog, IDC_EDIT_DILATION_RADIUS_Y);
                            Type(pDialog, IDC_EDIT_DILATION_RADIUS_X, 5.0);
                            afterX[0] = Shown(pDialog, IDC_EDIT_DILATION_RADIUS_X);
                            afterX[1] = Shown(pDialog, IDC_EDIT_DILATION_RADIUS_Y);
                            Type(pDialog, IDC_EDIT_DILATION_RADIUS_Y, 3.0);
                            afterY[0] = static_cast<CDialogDilation*>(pDialog)->GetRadiusX();
                            afterY[1] = static_cast<CDialogDilation*>(pDialog)->GetRadiusY();
                            Click(pDialog, IDCANCEL);
                        }));
    EXPECT_DOUBLE_EQ(start[0], 10.0);
    EXPECT_DOUBLE_EQ(start[1], 10.0);
    EXPECT_DOUBLE_EQ(afterX[1], 5.0);
    EXPECT_DOUBLE_EQ(afterY[0], 5.0);
    EXPECT_DOUBLE_EQ(afterY[1], 3.0);
}

TEST_F(DilationCommandTest, OKWithoutARunOpensAnUnchangedCopyAndALaterRunRecordsItsRadii)
{
    CSTMView* pView = OpenTopography();
    ASSERT_NE(pView, nullptr);
    const int documents = DocumentCount();
    ASSERT_TRUE(Command(pView, ID_FILTER_DILATION, [](CDialog* pDialog) { Click(pDialog, IDOK); }));
    ASSERT_EQ(DocumentCount(), documents + 1);
    CImageSTM* pCopy = NewestImage();
    ASSERT_NE(pCopy, nullptr);
    EXPECT_NE(pCopy->GetTitle().Find("Dilation"), -1) << pCopy->GetTitle().GetString();
    EXPECT_EQ(pCopy->m_mxData[16][32], 50.0);
    EXPECT_EQ(pCopy->m_mxData[0][0], 0.0);

    bool bCancelRefused = false;
    bool bStopShown = false;
    ASSERT_TRUE(Command(pView, ID_FILTER_DILATION,
                        [&](CDialog* pDialog)
                        {
                            Click(pDialog, ID_BUTTON_DILATE);
                            CString caption;
                            pDialog->GetDlgItemText(ID_BUTTON_DILATE, caption);
                            bStopShown = caption == "Stop";
                            // Escape while the run goes on leaves the dialog open.
                            pDialog->SendMessage(WM_COMMAND, IDCANCEL);
                            bCancelRefused =
                                pDialog->IsModal() && static_cast<CDialogDilation*>(pDialog)->IsProcessing();
                            ASSERT_TRUE(Finish(pDialog));
                            Type(pDialog, IDC_EDIT_DILATION_RADIUS_X, 40.0);
                            Type(pDialog, IDC_EDIT_DILATION_RADIUS_Y, 20.0);
                            Click(pDialog, ID_BUTTON_DILATE);
                            ASSERT_TRUE(Finish(pDialog));
                            Click(pDialog, IDOK);
                        }));
    EXPECT_TRUE(bStopShown);
    EXPECT_TRUE(bCancelRefused);
    ASSERT_EQ(DocumentCount(), documents + 2);
    CImageSTM* pDilated = NewestImage();
    ASSERT_NE(pDilated, nullptr);
    EXPECT_DOUBLE_EQ(
        pDilated->GetHeader()->GetNumber(CDialogDilation::SECTION, CDialogDilation::KEY_X_RADIUS), 40.0);
    EXPECT_DOUBLE_EQ(
        pDilated->GetHeader()->GetNumber(CDialogDilation::SECTION, CDialogDilation::KEY_Y_RADIUS), 20.0);
    // The tip widens the bump: a point beside it is raised.
    EXPECT_GT(pDilated->m_mxData[16][37], 0.0);
}

TEST_F(DilationCommandTest, AnImageThatIsNoTopographyIsAskedForAndNoLeavesEverything)
{
    CSTMView* pView = OpenTopography(false);
    ASSERT_NE(pView, nullptr);
    const int documents = DocumentCount();
    SetMessageBoxTestHook(
        [this](const MessageBoxParams_t& params)
        {
            m_arrBoxes.push_back(params.strText);
            return IDNO;
        });
    EXPECT_FALSE(Command(pView, ID_FILTER_DILATION, [](CDialog* pDialog) { Click(pDialog, IDOK); }));
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CSTMView::MESSAGE_DILATION_NOT_TOPOGRAPHY);
    EXPECT_EQ(DocumentCount(), documents);
}
