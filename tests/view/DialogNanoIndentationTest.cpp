#include <gtest/gtest.h>

#include <vector>

#include "common/MessageBoxRecorder.h"
#include "data/CurveFZ.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "view/CurveWindowTest.h"
#include "view/DialogCalibrateCurve.h"
#include "view/DialogNanoIndentation.h"
#include "view/SecondCandidateHook.h"

namespace
{
void Click(CDialog* pDialog, int nID)
{
    pDialog->SendMessage(WM_COMMAND, static_cast<WPARAM>(nID), 0);
    PumpPendingMessages();
}
} // namespace

class DialogNanoIndentationTest : public CurveWindowTest
{
protected:
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        CurveWindowTest::TearDown();
    }
    // A force curve of two lines y = slope x over 0 .. 10 nm in a window, with the lever and
    // calibration constants in its header (0 leaves a key out).
    CCurveView* OpenForceCurve(const char* yUnit, double slope, double lever, double calibration,
                               const char* pszTitle, int points = 11)
    {
        auto* pCurve = new CCurveFZ("nm", yUnit, 0);
        Fill(
            pCurve, [slope](double x) { return slope * x; }, points, 2);
        pCurve->SetTitle(pszTitle);
        if (lever != 0.0)
            pCurve->GetHeader()->SetNumber(CCurve::SECTION_MISCELLANEOUS, CCurveFZ::KEY_LEVER_K, lever);
        if (calibration != 0.0)
            pCurve->GetHeader()->SetNumber(CCurve::SECTION_MISCELLANEOUS, CCurveFZ::KEY_CALIBRATION_CONSTANT,
                                           calibration);
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pCurve, false);
        auto* pView = pDoc ? dynamic_cast<CCurveView*>(pDoc->GetFirstView()) : nullptr;
        if (pView)
            Draw(pView);
        return pView;
    }
    // The dialog from the window's command, driven by f.
    void Run(CCurveView* pView, const std::function<void(CDialogNanoIndentation*)>& f)
    {
        bool bRan = false;
        SetDialogTestHook(ChooseSecondCandidateThen<CDialogNanoIndentation>(
            f, [](CDialogNanoIndentation* pNano) { pNano->EndDialog(IDCANCEL); }, &bRan));
        Command(pView, ID_CURVE_FZ_NANOINDENTATION);
        SetDialogTestHook({});
        EXPECT_TRUE(bRan);
    }
    std::vector<CString> m_arrBoxes;
};

// A sample in volts, with the constants a calibration of 6 nN/V and a 2 N/m lever stores (-2 and
// 6 / -2), against a reference in nN: the force is k c V, the indentation (F - Fref) / k; OK
// without Apply computes it and opens it as "Indentation curve".
TEST_F(DialogNanoIndentationTest, OKWithAReferenceComputesTheIndentationAndOpensIt)
{
    CCurveView* pSample = OpenForceCurve("V", 0.1, -2.0, -3.0, "soft");
    ASSERT_NE(pSample, nullptr);
    ASSERT_NE(OpenForceCurve("nN", 0.8, -2.0, 0.0, "hard"), nullptr);
    const std::vector<CSTMDoc*> before = CurveDocuments();
    Run(pSample,
        [](CDialogNanoIndentation* pDialog)
        {
            EXPECT_FALSE(pDialog->GetDlgItem(IDC_BUTTON_APPLY_NANOINDENT)->IsWindowEnabled());
            Click(pDialog, IDC_BUTTON_CHOOSE_NANOINDENT);
            ASSERT_NE(pDialog->GetReference(), nullptr);
            EXPECT_EQ(pDialog->GetReferenceName(), "hard");
            EXPECT_TRUE(pDialog->GetDlgItem(IDC_BUTTON_APPLY_NANOINDENT)->IsWindowEnabled());
            Click(pDialog, ID_BUTTON_NANOINDENT_OK);
        });
    const std::vector<CCurve*> opened = NewCurves(before);
    ASSERT_EQ(opened.size(), 1u);
    const CCurve* pResult = opened[0];
    EXPECT_EQ(pResult->GetTitle(), CDialogNanoIndentation::RESULT_TITLE);
    ASSERT_EQ(pResult->GetNumberOfLines(), 2);
    // At 10 nm on line 0: F = -2 x -3 x 1 V = 6 nN, Fref = 8 nN: the tip sank X = (6 - 8) / -2 = 1 nm.
    bool bFound = false;
    for (int i = 0; i < pResult->GetNumberOfPoints(0); ++i)
        if (std::abs(pResult->GetY(0, i) - 6.0) < 1e-9)
        {
            bFound = true;
            EXPECT_NEAR(pResult->GetX(0, i), 1.0, 1e-9);
        }
    EXPECT_TRUE(bFound);
    // The sample's window is unchanged.
    EXPECT_EQ(pSample->GetCurve()->GetYUnit(), "V");
}

// An uncalibrated reference asks for its calibration: declined, nothing is taken; OK without a
// reference closes without a result; curves of other sizes give the process error.
TEST_F(DialogNanoIndentationTest, AnUncalibratedOrMismatchedReferenceGivesNoResult)
{
    CCurveView* pSample = OpenForceCurve("V", 0.1, 2.0, 3.0, "soft");
    ASSERT_NE(pSample, nullptr);
    CCurveView* pUncalibrated = OpenForceCurve("V", 0.3, 0.0, 0.0, "unknown");
    ASSERT_NE(pUncalibrated, nullptr);
    RecordMessageBoxes(&m_arrBoxes, IDNO);
    const std::vector<CSTMDoc*> before = CurveDocuments();
    Run(pSample,
        [&](CDialogNanoIndentation* pDialog)
        {
            EXPECT_FALSE(pDialog->ChooseReference(pUncalibrated->GetCurve()));
            EXPECT_EQ(pDialog->GetReference(), nullptr);
            Click(pDialog, ID_BUTTON_NANOINDENT_OK);
            EXPECT_FALSE(pDialog->IsWindowVisible());
        });
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CDialogNanoIndentation::MESSAGE_NOT_CALIBRATED);
    EXPECT_TRUE(NewCurves(before).empty());

    m_arrBoxes.clear();
    CCurveView* pLonger = OpenForceCurve("nN", -0.2, 2.0, 0.0, "longer", 21);
    ASSERT_NE(pLonger, nullptr);
    Run(pSample,
        [&](CDialogNanoIndentation* pDialog)
        {
            ASSERT_TRUE(pDialog->ChooseReference(pLonger->GetCurve()));
            Click(pDialog, IDC_BUTTON_APPLY_NANOINDENT);
            EXPECT_FALSE(pDialog->IsApplied());
            EXPECT_FALSE(pDialog->IsWindowVisible());
        });
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CDialogNanoIndentation::MESSAGE_ERROR);
    EXPECT_TRUE(NewCurves(before).size() == 1u) << "only the longer curve's own window is new";
}
