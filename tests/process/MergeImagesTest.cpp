#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "common/MessageBoxRecorder.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data_model/PreviewButtonTest.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Document.h"
#include "process/DialogMergeXYZ.h"
#include "process/ImageProcessFixture.h"
#include "process/ImageSTMMergeDialog.h"
#include "process/SimilarImagesSource.h"
#include "resources/Resource.h"

namespace
{
using Images_t = std::array<const CImageSTM*, CDialogMergeBase::IMAGES>;
using Factors_t = std::array<float, CDialogMergeBase::IMAGES>;

std::unique_ptr<CImageSTM> Filled(double value, const char* pszUnit)
{
    auto pImage = MakeImage(
        3, 3, [=](int r, int c) { return value + r + 0.5 * c; }, pszUnit);
    return pImage;
}

TEST_F(ImageProcessTest, MergesCombineWithFactorsInTheFirstImagesUnit)
{
    auto pNm = Filled(2.0, "nm");
    auto pAngstrom = Filled(10.0, "\xC5");
    auto pVolts = Filled(4.0, "V");
    struct Case_t
    {
        const char* pszName;
        int operation;
        const CImageSTM* pSecond;
        Factors_t factors;
        std::function<double(double, double)> expected;
        const char* pszUnit;
    };
    const Case_t cases[] = {
        {"nm plus \xC5",
         CImageSTMMergeDialog::MERGE_ADDITION,
         pAngstrom.get(),
         {1.0f, 1.0f, 1.0f},
         [](double a, double b) { return a + 0.1 * b; },
         "nm"},
        {"difference",
         CImageSTMMergeDialog::MERGE_ADDITION,
         pAngstrom.get(),
         {-1.0f, 1.0f, 1.0f},
         [](double a, double b) { return 0.1 * b - a; },
         "nm"},
        {"nm plus V",
         CImageSTMMergeDialog::MERGE_ADDITION,
         pVolts.get(),
         {1.0f, 2.0f, 1.0f},
         [](double a, double b) { return a + 2.0 * b; },
         "a.u."},
        {"product",
         CImageSTMMergeDialog::MERGE_MULTIPLICATION,
         pVolts.get(),
         {2.0f, 1.0f, 1.0f},
         [](double a, double b) { return 2.0 * a * b; },
         nullptr},
        {"quotient",
         CImageSTMMergeDialog::MERGE_DIVISION,
         pVolts.get(),
         {1.0f, 0.5f, 1.0f},
         [](double a, double b) { return a / (0.5 * b); },
         nullptr},
    };
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        std::unique_ptr<CImageSTM> pResult(CImageSTMMergeDialog::Combine(
            test.operation, Images_t{pNm.get(), test.pSecond, nullptr}, test.factors));
        ASSERT_TRUE(pResult);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(pResult->m_mxData[r][c],
                            test.expected(pNm->m_mxData[r][c], test.pSecond->m_mxData[r][c]), 1e-5);
        const CString unit = pResult->GetZAmplitude().GetUnit();
        if (test.pszUnit)
            EXPECT_EQ(unit, CString(test.pszUnit));
        else
        {
            // Product and quotient carry both units.
            EXPECT_GE(unit.Find("nm"), 0) << unit.GetString();
            EXPECT_GE(unit.Find("V"), 0) << unit.GetString();
        }
    }
    // One image alone merges nothing.
    EXPECT_EQ(CImageSTMMergeDialog::Combine(CImageSTMMergeDialog::MERGE_ADDITION,
                                            Images_t{pNm.get(), nullptr, nullptr}, {1.0f, 1.0f, 1.0f}),
              nullptr);
}

