#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "common/GuiTest.h"
#include "common/LogLines.h"
#include "common/TemporaryFolder.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/ProgressInterface.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/DrawDib.h"

namespace
{
void Fill(CImageSTMAcquired& image, int rows, int columns, std::initializer_list<short> values)
{
    image.SetSize(rows, columns);
    auto it = values.begin();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            image.m_mxData[r][c] = *it++;
    image.UpdateLimits();
}

// A square image of values without symmetry, so that a correlation has one clear peak.
void FillPattern(CImageSTMAcquired& image, int n)
{
    image.SetSize(n, n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            image.m_mxData[r][c] = static_cast<short>((r * 37 + c * c * 11 + r * c * 5) % 97 - 40);
    image.UpdateLimits();
}

// Row and column of the largest value; the first one in row order.
std::pair<int, int> Peak(const CImageSTMAcquired& image)
{
    std::pair<int, int> peak{0, 0};
    for (int r = 0; r < image.GetRows(); ++r)
        for (int c = 0; c < image.GetColumns(); ++c)
            if (image.m_mxData[r][c] > image.m_mxData[peak.first][peak.second])
                peak = {r, c};
    return peak;
}

// Settings whose interpolation method the test chooses, registered while the fixture lives.
class AcquiredPreviewTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        m_pSettings = std::make_unique<CIniFile>((m_folder.Path() / "Zolt.ini").string().c_str(), "", true,
                                                 "", false, "", false);
        m_pSettings->m_bSaveOnDestroy = false;
        m_pSettings->m_bWarningsOff = true;
        SetIniFile(m_pSettings.get());
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateCompatibleBitmap(&m_dc, 120, 120));
        m_pOldBitmap = m_dc.SelectObject(&m_bitmap);
        m_hDrawDib = DrawDibOpen();
    }
    void TearDown() override
    {
        DrawDibClose(m_hDrawDib);
        m_dc.SelectObject(m_pOldBitmap);
        SetIniFile(nullptr);
        GuiTest::TearDown();
    }
    // The grey level of bitmap pixel j of bitmap row r (the default palette is grey).
    static int Grey(const CImageSTMAcquired& image, int r, int j)
    {
        return image.m_pBitmapBits[(static_cast<std::size_t>(r) * image.m_pBitmapInfo->biWidth + j) * 3];
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pSettings;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    HDRAWDIB m_hDrawDib = nullptr;
};

class CRecordingProgress : public CProgressInterface
{
public:
    void StepIt(bool) override {}
    void SetPos(int, bool) override {}
    void SetRange(int, bool) override {}
    void PostText(const CString& strText) override { m_arrTexts.push_back(strText); }

    std::vector<CString> m_arrTexts;
};
} // namespace

