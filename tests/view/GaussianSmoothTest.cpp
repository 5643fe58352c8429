#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "controls/NumericEdit.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "view/DialogGaussianSmooth.h"
#include "view/ImageDialogsTest.h"

namespace
{
class GaussianSmoothTest : public ImageDialogsTest
{
protected:
    int DocumentCount() const { return static_cast<int>(m_pApp->m_pDocTemplateSTM->GetDocuments().size()); }
    CString NewestTitle() const
    {
        CDocument* pLast = m_pApp->m_pDocTemplateSTM->GetDocuments().back();
        auto* pView = pLast ? dynamic_cast<CSTMView*>(pLast->GetFirstView()) : nullptr;
        return pView && pView->GetImage() ? pView->GetImage()->GetTitle() : CString();
    }
    static void Type(CDialog* pDialog, int nID, double lfValue)
    {
        auto* pEdit = dynamic_cast<CNumericEdit*>(pDialog->GetDlgItem(nID));
        ASSERT_NE(pEdit, nullptr);
        pEdit->SetValue(lfValue);
        pDialog->SendMessage(WM_NUMERIC_CHANGED, 0, reinterpret_cast<LPARAM>(pEdit));
    }
    static bool Finish(CDialog* pDialog)
    {
        auto* pSmooth = dynamic_cast<CDialogGaussianSmooth*>(pDialog);
        return pSmooth && PumpMessagesUntil([pSmooth] { return !pSmooth->IsProcessing(); }, 20000);
    }
};

struct KernelCase_t
{
    int iDecayX;
    int iDecayY;
    int iLargerSide;
    int n;
    // Weights relative to the centre, by row then column.
    std::vector<std::vector<double>> arrRelative;
};
} // namespace

TEST(GaussianKernel, WeightsFallToATenthAtTheDecayDistanceAndSumToOne)
{
    const double t = std::pow(10.0, -4.0 / 9.0);
    const double s = std::pow(10.0, -1.0 / 9.0);
    const KernelCase_t cases[] = {
        // The weights 1, 0.1, 0.1, 0.01 before normalising, the centre at index 1.
        {1, 1, 100, 2, {{0.01, 0.1}, {0.1, 1.0}}},
        // Offsets -2 … 1 both ways: X falls slowly, Y to a tenth at 1.
        {3,
         1,
         100,
         4,
         {{1e-4 * t, 1e-4 * s, 1e-4, 1e-4 * s},
          {0.1 * t, 0.1 * s, 0.1, 0.1 * s},
          {t, s, 1.0, s},
          {0.1 * t, 0.1 * s, 0.1, 0.1 * s}}},
        // A decay of 0 keeps only the centre line across it.
        {0, 0, 100, 1, {{1.0}}},
        {0,
         2,
         100,
         3,
         {{0.0, std::pow(10.0, -0.25), 0.0}, {0.0, 1.0, 0.0}, {0.0, std::pow(10.0, -0.25), 0.0}}},
    };
    for (const KernelCase_t& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.iDecayX << " x " << c.iDecayY);
        CMx<double> kernel;
        ASSERT_TRUE(CDialogGaussianSmooth::BuildKernel(c.iDecayX, c.iDecayY, c.iLargerSide, kernel));
        ASSERT_EQ(kernel.GetWidth(), c.n);
        ASSERT_EQ(kernel.GetHeight(), c.n);
        const double centre = kernel[c.n / 2][c.n / 2];
        double sum = 0.0;
        for (int r = 0; r < c.n; ++r)
            for (int k = 0; k < c.n; ++k)
            {
                EXPECT_NEAR(kernel[r][k] / centre, c.arrRelative[r][k], 1e-12) << r << ", " << k;
                sum += kernel[r][k];
            }
        EXPECT_NEAR(sum, 1.0, 1e-12);
    }
    // A distance beyond the image is held to its larger side.
    CMx<double> kernel;
    ASSERT_TRUE(CDialogGaussianSmooth::BuildKernel(5000, 1, 8, kernel));
    EXPECT_EQ(kernel.GetWidth(), 9);
}

TEST_F(GaussianSmoothTest, XSetsYEnterAppliesAndCreateWindowOpensTheSmoothedImage)
{
    CSTMView* pView = OpenRamp(32, 32);
    ASSERT_NE(pView, nullptr);
    const int documents = DocumentCount();
    int decays[4] = {};
    bool bCreateAtStart = false;
    bool bOpenAfterEnter = false;
    bool bRunningAfterEnter = false;
    ASSERT_TRUE(Command(pView, ID_PROCESS_FILTER_GAUSSIAN_SMOOTH,
                        [&](CDialog* pDialog)
                        {
                            auto* pSmooth = static_cast<CDialogGaussianSmooth*>(pDialog);
                            bCreateAtStart =
                                pDialog->GetDlgItem(ID_BUTTON_GS_CREATE_WND)->IsWindowEnabled() &&
                                pSmooth->GetResult();
                            Type(pDialog, IDC_EDIT_GS_X_DECAY_DISTANCE, 3.0);
                            decays[0] = pSmooth->GetDecayX();
                            decays[1] = pSmooth->GetDecayY();
                            Type(pDialog, IDC_EDIT_GS_Y_DECAY_DISTANCE, 2.0);
                            decays[2] = pSmooth->GetDecayX();
                            decays[3] = pSmooth->GetDecayY();
                            pDialog->SendMessage(WM_COMMAND, IDOK);
                            bOpenAfterEnter = pDialog->IsModal() != FALSE;
                            bRunningAfterEnter = pSmooth->IsProcessing();
                            // Exit waits for the run.
                            Click(pDialog, IDCANCEL);
                            ASSERT_TRUE(Finish(pDialog));
                            ASSERT_NE(pSmooth->GetResult(), nullptr);
                            Click(pDialog, ID_BUTTON_GS_CREATE_WND);
                            Click(pDialog, IDCANCEL);
                        }));
    EXPECT_TRUE(bCreateAtStart);
    EXPECT_EQ((std::vector<int>(decays, decays + 4)), (std::vector<int>{3, 3, 3, 2}));
    EXPECT_TRUE(bOpenAfterEnter);
    EXPECT_TRUE(bRunningAfterEnter);
    ASSERT_EQ(DocumentCount(), documents + 1);
    EXPECT_NE(NewestTitle().Find("Gaussian Smooth"), -1) << NewestTitle().GetString();
}

TEST_F(GaussianSmoothTest, TheMultipleCommandOpensAResultForEachChosenImage)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(OpenRamp(16, 16), nullptr);
    CSTMView* pView = OpenRamp(16, 16);
    const int documents = DocumentCount();
    SetDialogTestHook(
        [](CDialog* pDialog)
        {
            if (dynamic_cast<CImageSTMSelectDialog*>(pDialog))
            {
                // The view's image is chosen already; two more.
                Click(pDialog, IDC_T2);
                Click(pDialog, IDC_T3);
                Click(pDialog, IDOK);
                return;
            }
            Click(pDialog, ID_BUTTON_GS_CREATE_WND);
            Click(pDialog, IDCANCEL);
        });
    pView->SendMessage(WM_COMMAND, ID_FILTER_MULTIPLE_GAUSSIAN_SMOOTH);
    SetDialogTestHook({});
    PumpPendingMessages();
    EXPECT_TRUE(m_arrBoxes.empty());
    EXPECT_EQ(DocumentCount(), documents + 3);
}
