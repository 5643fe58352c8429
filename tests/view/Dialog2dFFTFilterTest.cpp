#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "common/GuiTest.h"
#include "common/MessageBoxRecorder.h"
#include "common/TemporaryFolder.h"
#include "controls/PPToolTip.h"
#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "foundation/IniFile.h"
#include "foundation/UnitAlgebra.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DC.h"
#include "platform/ui/Document.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "process/DialogPSD.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"
#include "view/Dialog2dFFTFilter.h"
#include "view/SpectrumFilter.h"

namespace
{
constexpr double TWO_PI = 6.283185307179586;

class CFilterTestApp : public CCommonApp
{
public:
    CZoltMainFrame* GetRepresentationFrame() const override { return m_pFrame; }
    CZoltMainFrame* m_pFrame = nullptr;
};

ULONGLONG s_ullAvailable = 0;
ULONGLONG FakeAvailable()
{
    return s_ullAvailable;
}

std::unique_ptr<CImageSTM> MakeImage(int rows, int columns, const std::function<double(int, int)>& value)
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            pImage->m_mxData[r][c] = value(r, c);
    pImage->SetXAmplitude(CMeasure(128.0, "nm"));
    pImage->SetYAmplitude(CMeasure(128.0, "nm"));
    pImage->UpdateZAmplitude();
    pImage->SetZAmplitude(CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), "nm"));
    return pImage;
}

// A sine along the columns (8 periods) and a weaker one along the rows (3 periods).
double TwoSines(int r, int c)
{
    return std::sin(TWO_PI * 8 * c / 128.0) + 0.5 * std::sin(TWO_PI * 3 * r / 128.0);
}

// The cell of the largest value.
void FindPeak(const CImageSTM& image, int* pRow, int* pColumn, int skipColumn = -1)
{
    double best = -HUGE_VAL;
    for (int r = 0; r < image.GetRows(); ++r)
        for (int c = 0; c < image.GetColumns(); ++c)
            if (c != skipColumn && image.m_mxData[r][c] > best)
            {
                best = image.m_mxData[r][c];
                *pRow = r;
                *pColumn = c;
            }
}
} // namespace

class Dialog2dFFTFilterTest : public GuiTest
{
protected:
    static constexpr UINT IDR_TEST_FRAME = 9501;

    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        m_pSettings = std::make_unique<CIniFile>((m_folder.Path() / "Zolt.ini").string().c_str(), "", true,
                                                 "", false, "", false);
        m_pSettings->m_bSaveOnDestroy = false;
        m_pSettings->m_bWarningsOff = true;
        m_pSettings->SetString("Representation Settings", "Interpolate method", "None");
        SetIniFile(m_pSettings.get());
        m_pApp = std::make_unique<CFilterTestApp>();
        ASSERT_TRUE(RegisterMenuResource(IDR_TEST_FRAME, {{"&File", 0, MF_POPUP, {{"E&xit", 1}}}}));
        m_pApp->m_pFrame = new CZoltMainFrame;
        ASSERT_TRUE(m_pApp->m_pFrame->LoadFrame(IDR_TEST_FRAME));
        ASSERT_TRUE(m_pApp->m_pFrame->CreateStatusBar(4));
        RecordMessageBoxes(&m_arrMessages);
    }
    void TearDown() override
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        if (m_pApp->m_pFrame)
            m_pApp->m_pFrame->DestroyWindow();
        PumpPendingMessages();
        m_pApp.reset();
        SetIniFile(nullptr);
        CDialog2dFFTFilter::SetAvailableMemoryQuery(nullptr);
        GuiTest::TearDown();
    }

    void Open(CImageSTM* pImage)
    {
        m_pDialog = std::make_unique<CDialog2dFFTFilter>();
        ASSERT_TRUE(m_pDialog->SetImage(pImage));
        ASSERT_TRUE(m_pDialog->Create(IDD_DIALOG_2DFFT_FILTER));
        PumpPendingMessages();
    }
    void Choose(int nID, int index) { static_cast<CComboBox*>(m_pDialog->GetDlgItem(nID))->SetCurSel(index); }
    // One marking run with marks given in whole-spectrum cells (columns and rows of the spectrum
    // matrix, at zoom 1), ended as the control ends it.
    void Filter(int filter, int window, std::initializer_list<RECT> marks)
    {
        Choose(IDC_COMBO_2DFFT_FILTER_FILTER, filter);
        Choose(IDC_COMBO_2DFFT_FILTER_WINDOW, window);
        m_pDialog->StartMarking();
        CButton2dfft& picking = m_pDialog->GetPickingControl();
        const int M = m_pDialog->GetFFTColumns();
        for (const RECT& mark : marks)
        {
            const int i = picking.m_iMarks++;
            // The control keeps columns as the shown image's matrix counts them, from the right.
            picking.m_arrFirstColumn[i] = M - 1 - mark.left;
            picking.m_arrSecondColumn[i] = M - 1 - mark.right;
            picking.m_arrFirstRow[i] = mark.top;
            picking.m_arrSecondRow[i] = mark.bottom;
        }
        static_cast<CImageSTM*>(picking.GetGraph())->m_iDrawState = CButton2dfft::MODE_IDLE;
        m_pDialog->ApplySelection();
    }
    double MaxDifference(const CImageSTM& image, const std::function<double(int, int)>& expected) const
    {
        double worst = 0.0;
        for (int r = 0; r < image.GetRows(); ++r)
            for (int c = 0; c < image.GetColumns(); ++c)
                worst = std::max(worst, std::fabs(image.m_mxData[r][c] - expected(r, c)));
        return worst;
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pSettings;
    std::unique_ptr<CFilterTestApp> m_pApp;
    std::unique_ptr<CDialog2dFFTFilter> m_pDialog;
    std::vector<CString> m_arrMessages;
};