TEST_F(ImageProcessTest, ThreeImagesMergeAndAZeroDivisorGivesNoNumberOutsideTheLimits)
{
    auto pFirst = Filled(2.0, "nm");
    auto pSecond = Filled(1.0, "nm");
    auto pThird = Filled(3.0, "nm");
    std::unique_ptr<CImageSTM> pSum(CImageSTMMergeDialog::Combine(
        CImageSTMMergeDialog::MERGE_ADDITION, Images_t{pFirst.get(), pSecond.get(), pThird.get()},
        {1.0f, 1.0f, -1.0f}));
    ASSERT_TRUE(pSum);
    EXPECT_DOUBLE_EQ(pSum->m_mxData[2][2],
                     pFirst->m_mxData[2][2] + pSecond->m_mxData[2][2] - pThird->m_mxData[2][2]);

    auto pDivisor = MakeImage(3, 3, [](int r, int c) { return r == 1 && c == 1 ? 0.0 : 2.0; });
    std::unique_ptr<CImageSTM> pQuotient(
        CImageSTMMergeDialog::Combine(CImageSTMMergeDialog::MERGE_DIVISION,
                                      Images_t{pFirst.get(), pDivisor.get(), nullptr}, {1.0f, 1.0f, 1.0f}));
    ASSERT_TRUE(pQuotient);
    EXPECT_TRUE(std::isnan(pQuotient->m_mxData[1][1]));
    EXPECT_DOUBLE_EQ(pQuotient->m_mxData[2][2], pFirst->m_mxData[2][2] / 2.0);
    EXPECT_DOUBLE_EQ(pQuotient->GetMaximum(), pFirst->GetMaximum() / 2.0);
    EXPECT_DOUBLE_EQ(pQuotient->GetMinimum(), pFirst->GetMinimum() / 2.0);
}

// Positions of an N x N scan: X along the columns, Y along the rows, scaled by the factors.
std::unique_ptr<CImageSTM> Positions(int n, double columnFactor, double rowFactor)
{
    return MakeImage(n, n, [=](int r, int c) { return columnFactor * c + rowFactor * r; });
}

TEST_F(ImageProcessTest, LinearizeRefusesWhatItCannotGridAndLeavesZUnchanged)
{
    auto pZ = MakeImage(8, 8, [](int r, int c) { return r * c; });
    struct Case_t
    {
        const char* pszName;
        std::unique_ptr<CImageSTM> pZ;
        std::unique_ptr<CImageSTM> pX;
        std::unique_ptr<CImageSTM> pY;
    };
    Case_t cases[] = {
        {"not square", MakeImage(8, 6, [](int, int) { return 1.0; }), Positions(8, 1, 0), Positions(8, 0, 1)},
        {"mixed sizes", MakeImage(8, 8, [](int r, int) { return r; }), Positions(6, 1, 0),
         Positions(8, 0, 1)},
        {"one pixel", MakeImage(1, 1, [](int, int) { return 5.0; }), Positions(1, 1, 0), Positions(1, 0, 1)},
        {"zero X range", MakeImage(8, 8, [](int r, int) { return r; }), Positions(8, 0, 0),
         Positions(8, 0, 1)},
        {"zero Y range", MakeImage(8, 8, [](int r, int) { return r; }), Positions(8, 1, 0),
         Positions(8, 0, 0)},
    };
    for (Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        CImageSTM output(*test.pZ);
        EXPECT_FALSE(CDialogMergeXYZ::Linearize(test.pZ.get(), test.pX.get(), test.pY.get(), &output));
        for (int r = 0; r < output.GetRows(); ++r)
            for (int c = 0; c < output.GetColumns(); ++c)
                EXPECT_EQ(output.m_mxData[r][c], test.pZ->m_mxData[r][c]);
    }
}

TEST_F(ImageProcessTest, LinearizeIgnoresTheSignOfThePositionsAndKeepsTheMeanOutsideTheScan)
{
    const int n = 16;
    auto pZ = MakeImage(n, n, [](int r, int c) { return 3.0 * r + c; });
    auto pX = Positions(n, 1.0, 0.0);
    auto pY = Positions(n, 0.0, 1.0);
    CImageSTM straight(*pZ);
    ASSERT_TRUE(CDialogMergeXYZ::Linearize(pZ.get(), pX.get(), pY.get(), &straight));
    auto pNegatedX = Positions(n, -1.0, 0.0);
    CImageSTM negated(*pZ);
    ASSERT_TRUE(CDialogMergeXYZ::Linearize(pZ.get(), pNegatedX.get(), pY.get(), &negated));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            EXPECT_EQ(negated.m_mxData[r][c], straight.m_mxData[r][c]) << r << ", " << c;
    // On equal ranges the grid keeps Z's orientation: heights still rise with the row.
    EXPECT_LT(straight.m_mxData[3][8], straight.m_mxData[12][8]);

    // Y spans half of X: the upper half of the grid holds no sample and, touching the border,
    // keeps the mean of Z.
    auto pHalfY = Positions(n, 0.0, 0.5);
    CImageSTM half(*pZ);
    ASSERT_TRUE(CDialogMergeXYZ::Linearize(pZ.get(), pX.get(), pHalfY.get(), &half));
    const double mean = pZ->GetMeanValue();
    for (int r = n / 2 + 1; r < n; ++r)
        for (int c = 0; c < n; ++c)
            EXPECT_DOUBLE_EQ(half.m_mxData[r][c], mean) << r << ", " << c;
    EXPECT_NE(half.m_mxData[2][8], mean);
}

