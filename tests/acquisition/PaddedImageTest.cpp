#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/PiezoSettings.h"
#include "common/GuiTest.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/ProgressInterface.h"
#include "foundation/ZoltMessages.h"

namespace
{
constexpr int N = 4;
constexpr double SIZE = 100.0;
// Nothing was there: the padding's value.
constexpr short CLEARED = 0;

// Sample (r, c) of the scan before the change: never the cleared value.
short Original(int r, int c)
{
    return static_cast<short>(1 + 10 * r + c);
}

struct ProgressCount_t
{
    CString title;
    int range = 0;
    int steps = 0;
};
ProgressCount_t s_progress;

class CCountedProgress : public CProgressInterface
{
public:
    void StepIt(bool) override { ++s_progress.steps; }
    void SetPos(int, bool) override {}
    void SetRange(int, bool) override {}
    void PostText(const CString&) override {}
};

CProgressInterface* MakeCountedProgress(const CString& title, int iUpperLimit)
{
    s_progress = {title, iUpperLimit, 0};
    return new CCountedProgress;
}

std::mutex s_postMutex;
std::vector<CString> s_arrStatusTexts;

BOOL KeepStatusTexts(int iWindow, UINT message, WPARAM, LPARAM lParam)
{
    if (iWindow == DSP_WINDOW_ACQUISITION_FRAME && message == WM_SET_STATUS_TEXT)
    {
        auto* pText = reinterpret_cast<CString*>(lParam);
        const std::lock_guard<std::mutex> lock(s_postMutex);
        s_arrStatusTexts.push_back(pText ? *pText : CString());
        delete pText;
    }
    return TRUE;
}

// A document holding the forward image of data index 0 and the backward one of index 3, 4 x 4
// samples of a 100 nm scan, and an empty forward image at index 1.
class PaddedImageTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        s_progress = {};
        SetProgressMaker(MakeCountedProgress);
        SetDspWindowPoster(KeepStatusTexts);
        s_arrStatusTexts.clear();
        for (CImageSTMAcquired** ppSlot :
             {&m_doc.m_ppDataFwd[0], &m_doc.m_ppDataBck[3], &m_doc.m_ppDataFwd[1]})
            *ppSlot = new CImageSTMAcquired(FALSE, CImageSTMAcquired::LINE_KIND_ORDINARY);
        Refill();
        // The forward image holds its lines from their end, as the board's forward lines come.
        m_doc.m_ppDataFwd[0]->m_bMirrorX = TRUE;
    }
    // The two images with rows hold the samples of the scan before the change.
    void Refill()
    {
        for (CImageSTMAcquired* pImage : {m_doc.m_ppDataFwd[0], m_doc.m_ppDataBck[3]})
        {
            pImage->SetSize(N, N);
            for (int r = 0; r < N; ++r)
                for (int c = 0; c < N; ++c)
                    pImage->m_mxData[r][pImage == m_doc.m_ppDataFwd[0] ? N - 1 - c : c] = Original(r, c);
        }
    }
    void TearDown() override
    {
        SetActivePiezoSettings(nullptr);
        SetDspWindowPoster(nullptr);
        SetProgressMaker(nullptr);
        GuiTest::TearDown();
    }
    // Sample (r, c) in scan order: the forward image's columns are read from their end, and
    // Original holds for both images in that order.
    short Sample(bool bForward, int r, int c) const
    {
        return m_doc.GetAcquiredImage(bForward, bForward ? 0 : 3)->m_mxData[r][bForward ? N - 1 - c : c];
    }

    CDADoc m_doc;
};

using Expected_t = std::function<short(int r, int c)>;