TEST_F(Dialog2dFFTFilterTest, SpectrumSizesFollowTheFFTType)
{
    auto pImage = MakeImage(100, 60, [](int r, int c) { return r + 0.5 * c; });
    Open(pImage.get());
    struct Case_t
    {
        int type;
        int rows;
        int columns;
    };
    for (const Case_t& expected : {Case_t{0, 128, 128}, Case_t{1, 100, 64}, Case_t{2, 128, 60},
                                   Case_t{3, 100, 60}, Case_t{4, 100, 60}, Case_t{0, 128, 128}})
    {
        Choose(IDC_COMBO_2DFFT_TYPE, expected.type);
        m_pDialog->ChangeFFTType(expected.type);
        EXPECT_EQ(m_pDialog->GetSpectrumRows(), expected.rows) << expected.type;
        EXPECT_EQ(m_pDialog->GetSpectrumColumns(), expected.columns) << expected.type;
        EXPECT_EQ(m_pDialog->GetCumulativeFilter().GetHeight(), expected.rows);
        EXPECT_EQ(m_pDialog->GetDlgItem(IDC_BUTTON_2DFFT_FILTER_FILTER)->IsWindowEnabled(),
                  expected.type == 0 ? TRUE : FALSE);
    }
}

TEST_F(Dialog2dFFTFilterTest, TheSpectrumSizeIsInAngstromAndAMeasuredPeriodReadsInItsUnit)
{
    // 128 nm over 128 x 128 points: the spectrum spans 1280 Å both ways.
    // A flat image: no peak draws the measuring point away from where it is put.
    auto pImage = MakeImage(128, 128, [](int, int) { return 1.0; });
    Open(pImage.get());
    EXPECT_DOUBLE_EQ(m_pDialog->GetSpectrumSizeX(), 1280.0);
    EXPECT_DOUBLE_EQ(m_pDialog->GetSpectrumSizeY(), 1280.0);
    // Eight cells from the centre along X: a period of 16 nm.
    m_pDialog->StartMeasuring();
    CButton2dfft& picking = m_pDialog->GetPickingControl();
    int x = 0;
    int y = 0;
    picking.SpectrumToControl(64 + 8, 64, &x, &y);
    // The control's pixel that falls in that cell, as the control maps it back.
    int X = 0;
    int Y = 0;
    for (picking.ControlToSpectrum(x, y, &X, &Y); X < 64 + 8; picking.ControlToSpectrum(x, y, &X, &Y))
        ++x;
    ASSERT_EQ(X, 64 + 8);
    picking.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    EXPECT_EQ(m_pApp->m_pFrame->GetStatusText(2), "1/k = 16 nm");
    EXPECT_EQ(m_pApp->m_pFrame->GetStatusText(1), "k = 0.0625 1/nm");
}