TEST(ImageSTMAcquiredProcessing, ToImageSTMReversesTheRowsAndMirrorsWhenAsked)
{
    for (const BOOL bMirror : {FALSE, TRUE})
    {
        CImageSTMAcquired acquired(bMirror, CImageSTMAcquired::LINE_KIND_ORDINARY);
        Fill(acquired, 2, 2, {1, 2, 3, 4});
        acquired.SetTitle("Topography");
        acquired.SetPlaneOffset(12.5);
        std::unique_ptr<CImageSTM> pImage(acquired.ToImageSTM());
        ASSERT_TRUE(pImage);
        ASSERT_EQ(pImage->GetRows(), 2);
        ASSERT_EQ(pImage->GetColumns(), 2);
        const double expected[2][2][2] = {{{3, 4}, {1, 2}}, {{4, 3}, {2, 1}}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                EXPECT_EQ(pImage->m_mxData[r][c], expected[bMirror][r][c]) << bMirror << " " << r << c;
        EXPECT_EQ(pImage->GetHeader()->GetString("General Info", KEY_IMAGE_DATA_TYPE), "double");
        EXPECT_EQ(pImage->GetTitle(), "Topography");
        EXPECT_EQ(pImage->GetPlaneOffset(), 12.5);
        EXPECT_EQ(pImage->GetMaximum(), 4.0);
        EXPECT_EQ(pImage->GetMinimum(), 1.0);
        // The source keeps its own rows.
        EXPECT_EQ(acquired.m_mxData[0][0], 1);
    }
    CImageSTMAcquired empty;
    std::unique_ptr<CImageSTM> pEmpty(empty.ToImageSTM());
    ASSERT_TRUE(pEmpty);
    EXPECT_EQ(pEmpty->GetRows(), 0);
}

TEST_F(AcquiredPreviewTest, APreviewKeepsTheAspectInMultiplesOfFourAndIsBuiltOnce)
{
    CImageSTMAcquired image(TRUE, CImageSTMAcquired::LINE_KIND_ORDINARY);
    image.SetSize(256, 256);
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c)
            image.m_mxData[r][c] = static_cast<short>(c);
    image.UpdateLimits();
    const POINT origin{3, 4};
    image.DrawPreview(&m_dc, &m_hDrawDib, 100, 50, &origin);
    ASSERT_TRUE(image.m_pBitmapInfo);
    EXPECT_EQ(image.m_pBitmapInfo->biWidth, 52);
    EXPECT_EQ(image.m_pBitmapInfo->biHeight, 52);
    EXPECT_EQ(image.m_pBitmapInfo->biBitCount, 24);
    EXPECT_EQ(image.m_pBitmapInfo->biSizeImage, 52u * 52u * 3u);
    EXPECT_EQ(image.m_sizeDrawn.cx, 50);
    EXPECT_EQ(image.m_sizeDrawn.cy, 50);
    EXPECT_EQ(image.m_hDrawDib, static_cast<HANDLE>(m_hDrawDib));
    // Within a bitmap row the columns run from the last to the first.
    EXPECT_EQ(Grey(image, 0, 0), 255);
    EXPECT_EQ(Grey(image, 0, 51), 0);
    // Drawn at the origin: column 0, black, at the right edge of the 50 x 50 square.
    EXPECT_EQ(m_dc.GetPixel(3 + 49, 4 + 25), RGB(0, 0, 0));
    EXPECT_EQ(m_dc.GetPixel(3, 4 + 25), RGB(255, 255, 255));

    // The same size again draws the cached bitmap; another size rebuilds it.
    const BYTE* pBits = image.m_pBitmapBits;
    image.m_pBitmapBits[0] = 7;
    image.DrawPreview(&m_dc, &m_hDrawDib, 100, 50, &origin);
    EXPECT_EQ(image.m_pBitmapBits, pBits);
    EXPECT_EQ(image.m_pBitmapBits[0], 7);
    image.DrawPreview(&m_dc, &m_hDrawDib, 64, 64, nullptr);
    EXPECT_EQ(image.m_pBitmapInfo->biWidth, 64);
    EXPECT_EQ(image.m_pBitmapBits[0], 255);
}

TEST_F(AcquiredPreviewTest, AFlatImageTakesTheLastPaletteEntry)
{
    CImageSTMAcquired flat;
    Fill(flat, 2, 2, {-5, -5, -5, -5});
    flat.DrawPreview(&m_dc, &m_hDrawDib, 8, 8, nullptr);
    ASSERT_TRUE(flat.m_pBitmapBits);
    for (int r = 0; r < 8; ++r)
        for (int j = 0; j < 8; ++j)
            ASSERT_EQ(Grey(flat, r, j), 255) << r << " " << j;
}

TEST_F(AcquiredPreviewTest, OnlyTheExactSplinesSettingRescalesToTheResampledValues)
{
    // Stored limits wider than the values: the linear preview keeps them, the splines take the
    // resampled values' own range.
    for (const char* pszMethod : {"Splines", "splines", "Linear"})
    {
        m_pSettings->SetString("Representation Settings", "Interpolate method", pszMethod);
        CImageSTMAcquired image;
        Fill(image, 4, 4, {0, 10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30});
        image.SetMaximum(120);
        image.SetMinimum(0);
        image.DrawPreview(&m_dc, &m_hDrawDib, 8, 8, nullptr);
        ASSERT_TRUE(image.m_pBitmapBits) << pszMethod;
        int brightest = 0;
        for (int j = 0; j < 8; ++j)
            brightest = std::max(brightest, Grey(image, 3, j));
        if (CString(pszMethod) == "Splines")
            EXPECT_EQ(brightest, 255) << pszMethod;
        else
            EXPECT_EQ(brightest, 63) << pszMethod;
    }
}

