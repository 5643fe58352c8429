#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "controls/NumericEdit.h"
#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "process/DialogWaveletAnalysis.h"
#include "process/FilterDialogTest.h"
#include "resources/Resource.h"

namespace
{
// Keeps the images the dialog opens as windows.
class CKeepingOpener : public CGraphDocumentOpener
{
public:
    bool OpenDocumentFile(const CString&, int) override { return false; }
    bool OpenMovieWithFilters(const CString&, const CString&) override { return false; }
    CDocument* OpenGraphInImageDocument(CGraph* pGraph, const CString&, const CString&) override
    {
        m_arrGraphs.emplace_back(pGraph);
        return reinterpret_cast<CDocument*>(this);
    }
    std::vector<std::unique_ptr<CGraph>> m_arrGraphs;
};

// n x n over n nm, 0 but for a spike of 1 at (row, column).
std::unique_ptr<CImageSTM> MakeSpike(int n, int row, int column)
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(n, n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            pImage->m_mxData[r][c] = r == row && c == column ? 1.0 : 0.0;
    pImage->UpdateLimits();
    pImage->SetXAmplitude(CMeasure(n, "nm"));
    pImage->SetYAmplitude(CMeasure(n, "nm"));
    pImage->SetZAmplitude(CMeasure(1.0, "nm"));
    pImage->SetTitle("spike");
    return pImage;
}

// The Mexican hat at offsets (i, j) pixels and scale a, as the filter's formula gives it.
double Hat(double i, double j, double a)
{
    const double k = 1.0 / std::sqrt(6.2831855);
    const double r2 = (i * i + j * j) / (a * a);
    return r2 / 2.0 >= 50.0 ? 0.0 : k / a * (2.0 - r2) * std::exp(-r2 / 2.0);
}

class DialogWaveletAnalysisTest : public FilterDialogTest
{
protected:
    void SetUp() override
    {
        FilterDialogTest::SetUp();
        SetGraphDocumentOpener(&m_opener);
    }
    void Open(CImageSTM* pImage, CCurve* pProfile, double lfScale, CPoint p1 = {-1, -1}, CPoint p2 = {-1, -1})
    {
        m_pDialog = std::make_unique<CDialogWaveletAnalysis>(pImage, pProfile, lfScale, p1, p2, nullptr);
        ASSERT_TRUE(m_pDialog->Create(IDD_DIALOG_WAVELET));
        PumpPendingMessages();
    }
    void TearDown() override
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        SetGraphDocumentOpener(nullptr);
        FilterDialogTest::TearDown();
    }
    void TypeScale(double lfScale)
    {
        auto* pEdit = static_cast<CNumericEdit*>(
            CWnd::FromHandlePermanent(m_pDialog->GetDlgItem(IDC_EDIT_WAVELET_SCALE)->GetSafeHwnd()));
        ASSERT_NE(pEdit, nullptr);
        pEdit->SetValue(lfScale, false, true);
    }
    CString Text(int nID) const
    {
        CString text;
        m_pDialog->GetDlgItemText(nID, text);
        return text;
    }

    CKeepingOpener m_opener;
    std::unique_ptr<CDialogWaveletAnalysis> m_pDialog;
};
} // namespace

TEST_F(DialogWaveletAnalysisTest, ASpikeComesBackAsTheKernelAroundIt)
{
    const int n = 32;
    auto pImage = MakeSpike(n, 12, 20);
    Open(pImage.get(), nullptr, 3.0);
    const CImageSTM* pFiltered = m_pDialog->GetFilteredImage();
    ASSERT_NE(pFiltered, nullptr);
    // a = rows x scale / X amplitude = 3 pixels; the result is 2 / sqrt(2 pi) / a times the hat.
    const double a = 3.0;
    const double factor = 2.0 / std::sqrt(6.2831855) / a;
    double worst = 0.0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
        {
            // The spectrum's product is a circular convolution: offsets wrap around.
            const int di = ((r - 12) % n + n + n / 2) % n - n / 2;
            const int dj = ((c - 20) % n + n + n / 2) % n - n / 2;
            worst = std::max(worst, std::fabs(pFiltered->m_mxData[r][c] - factor * Hat(di, dj, a)));
        }
    EXPECT_LT(worst, 1e-6);
    EXPECT_GT(pFiltered->m_mxData[12][20], 0.0);
    EXPECT_NEAR(pFiltered->m_mxData[12][20], factor * 2.0 / std::sqrt(6.2831855) / a, 1e-6);
}