TEST_F(Dialog2dFFTFilterTest, ASizeBeyondTheAvailableMemoryIsRefusedBeforeAnyAllocation)
{
    auto pImage = MakeImage(100, 60, [](int r, int) { return r; });
    s_ullAvailable = CDialog2dFFTFilter::GetWorkingSetBytes(100, 60) - 1;
    CDialog2dFFTFilter::SetAvailableMemoryQuery(FakeAvailable);
    CDialog2dFFTFilter dialog;
    EXPECT_FALSE(dialog.SetImage(pImage.get()));
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_STREQ(m_arrMessages[0], CDialog2dFFTFilter::MESSAGE_NO_MEMORY);
    EXPECT_EQ(dialog.GetFilteredImage(), nullptr);
    EXPECT_EQ(dialog.GetRawSpectrumDisplay(), nullptr);
    s_ullAvailable += 1;
    EXPECT_TRUE(dialog.SetImage(pImage.get()));
    ASSERT_NE(dialog.GetRawSpectrumDisplay(), nullptr);
    EXPECT_EQ(dialog.GetRawSpectrumDisplay()->GetRows(), 128);

    CImageSTM empty;
    CDialog2dFFTFilter other;
    EXPECT_FALSE(other.SetImage(&empty));
    EXPECT_FALSE(other.SetImage(nullptr));
}

TEST_F(Dialog2dFFTFilterTest, CuttingOnePeakLeavesTheOtherSineAndUndoGoesBackOneFilter)
{
    auto pImage = MakeImage(128, 128, TwoSines);
    Open(pImage.get());
    int row = -1;
    int column = -1;
    FindPeak(*m_pDialog->GetRawSpectrumDisplay(), &row, &column);
    EXPECT_EQ(row, 63);
    EXPECT_TRUE(column == 55 || column == 71) << column;
    FindPeak(*m_pDialog->GetRawSpectrumDisplay(), &row, &column, column);
    EXPECT_EQ(row, 63);
    EXPECT_TRUE(column == 55 || column == 71) << column;

    // A cut around one peak takes its twin as well; the raw spectrum's display stays as it was.
    const CImageSTM rawBefore(m_pDialog->GetRawSpectrumDisplay());
    Filter(1, FILTER_WINDOW_RECTANGLE, {RECT{54, 62, 56, 64}});
    EXPECT_EQ(m_pDialog->GetAppliedFilters(), 1);
    EXPECT_EQ(MaxDifference(*m_pDialog->GetRawSpectrumDisplay(),
                            [&](int r, int c) { return rawBefore.m_mxData[r][c]; }),
              0.0);
    EXPECT_EQ(m_pDialog->GetFilteredSpectrumDisplay()->GetZUnit(), rawBefore.GetZUnit());
    EXPECT_LT(MaxDifference(*m_pDialog->GetFilteredImage(),
                            [](int r, int) { return 0.5 * std::sin(TWO_PI * 3 * r / 128.0); }),
              1e-9);
    EXPECT_EQ(m_pDialog->GetCumulativeFilter()[63][71], 0.0);
    EXPECT_EQ(m_pDialog->GetCumulativeFilter()[63][63], 1.0);
    EXPECT_TRUE(m_pDialog->GetDlgItem(IDC_BUTTON_UNDOLASTFILTER)->IsWindowEnabled());
    const CImageSTM afterFirst(m_pDialog->GetFilteredImage());

    // Pass with no mark multiplies nothing.
    Filter(0, FILTER_WINDOW_RECTANGLE, {});
    EXPECT_EQ(m_pDialog->GetAppliedFilters(), 2);
    EXPECT_EQ(MaxDifference(*m_pDialog->GetFilteredImage(),
                            [&](int r, int c) { return afterFirst.m_mxData[r][c]; }),
              0.0);

    // The second filter cuts the row sine; undo brings the state after the first back.
    Filter(1, FILTER_WINDOW_ELLIPSE, {RECT{62, 59, 64, 61}});
    EXPECT_LT(MaxDifference(*m_pDialog->GetFilteredImage(), [](int, int) { return 0.0; }), 1e-9);
    m_pDialog->UndoLastFilter();
    EXPECT_EQ(m_pDialog->GetAppliedFilters(), 3);
    EXPECT_LT(MaxDifference(*m_pDialog->GetFilteredImage(),
                            [&](int r, int c) { return afterFirst.m_mxData[r][c]; }),
              1e-12);
    EXPECT_FALSE(m_pDialog->GetDlgItem(IDC_BUTTON_UNDOLASTFILTER)->IsWindowEnabled());
}