// The open documents a merge dialog sees: the candidates the test gives, and a record of the
// graphs opened with their process names.
class CMergeDocuments : public CGraphDocumentOpener
{
public:
    bool OpenDocumentFile(const CString&, int) override { return false; }
    bool OpenMovieWithFilters(const CString&, const CString&) override { return false; }
    CDocument* OpenGraphInImageDocument(CGraph* pGraph, const CString& processName, const CString&) override
    {
        pGraph->AddProcess(processName);
        m_arrOpened.emplace_back(pGraph);
        return &m_document;
    }
    std::vector<std::unique_ptr<CGraph>> m_arrOpened;
    CDocument m_document;
};

CArray<CGraph*>* g_pCandidates = nullptr;
CArray<CGraph*>* TestCandidates(const CGraph*, int, bool)
{
    auto* pCopy = new CArray<CGraph*>();
    if (g_pCandidates)
        pCopy->Copy(*g_pCandidates);
    return pCopy;
}

class MergeDialogTest : public PreviewButtonTest
{
protected:
    void SetUp() override
    {
        PreviewButtonTest::SetUp();
        SetGraphDocumentOpener(&m_documents);
        SetSimilarImagesSource(&TestCandidates);
        g_pCandidates = &m_candidates;
        RecordMessageBoxes(&m_arrBoxes);
    }
    void TearDown() override
    {
        g_pCandidates = nullptr;
        SetSimilarImagesSource(nullptr);
        SetGraphDocumentOpener(nullptr);
        PreviewButtonTest::TearDown();
    }
    static INT_PTR RunModal(CDialog& dialog, const std::function<void(CDialog*)>& action)
    {
        SetDialogTestHook(action);
        const INT_PTR result = dialog.DoModal();
        SetDialogTestHook({});
        return result;
    }
    static void Click(CDialog* pDialog, UINT nID)
    {
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                             reinterpret_cast<LPARAM>(pDialog->GetDlgItem(nID)->m_hWnd));
    }

    CMergeDocuments m_documents;
    CArray<CGraph*> m_candidates;
    std::vector<CString> m_arrBoxes;
};

TEST_F(MergeDialogTest, FactorsAreLimitedToAThousandEitherWay)
{
    auto pImage = MakeRamp(4, 4);
    CImageSTMMergeDialog dialog(nullptr, pImage.get());
    std::vector<float> factors;
    RunModal(dialog,
             [&](CDialog* pDialog)
             {
                 if (pDialog != &dialog)
                     return;
                 auto* pEdit = dynamic_cast<CNumericEdit*>(pDialog->GetDlgItem(IDC_ED_FACTOR1));
                 auto* pThird = dynamic_cast<CNumericEdit*>(pDialog->GetDlgItem(IDC_ED_FACTOR3));
                 ASSERT_TRUE(pEdit && pThird);
                 EXPECT_EQ(pEdit->GetValue(), 1.0);
                 pEdit->SetWindowText("2000");
                 pEdit->Reformat();
                 pThird->SetWindowText("-1500.5");
                 pThird->Reformat();
                 factors = {dialog.GetFactor(0), dialog.GetFactor(1), dialog.GetFactor(2)};
                 pDialog->EndDialog(IDCANCEL);
             });
    EXPECT_EQ(factors, (std::vector<float>{1000.0f, 1.0f, -1000.0f}));
    EXPECT_EQ(m_arrBoxes.size(), 2U);
}