TEST_F(DialogWaveletAnalysisTest, EnterClampsTheScaleAndABadScaleKeepsThePreviousImage)
{
    auto pImage = MakeSpike(16, 8, 8);
    Open(pImage.get(), nullptr, 2.0);
    const CImageSTM* pBefore = m_pDialog->GetFilteredImage();
    ASSERT_NE(pBefore, nullptr);
    EXPECT_FALSE(m_pDialog->GetDlgItem(IDC_CHECK_WAVELET_VIEW_IMAGE)->IsWindowEnabled());
    // Above the X amplitude of 16 nm.
    TypeScale(40.0);
    m_pDialog->SendMessage(WM_COMMAND, IDOK);
    EXPECT_DOUBLE_EQ(m_pDialog->GetScale(), 16.0);
    EXPECT_NE(m_pDialog->GetFilteredImage(), pBefore);
    const CImageSTM* pAtMaximum = m_pDialog->GetFilteredImage();
    EXPECT_FALSE(m_pDialog->Filter(0.0));
    EXPECT_FALSE(m_pDialog->Filter(-3.0));
    EXPECT_EQ(m_pDialog->GetFilteredImage(), pAtMaximum);

    auto pFlat = MakeSpike(16, 8, 8);
    pFlat->SetXAmplitude(CMeasure(0.0, "nm"));
    CDialogWaveletAnalysis flat(pFlat.get(), nullptr, 2.0, {-1, -1}, {-1, -1}, nullptr);
    EXPECT_FALSE(flat.Filter(2.0));
    EXPECT_EQ(flat.GetFilteredImage(), nullptr);
}

TEST_F(DialogWaveletAnalysisTest, MarkedPointsTenNanometresApartSetTheScale)
{
    // 129 x 129 over 128 nm: pixel centres 1 nm apart, ten columns are 10 nm.
    auto pImage = MakeSpike(129, 64, 64);
    pImage->SetXAmplitude(CMeasure(128.0, "nm"));
    pImage->SetYAmplitude(CMeasure(128.0, "nm"));
    Open(pImage.get(), nullptr, 4.0);
    m_pDialog->MarkPoint(0, 20.5 / 129.0, 0.5);
    EXPECT_DOUBLE_EQ(m_pDialog->GetScale(), 4.0) << "one point alone changes nothing";
    m_pDialog->MarkPoint(1, 30.5 / 129.0, 0.5);
    EXPECT_EQ(m_pDialog->GetPoint(0), CPoint(20, 64));
    EXPECT_EQ(m_pDialog->GetPoint(1), CPoint(30, 64));
    EXPECT_NEAR(m_pDialog->GetScale(), 10.0, 1e-3);
}

TEST_F(DialogWaveletAnalysisTest, StoredImagesComeBackWithTheirScaleAndPoints)
{
    auto pImage = MakeSpike(32, 10, 10);
    Open(pImage.get(), nullptr, 2.0, {1, 2}, {3, 4});
    m_pDialog->OnStore(0);
    // A new first point measures a scale with the second; then the user types 5.
    m_pDialog->MarkPoint(0, 0.25, 0.75);
    TypeScale(5.0);
    ASSERT_TRUE(m_pDialog->Filter(5.0));
    m_pDialog->OnStore(1);
    const double stored = m_pDialog->GetSlotImage(1)->m_mxData[10][10];
    EXPECT_TRUE(m_pDialog->GetDlgItem(IDC_BUTTON_WAVELET_LOAD_1)->IsWindowEnabled());
    EXPECT_FALSE(m_pDialog->GetDlgItem(IDC_BUTTON_WAVELET_LOAD_2)->IsWindowEnabled());
    EXPECT_EQ(Text(IDC_WAVELET_VALUE_1), "5");

    ASSERT_TRUE(m_pDialog->Filter(1.0));
    TypeScale(1.0);
    m_pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_WAVELET_LOAD_1);
    EXPECT_DOUBLE_EQ(m_pDialog->GetScale(), 5.0);
    EXPECT_EQ(m_pDialog->GetFilteredImage()->m_mxData[10][10], stored);
    EXPECT_EQ(m_pDialog->GetPoint(0), CPoint(8, 8));
    m_pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_WAVELET_LOAD_0);
    EXPECT_DOUBLE_EQ(m_pDialog->GetScale(), 2.0);
    EXPECT_EQ(m_pDialog->GetPoint(0), CPoint(1, 2));
    EXPECT_EQ(m_pDialog->GetPoint(1), CPoint(3, 4));
    // An empty slot recalls nothing.
    const CImageSTM* pNow = m_pDialog->GetFilteredImage();
    m_pDialog->OnRecall(2);
    EXPECT_EQ(m_pDialog->GetFilteredImage(), pNow);
}