TEST(ImageSTMAcquiredProcessing, PlaneCorrectionRemovesATiltedPlane)
{
    CImageSTMAcquired tilted;
    tilted.SetSize(16, 16);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            tilted.m_mxData[r][c] = static_cast<short>(100 + 3 * c - 5 * r);
    tilted.UpdateLimits();
    std::unique_ptr<CImageSTMAcquired> pFlat(tilted.PlaneCorrectAll());
    ASSERT_TRUE(pFlat);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            ASSERT_EQ(pFlat->m_mxData[r][c], 0) << r << " " << c;
    EXPECT_NEAR(pFlat->GetPlaneOffset(), 100.0, 1e-9);
    EXPECT_EQ(pFlat->GetMaximum(), 0.0);
    EXPECT_EQ(pFlat->GetMinimum(), 0.0);
    EXPECT_EQ(pFlat->GetZGain(), 1.0);
    EXPECT_NE(pFlat->GetHeader()->GetString("General Info", "Image processes").Find("plane"), -1);
    // The source is untouched.
    EXPECT_EQ(tilted.m_mxData[15][15], 100 + 45 - 75);

    // A region: the plane of columns 1..8, rows 1..5 only, subtracted there; the Z gain kept.
    tilted.SetZGain(2.5);
    const RECT region{1, 1, 8, 5};
    std::unique_ptr<CImageSTMAcquired> pPart(tilted.PlaneCorrect(region));
    ASSERT_TRUE(pPart);
    EXPECT_EQ(pPart->m_mxData[4][7], 0);
    EXPECT_EQ(pPart->m_mxData[5][7], tilted.m_mxData[5][7]);
    EXPECT_EQ(pPart->m_mxData[0][8], tilted.m_mxData[0][8]);
    EXPECT_EQ(pPart->GetZGain(), 2.5);
    EXPECT_EQ(pPart->GetHeader()->GetString("General Info", "Image processes").Find("plane"), -1);

    // Values far from the plane stay within 16 bits.
    CImageSTMAcquired spike;
    Fill(spike, 1, 5, {-32768, -32768, 32767, -32768, -32768});
    std::unique_ptr<CImageSTMAcquired> pSpike(spike.PlaneCorrectAll());
    ASSERT_TRUE(pSpike);
    EXPECT_EQ(pSpike->m_mxData[0][0], 0);
    EXPECT_EQ(pSpike->m_mxData[0][2], 32767);

    // Two rows: the plane along the sampled row 0 is taken for the whole region.
    const RECT rows{1, 1, 16, 2};
    std::unique_ptr<CImageSTMAcquired> pRows(tilted.PlaneCorrect(rows));
    ASSERT_TRUE(pRows);
    EXPECT_EQ(pRows->m_mxData[0][15], 0);
    EXPECT_EQ(pRows->m_mxData[1][15], -5);

    const RECT outside{20, 20, 30, 30};
    EXPECT_EQ(tilted.PlaneCorrect(outside), nullptr);
    CImageSTMAcquired empty;
    EXPECT_EQ(empty.PlaneCorrectAll(), nullptr);
}

TEST(ImageSTMAcquiredProcessing, AnImageCorrelatesWithItselfAtHalfTheSizeLessOne)
{
    // 16 by the FFT, 12 by the direct transform.
    for (const int n : {16, 12})
    {
        CImageSTMAcquired image;
        FillPattern(image, n);
        std::unique_ptr<CImageSTMAcquired> pCorrelation(CImageSTMAcquired::CorrelationImage(&image, &image));
        ASSERT_TRUE(pCorrelation) << n;
        ASSERT_EQ(pCorrelation->GetRows(), n);
        EXPECT_EQ(Peak(*pCorrelation), std::make_pair(n / 2 - 1, n / 2 - 1)) << n;
        EXPECT_EQ(pCorrelation->m_mxData[n / 2 - 1][n / 2 - 1], 30000) << n;
        EXPECT_EQ(*std::min_element(pCorrelation->m_mxData[0], pCorrelation->m_mxData[0] + n * n), 0) << n;
        EXPECT_EQ(pCorrelation->GetMaximum(), 30000.0);
        EXPECT_EQ(pCorrelation->GetMinimum(), 0.0);
        EXPECT_TRUE(pCorrelation->IsCorrelationImage());
        EXPECT_EQ(pCorrelation->GetZAmplitude().GetUnit(), "a.u.");
        EXPECT_EQ(pCorrelation->GetZAmplitude().GetValue("a.u."), 1.0);

        // The second image moved by (2 rows, 3 columns) moves the peak the other way.
        CImageSTMAcquired moved;
        moved.SetSize(n, n);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                moved.m_mxData[r][c] = image.m_mxData[(r - 2 + n) % n][(c - 3 + n) % n];
        std::unique_ptr<CImageSTMAcquired> pMoved(CImageSTMAcquired::CorrelationImage(&image, &moved));
        ASSERT_TRUE(pMoved);
        EXPECT_EQ(Peak(*pMoved), std::make_pair(n / 2 - 1 - 2, n / 2 - 1 - 3)) << n;
    }
}