TEST_F(PaddedImageTest, PixelsInsideTheNewScanKeepTheirSampleAndTheRestIsCleared)
{
    const struct
    {
        const char* pszCase;
        double lfX, lfY, lfSize, lfAngle;
        Expected_t expected;
    } cases[] = {
        {"one pixel right", 25.0, 0.0, SIZE, 0.0,
         [](int r, int c) { return c + 1 < N ? Original(r, c + 1) : CLEARED; }},
        {"one pixel down the slow axis", 0.0, -25.0, SIZE, 0.0,
         [](int r, int c) { return r > 0 ? Original(r - 1, c) : CLEARED; }},
        {"twice the size: the old scan fills the middle", 0.0, 0.0, 2.0 * SIZE, 0.0,
         [](int r, int c)
         {
             const int tOld[N] = {-1, 1, 3, -1};
             return tOld[r] >= 0 && tOld[c] >= 0 ? Original(tOld[r], tOld[c]) : CLEARED;
         }},
        {"half the size: the middle magnified", 0.0, 0.0, SIZE / 2.0, 0.0,
         [](int r, int c) { return Original(1 + r / 2, 1 + c / 2); }},
        {"a quarter turn keeps every sample", 0.0, 0.0, SIZE, 90.0,
         [](int r, int c) { return Original(N - 1 - c, r); }},
        {"moved beyond the old scan", 150.0, 0.0, SIZE, 0.0, [](int, int) { return CLEARED; }},
        {"unchanged", 0.0, 0.0, SIZE, 0.0, [](int r, int c) { return Original(r, c); }},
    };
    for (const auto& test : cases)
    {
        Refill();
        EXPECT_TRUE(m_doc.SetPaddedImageAfterChange(0.0, 0.0, test.lfX, test.lfY, SIZE, test.lfSize, 0.0,
                                                    test.lfAngle, 1))
            << test.pszCase;
        for (const bool bForward : {true, false})
            for (int r = 0; r < N; ++r)
                for (int c = 0; c < N; ++c)
                    EXPECT_EQ(Sample(bForward, r, c), test.expected(r, c))
                        << test.pszCase << (bForward ? " forward " : " backward ") << r << " " << c;
        EXPECT_EQ(m_doc.GetAcquiredImage(true, 1)->GetRows(), 0) << test.pszCase;
    }
}

TEST_F(PaddedImageTest, TheScannersMountingAngleTurnsTheShiftIntoTheScan)
{
    CPiezoSettings piezo;
    piezo.m_lfAngle = 90.0;
    SetActivePiezoSettings(&piezo);
    // A move along the sample's X runs along the slow axis of a scan mounted a quarter turn.
    ASSERT_TRUE(m_doc.SetPaddedImageAfterChange(0.0, 0.0, 25.0, 0.0, SIZE, SIZE, 0.0, 0.0, 1));
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            EXPECT_EQ(Sample(true, r, c), r + 1 < N ? Original(r + 1, c) : CLEARED) << r << " " << c;
}

TEST_F(PaddedImageTest, TheStatusBarShowsThePaddingOnEitherThread)
{
    ASSERT_TRUE(m_doc.SetPaddedImageAfterChange(0.0, 0.0, 25.0, 0.0, SIZE, SIZE, 0.0, 0.0, 1));
    // A bar over the two images that hold rows, stepped once for each.
    EXPECT_EQ(s_progress.title, "Changing Offsets... (Padding)");
    EXPECT_EQ(s_progress.range, 2);
    EXPECT_EQ(s_progress.steps, 2);

    // The drift correction moves the offsets from the DSP thread: the text is posted, then cleared.
    s_progress = {};
    BOOL bPadded = FALSE;
    std::thread worker(
        [&] { bPadded = m_doc.SetPaddedImageAfterChange(25.0, 0.0, 50.0, 0.0, SIZE, SIZE, 0.0, 0.0, 1); });
    worker.join();
    EXPECT_TRUE(bPadded);
    EXPECT_EQ(s_progress.steps, 0);
    EXPECT_EQ(s_arrStatusTexts, (std::vector<CString>{"Changing Offsets... (Padding)", ""}));
    EXPECT_EQ(Sample(true, 0, 0), Original(0, 2));
    EXPECT_EQ(Sample(true, 0, 1), Original(0, 3));
    EXPECT_EQ(Sample(true, 0, 2), CLEARED);
}

TEST_F(PaddedImageTest, AValueThatIsNotFiniteLeavesTheImagesAsTheyAre)
{
    for (const double lfBad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    {
        EXPECT_FALSE(m_doc.SetPaddedImageAfterChange(0.0, 0.0, lfBad, 0.0, SIZE, SIZE, 0.0, 0.0, 1));
        EXPECT_FALSE(m_doc.SetPaddedImageAfterChange(0.0, 0.0, 0.0, 0.0, SIZE, SIZE, 0.0, lfBad, 1));
    }
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            EXPECT_EQ(Sample(true, r, c), Original(r, c));
    EXPECT_TRUE(s_progress.title.IsEmpty());
}
} // namespace