TEST_F(Dialog2dFFTFilterTest, UndoOfTheFirstFilterAndAnEmptyFirstRunResetEverything)
{
    auto pImage = MakeImage(128, 128, TwoSines);
    Open(pImage.get());
    Filter(1, FILTER_WINDOW_RECTANGLE, {RECT{54, 62, 56, 64}});
    m_pDialog->UndoLastFilter();
    EXPECT_EQ(m_pDialog->GetAppliedFilters(), 0);
    EXPECT_EQ(m_pDialog->GetCumulativeFilter()[63][71], 1.0);
    EXPECT_FALSE(m_pDialog->GetDlgItem(IDC_BUTTON_CW2)->IsWindowEnabled());

    Filter(0, FILTER_WINDOW_RECTANGLE, {});
    EXPECT_EQ(m_pDialog->GetAppliedFilters(), 0);
    EXPECT_EQ(m_pDialog->GetPickingControl().GetGraph(), nullptr);
}

TEST_F(Dialog2dFFTFilterTest, ThePowerSpectralDensityPeaksAtTheSineFrequency)
{
    auto pImage = MakeImage(128, 128, [](int, int c) { return std::sin(TWO_PI * 8 * c / 128.0); });
    Open(pImage.get());
    EXPECT_TRUE(m_pDialog->GetDlgItem(IDC_BUTTON_PSD)->IsWindowEnabled());
    ASSERT_TRUE(m_pDialog->ComputePsd(0));
    const CCurve* pCurve = m_pDialog->GetPsdCurve();
    int best = 0;
    for (int i = 1; i < pCurve->GetNumberOfPoints(0); ++i)
        if (pCurve->GetY(0, i) > pCurve->GetY(0, best))
            best = i;
    EXPECT_EQ(best, 8);
    EXPECT_DOUBLE_EQ(pCurve->GetX(0, best), 8.0 / 128.0);
    // The inverse of the scan's length unit, as the unit algebra writes it.
    EXPECT_STREQ(pCurve->GetXUnit(), InvertUnit("nm"));
    EXPECT_NE(pCurve->GetXUnit().Find("1/nm"), -1);
    EXPECT_EQ(pCurve->GetNumberOfPoints(0), 1 + static_cast<int>(0.5 * std::sqrt(2.0) * 128));
    // Height squared times the area it is normalised by; a profile's spectrum has a length.
    EXPECT_STREQ(pCurve->GetYUnit(), "nm^4");
    ASSERT_TRUE(m_pDialog->ComputePsd(1));
    EXPECT_STREQ(m_pDialog->GetPsdCurve()->GetYUnit(), "nm\xB3");
}