TEST(ImageSTMAcquiredProcessing, CorrelationRefusesImagesNotSquareAndEqual)
{
    CImageSTMAcquired square;
    FillPattern(square, 8);
    CImageSTMAcquired other;
    FillPattern(other, 16);
    CImageSTMAcquired wide;
    wide.SetSize(8, 16);
    CImageSTMAcquired empty;
    EXPECT_EQ(CImageSTMAcquired::CorrelationImage(&square, &other), nullptr);
    EXPECT_TRUE(LogContains("are not square and equal in size"));
    EXPECT_EQ(CImageSTMAcquired::CorrelationImage(&wide, &wide), nullptr);
    EXPECT_EQ(CImageSTMAcquired::CorrelationImage(&empty, &empty), nullptr);
    EXPECT_EQ(CImageSTMAcquired::CorrelationImage(&square, nullptr), nullptr);
    EXPECT_EQ(CImageSTMAcquired::CorrelationImage(nullptr, &square), nullptr);
}

TEST(ImageSTMAcquiredProcessing, TheSplitRadixFFTAgreesWithTheDirectTransform)
{
    for (int m = 0; m <= 10; ++m)
    {
        const int n = 1 << m;
        std::vector<float> fftReal(n), fftImaginary(n), dftReal(n), dftImaginary(n), input(n);
        for (int k = 0; k < n; ++k)
        {
            input[k] = static_cast<float>(std::sin(0.7 * k) + 0.01 * (k % 7));
            fftReal[k] = dftReal[k] = input[k];
            fftImaginary[k] = dftImaginary[k] = static_cast<float>(std::cos(1.3 * k));
        }
        ASSERT_TRUE(CImageSTMAcquired::FFTSplitRadix(fftReal.data(), fftImaginary.data(), n, m,
                                                     CImageSTMAcquired::FFT_FORWARD));
        ASSERT_TRUE(CImageSTMAcquired::DFTDirect(dftReal.data(), dftImaginary.data(), n,
                                                 CImageSTMAcquired::FFT_FORWARD));
        const float tolerance = 2e-5f * n;
        for (int k = 0; k < n; ++k)
        {
            ASSERT_NEAR(fftReal[k], dftReal[k], tolerance) << n << " " << k;
            ASSERT_NEAR(fftImaginary[k], dftImaginary[k], tolerance) << n << " " << k;
        }
        // Back without scaling: n times the input.
        ASSERT_TRUE(CImageSTMAcquired::FFTSplitRadix(fftReal.data(), fftImaginary.data(), n, m,
                                                     CImageSTMAcquired::FFT_INVERSE));
        for (int k = 0; k < n; ++k)
            ASSERT_NEAR(fftReal[k], n * input[k], tolerance) << n << " " << k;
    }
    // A known spectrum: one cosine period over 8 points gives 4 at bins 1 and 7.
    std::vector<float> re(8), im(8, 0.0f);
    for (int k = 0; k < 8; ++k)
        re[k] = static_cast<float>(std::cos(2.0 * 3.14159265358979 * k / 8));
    ASSERT_TRUE(CImageSTMAcquired::FFTSplitRadix(re.data(), im.data(), 8, 3, CImageSTMAcquired::FFT_FORWARD));
    EXPECT_NEAR(re[1], 4.0f, 1e-5f);
    EXPECT_NEAR(re[7], 4.0f, 1e-5f);
    EXPECT_NEAR(re[0], 0.0f, 1e-5f);

    EXPECT_FALSE(
        CImageSTMAcquired::FFTSplitRadix(re.data(), im.data(), 12, 3, CImageSTMAcquired::FFT_FORWARD));
    EXPECT_FALSE(CImageSTMAcquired::DFTDirect(nullptr, im.data(), 8, CImageSTMAcquired::FFT_FORWARD));
    EXPECT_FALSE(CImageSTMAcquired::DFTDirect(re.data(), im.data(), 0, CImageSTMAcquired::FFT_FORWARD));
}