TEST_F(MergeDialogTest, ChoosingNeedsAnotherImageAndApplyThenOKOpensTheMerge)
{
    auto pImage = MakeRamp(4, 4);
    pImage->SetTitle("first");
    auto pOther = MakeImage(4, 4, [](int, int c) { return 10.0 * c; });
    pOther->SetTitle("second");
    CImageSTMMergeDialog dialog(nullptr, pImage.get());
    bool bApplyAtStart = true;
    bool bChooseDisabled = false;
    CString chosenTitle;
    RunModal(dialog,
             [&](CDialog* pDialog)
             {
                 if (pDialog != &dialog)
                 {
                     // The image selection: the first click chooses the second candidate.
                     pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_T2, BN_CLICKED),
                                          reinterpret_cast<LPARAM>(pDialog->GetDlgItem(IDC_T2)->m_hWnd));
                     return;
                 }
                 bApplyAtStart = pDialog->GetDlgItem(IDC_APPLY)->IsWindowEnabled() != FALSE;
                 // Only the view's image is open: nothing to choose, and the button goes grey.
                 m_candidates.Add(pImage.get());
                 Click(pDialog, IDC_CHOOSE2);
                 bChooseDisabled = pDialog->GetDlgItem(IDC_CHOOSE2)->IsWindowEnabled() == FALSE;
                 m_candidates.Add(pOther.get());
                 Click(pDialog, IDC_CHOOSE3);
                 pDialog->GetDlgItemText(IDC_ED3, chosenTitle);
                 EXPECT_TRUE(dialog.IsChosen(2));
                 EXPECT_TRUE(pDialog->GetDlgItem(IDC_APPLY)->IsWindowEnabled());
                 Click(pDialog, IDC_APPLY);
                 EXPECT_TRUE(dialog.IsMerged());
                 Click(pDialog, IDC_BUTTON_MERGE_OK);
             });
    EXPECT_FALSE(bApplyAtStart);
    EXPECT_TRUE(bChooseDisabled);
    ASSERT_EQ(m_arrBoxes.size(), 1U);
    EXPECT_EQ(m_arrBoxes[0], CString(CDialogMergeBase::NOT_MORE_IMAGES_TEXT));
    EXPECT_EQ(chosenTitle, CString("second"));
    ASSERT_EQ(m_documents.m_arrOpened.size(), 1U);
    auto* pMerged = dynamic_cast<CImageSTM*>(m_documents.m_arrOpened[0].get());
    ASSERT_TRUE(pMerged);
    EXPECT_DOUBLE_EQ(pMerged->m_mxData[2][3], 2.0 + 30.0);
    EXPECT_GE(pMerged->GetTitle().Find("merge"), 0);
}

TEST_F(MergeDialogTest, MergeXYZAppliesOnlyWithBothPositionImagesAndOKWithoutResultOpensNothing)
{
    const int n = 8;
    auto pZ = MakeImage(n, n, [](int r, int c) { return r + c; });
    auto pX = Positions(n, 1.0, 0.0);
    auto pY = Positions(n, 0.0, 1.0);
    CDialogMergeXYZ dialog(nullptr, pZ.get());
    RunModal(dialog,
             [&](CDialog* pDialog)
             {
                 EXPECT_FALSE(pDialog->GetDlgItem(IDC_STATIC_INFO)->IsWindowVisible());
                 ASSERT_TRUE(dialog.SetChosenImage(1, pX.get()));
                 Click(pDialog, IDC_APPLY);
                 EXPECT_FALSE(dialog.IsMerged());
                 ASSERT_TRUE(dialog.SetChosenImage(2, pY.get()));
                 Click(pDialog, IDC_APPLY);
                 EXPECT_TRUE(dialog.IsMerged());
                 ASSERT_TRUE(dialog.GetResult());
                 EXPECT_EQ(dialog.GetResult()->GetRows(), n);
                 pDialog->EndDialog(IDCANCEL);
             });
    EXPECT_TRUE(m_documents.m_arrOpened.empty());

    CDialogMergeXYZ empty(nullptr, pZ.get());
    EXPECT_EQ(RunModal(empty, [&](CDialog* pDialog) { Click(pDialog, IDC_BUTTON_MERGE_OK); }), IDCANCEL);
    EXPECT_TRUE(m_documents.m_arrOpened.empty());
}
} // namespace