TEST_F(Dialog2dFFTFilterTest, ThePSDButtonsTotalRmsIsTheSinesWhetherTheSpectrumIsRadialOrOfProfiles)
{
    // A sine of 1 nm amplitude has an RMS of 1/sqrt(2) nm. The profiles' spectra give it exactly;
    // the radial one averages rings of the spectrum, which is close. An image twice as high as wide
    // (in nm, on a square grid) has the columns' sine of 8 periods at 8 / 256 nm, not 8 / 128 nm.
    struct Case_t
    {
        int iType;
        bool bAlongRows;
        double lfTolerance;
        double lfHeight;
    };
    for (const Case_t& test :
         {Case_t{0, false, 0.03, 128.0}, Case_t{1, false, 1e-9, 128.0}, Case_t{2, true, 1e-9, 128.0},
          Case_t{1, false, 1e-9, 256.0}, Case_t{2, true, 1e-9, 256.0}})
    {
        SCOPED_TRACE(testing::Message() << test.iType << " " << test.lfHeight);
        auto pImage = MakeImage(
            128, 128, [&](int r, int c) { return std::sin(TWO_PI * 8 * (test.bAlongRows ? r : c) / 128.0); });
        pImage->SetYAmplitude(CMeasure(test.lfHeight, "nm"));
        Open(pImage.get());
        Choose(IDC_COMBO_2DFFT_TYPE, test.iType);
        m_pDialog->ChangeFFTType(test.iType);
        double lfRms = NAN;
        bool bTwoDimensional = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                if (auto* pPsd = dynamic_cast<CDialogPSD*>(pDialog))
                {
                    lfRms = pPsd->GetTotalRms().GetValue("nm");
                    bTwoDimensional = pPsd->IsTwoDimensional();
                }
                pDialog->EndDialog(IDCANCEL);
            });
        m_pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_PSD);
        SetDialogTestHook({});
        EXPECT_NEAR(lfRms, 1.0 / std::sqrt(2.0), test.lfTolerance / std::sqrt(2.0));
        EXPECT_EQ(bTwoDimensional, test.iType == 0);
        const CCurve* pCurve = m_pDialog->GetPsdCurve();
        int iPeak = 0;
        for (int i = 1; i < pCurve->GetNumberOfPoints(0); ++i)
            if (pCurve->GetY(0, i) > pCurve->GetY(0, iPeak))
                iPeak = i;
        EXPECT_NEAR(pCurve->GetX(0, iPeak), 8.0 / (test.bAlongRows ? test.lfHeight : 128.0), 1e-12);
    }
}

TEST_F(Dialog2dFFTFilterTest, TinyFlatAndOneColumnImagesGoThroughThePSDButtonOfEveryTypeWithoutFault)
{
    struct Case_t
    {
        int rows;
        int columns;
        bool bFlat;
    };
    for (const Case_t& test : {Case_t{1, 1, false}, Case_t{2, 2, false}, Case_t{8, 8, true},
                               Case_t{8, 1, false}, Case_t{1, 8, false}})
    {
        auto pImage = MakeImage(test.rows, test.columns,
                                [&](int r, int c) { return test.bFlat ? 2.0 : std::sin(r + 2.0 * c); });
        Open(pImage.get());
        for (int iType = 0; iType <= 4; ++iType)
        {
            SCOPED_TRACE(testing::Message() << test.rows << " x " << test.columns << ", type " << iType);
            Choose(IDC_COMBO_2DFFT_TYPE, iType);
            m_pDialog->ChangeFFTType(iType);
            double lfRms = NAN;
            SetDialogTestHook(
                [&](CDialog* pDialog)
                {
                    if (auto* pPsd = dynamic_cast<CDialogPSD*>(pDialog))
                        lfRms = pPsd->GetTotalRms().GetValue("nm");
                    pDialog->EndDialog(IDCANCEL);
                });
            m_pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_PSD);
            SetDialogTestHook({});
            // A spectrum too short for the dialog opens nothing; one that opens has a finite RMS.
            if (!std::isnan(lfRms))
            {
                EXPECT_TRUE(std::isfinite(lfRms));
            }
            const CCurve* pCurve = m_pDialog->GetPsdCurve();
            for (int i = 0; i < pCurve->GetNumberOfPoints(0); ++i)
                EXPECT_TRUE(std::isfinite(pCurve->GetX(0, i)) && std::isfinite(pCurve->GetY(0, i))) << i;
        }
        m_pDialog->DestroyWindow();
        m_pDialog.reset();
    }
}