TEST(ImageSTMAcquiredProcessing, TheOneDimensionalTransformChoosesByLengthAndSaysWhichRuns)
{
    const struct
    {
        int n;
        int bChoose;
        const char* pszText;
    } cases[] = {{16, 1, "Calculating direct FFT"},
                 {16, 0, "Calculating direct FFT"},
                 {12, 1, "Calculating direct Discrete Fourier Transform"},
                 // Asked for the FFT at a length it cannot take: the direct transform still answers.
                 {12, 0, "Calculating direct Discrete Fourier Transform"}};
    for (const auto& test : cases)
    {
        std::vector<float> re(test.n), im(test.n, 0.0f), dftRe(test.n), dftIm(test.n, 0.0f);
        for (int k = 0; k < test.n; ++k)
            re[k] = dftRe[k] = static_cast<float>(k % 5);
        CRecordingProgress progress;
        ASSERT_TRUE(CImageSTMAcquired::FourierTransform1D(
            re.data(), im.data(), test.n, CImageSTMAcquired::FFT_FORWARD, test.bChoose, &progress, 0, FALSE));
        ASSERT_EQ(progress.m_arrTexts.size(), 1u);
        EXPECT_EQ(progress.m_arrTexts[0], test.pszText) << test.n << " " << test.bChoose;
        ASSERT_TRUE(
            CImageSTMAcquired::DFTDirect(dftRe.data(), dftIm.data(), test.n, CImageSTMAcquired::FFT_FORWARD));
        for (int k = 0; k < test.n; ++k)
            EXPECT_NEAR(re[k], dftRe[k], 1e-3f) << test.n << " " << k;
    }
    // A wrong log2 does not send the transform past the vector.
    std::vector<float> re(8, 1.0f), im(8, 0.0f);
    ASSERT_TRUE(CImageSTMAcquired::FourierTransform1D(re.data(), im.data(), 8, CImageSTMAcquired::FFT_FORWARD,
                                                      0, nullptr, 5, TRUE));
    EXPECT_NEAR(re[0], 8.0f, 1e-5f);
    EXPECT_NEAR(re[1], 0.0f, 1e-5f);
}

TEST(ImageSTMAcquiredProcessing, TransformsRunAtOnceOnSeveralThreads)
{
    constexpr int N = 64;
    CImageSTMAcquired image;
    FillPattern(image, N);
    std::vector<float> expectedRe(N * N), expectedIm(N * N);
    ASSERT_TRUE(
        CImageSTMAcquired::FFT2DFromShorts(image.m_mxData[0], expectedRe.data(), expectedIm.data(), N));
    std::vector<std::vector<float>> results(4, std::vector<float>(2 * N * N));
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back(
            [&image, &result]
            {
                for (int i = 0; i < 20; ++i)
                    CImageSTMAcquired::FFT2DFromShorts(image.m_mxData[0], result.data(),
                                                       result.data() + N * N, N);
            });
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& result : results)
    {
        EXPECT_TRUE(std::equal(expectedRe.begin(), expectedRe.end(), result.begin()));
        EXPECT_TRUE(std::equal(expectedIm.begin(), expectedIm.end(), result.begin() + N * N));
    }
    // Back again: n^2 times the values.
    ASSERT_TRUE(CImageSTMAcquired::InverseFFT2D(expectedRe.data(), expectedIm.data(), N));
    EXPECT_NEAR(expectedRe[5 * N + 9], N * N * image.m_mxData[5][9], 0.5f);
}