TEST_F(DialogWaveletAnalysisTest, WindowsAreNumberedAfterTheFirstOfTheRun)
{
    CDialogWaveletAnalysis::WindowCounter() = 1;
    auto pImage = MakeSpike(16, 8, 8);
    Open(pImage.get(), nullptr, 2.5);
    m_pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_WAVELET_CREATE);
    m_pDialog->OnCreateWindow();
    ASSERT_EQ(m_opener.m_arrGraphs.size(), 2u);
    EXPECT_EQ(m_opener.m_arrGraphs[0]->GetTitle(), "Convoluted image");
    EXPECT_EQ(m_opener.m_arrGraphs[1]->GetTitle(), "Convoluted image 2");
    EXPECT_EQ(static_cast<CImageSTM*>(m_opener.m_arrGraphs[0].get())->GetComments(),
              "Convoluted image. Wavelet scale: 2.500 nm");
}

TEST_F(DialogWaveletAnalysisTest, AProfileSwitchesTheSourceAndTheScaleLimit)
{
    auto pImage = MakeSpike(32, 8, 8);
    CCurve profile("nm", "nm", 1);
    profile.SetSize(1, 20, true);
    for (int i = 0; i < 20; ++i)
        profile.SetPoint(0, i, i * 0.5, 0.0);
    profile.UpdateLimits(false);
    Open(pImage.get(), &profile, 2.0);
    EXPECT_FALSE(m_pDialog->IsImageMode());
    EXPECT_EQ(Text(IDC_CHECK_WAVELET_VIEW_IMAGE), "Curve");
    EXPECT_NEAR(m_pDialog->GetMaximumScale(), 9.5, 1e-12);
    // Points on the profile: the scale is their index distance times the range over the points.
    m_pDialog->MarkPoint(0, 0.1, 0.5);
    m_pDialog->MarkPoint(1, 0.6, 0.5);
    EXPECT_EQ(m_pDialog->GetPoint(0), CPoint(2, 0));
    EXPECT_EQ(m_pDialog->GetPoint(1), CPoint(12, 0));
    EXPECT_NEAR(m_pDialog->GetScale(), 10 * 9.5 / 20, 1e-3);
    m_pDialog->CheckDlgButton(IDC_CHECK_WAVELET_VIEW_IMAGE, 0);
    m_pDialog->OnViewImage();
    EXPECT_TRUE(m_pDialog->IsImageMode());
    EXPECT_EQ(Text(IDC_CHECK_WAVELET_VIEW_IMAGE), "Image");
    EXPECT_EQ(m_pDialog->GetPoint(0), CPoint(-1, -1));
    EXPECT_NEAR(m_pDialog->GetMaximumScale(), 32.0, 1e-12);
}

TEST_F(DialogWaveletAnalysisTest, TinyAndOneColumnImagesFilterWithoutFault)
{
    for (int n : {1, 2})
    {
        auto pImage = MakeSpike(n, 0, 0);
        Open(pImage.get(), nullptr, 0.5);
        m_pDialog->MarkPoint(0, 0.9, 0.9);
        m_pDialog->MarkPoint(1, 0.1, 0.1);
        m_pDialog->OnStore(2);
        m_pDialog->OnRecall(2);
        m_pDialog->DestroyWindow();
        m_pDialog.reset();
    }
    auto pColumn = std::make_unique<CImageSTM>();
    pColumn->SetSize(8, 1);
    pColumn->SetXAmplitude(CMeasure(1.0, "nm"));
    Open(pColumn.get(), nullptr, 1.0);
    SUCCEED();
}