// Takes the graph of a new image document over, as the application does.
class CTakingOpener : public CGraphDocumentOpener
{
public:
    bool OpenDocumentFile(const CString&, int) override { return false; }
    bool OpenMovieWithFilters(const CString&, const CString&) override { return false; }
    CDocument* OpenGraphInImageDocument(CGraph* pGraph, const CString&, const CString&) override
    {
        m_pGraph.reset(pGraph);
        return &m_document;
    }

    std::unique_ptr<CGraph> m_pGraph;
    CDocument m_document;
};

// The brightness of the preview's pixel that shows a cell of its image.
int PreviewBrightness(CButtonPreview* pPreview, CDC* pDC, int row, int column)
{
    POINT pixel = {};
    pPreview->MatrixToClient(&pixel, column, row);
    const COLORREF colour = pDC->GetPixel(pixel.x, pixel.y);
    return GetRValue(colour) + GetGValue(colour) + GetBValue(colour);
}

TEST_F(Dialog2dFFTFilterTest, ThePreviewShowsTheModulusItDraws)
{
    // A sized image, and one read without lateral sizes, which is transformed in pixels.
    for (const double lfSize : {128.0, 0.0})
    {
        SCOPED_TRACE(lfSize);
        auto pImage = MakeImage(128, 128, TwoSines);
        pImage->SetXAmplitude(CMeasure(lfSize, "nm"));
        pImage->SetYAmplitude(CMeasure(lfSize, "nm"));
        Open(pImage.get());
        auto* pPreview = dynamic_cast<CButtonPreview*>(m_pDialog->GetDlgItem(IDC_BUTTON_IMAGESTMRAWFFT));
        ASSERT_NE(pPreview, nullptr);
        const CImageSTM* pShown = static_cast<const CImageSTM*>(pPreview->GetGraph());
        ASSERT_EQ(pShown, m_pDialog->GetZoomedRawSpectrum());
        CRect rcClient;
        pPreview->GetClientRect(&rcClient);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&dc, rcClient.Width(), rcClient.Height());
        CBitmap* pOld = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, rcClient.Width(), rcClient.Height(), RGB(255, 255, 255));
        SIZE size = {rcClient.Width(), rcClient.Height()};
        POINT origin = {0, 0};
        pPreview->DrawImagePreview(&dc, &size, &origin, FALSE);

        // The two sines' peaks are the brightest cells and a cell far from any frequency is dark.
        int peakRow = -1;
        int peakColumn = -1;
        FindPeak(*pShown, &peakRow, &peakColumn);
        EXPECT_EQ(peakRow, 63);
        EXPECT_GT(pShown->m_mxData[peakRow][peakColumn], 10 * pShown->m_mxData[10][10]);
        int brightest = 0;
        for (int r = 0; r < pShown->GetRows(); ++r)
            for (int c = 0; c < pShown->GetColumns(); ++c)
                brightest = std::max(brightest, PreviewBrightness(pPreview, &dc, r, c));
        EXPECT_EQ(PreviewBrightness(pPreview, &dc, peakRow, peakColumn), brightest);
        EXPECT_LT(PreviewBrightness(pPreview, &dc, 10, 10), brightest / 2);
        EXPECT_GT(m_pDialog->GetRawSpectrumDisplay()->GetXAmplitude().GetValue(""), 0.0);
        dc.SelectObject(pOld);
        EXPECT_EQ(pImage->GetXAmplitude().GetValue("nm"), lfSize);

        // Create Window opens the same spectrum.
        CTakingOpener opener;
        SetGraphDocumentOpener(&opener);
        m_pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_CW1, 0);
        SetGraphDocumentOpener(nullptr);
        ASSERT_NE(opener.m_pGraph, nullptr);
        const auto* pOpened = static_cast<const CImageSTM*>(opener.m_pGraph.get());
        EXPECT_EQ(pOpened->m_mxData[peakRow][peakColumn],
                  m_pDialog->GetRawSpectrumDisplay()->m_mxData[peakRow][peakColumn]);
        EXPECT_GT(pOpened->GetMaximum(), pOpened->GetMinimum());
        m_pDialog->DestroyWindow();
        m_pDialog.reset();
    }
}
