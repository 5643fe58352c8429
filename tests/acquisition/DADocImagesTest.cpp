#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "common/TestChannels.h"
#include "common/ZoltAppTest.h"
#include "data/ImageSTMAcquired.h"
#include "data/ImageSTMTrans.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/ImageHeader.h"

namespace
{
struct Post_t
{
    UINT message;
    CString strText;
    LPARAM lParam;
};
std::mutex s_postMutex;
std::vector<Post_t> s_arrPosts;

BOOL KeepPosts(int iWindow, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (iWindow != DSP_WINDOW_ACQUISITION_FRAME)
        return TRUE;
    CString strText;
    if (message == WM_SHOW_WAIT_TEXT)
    {
        auto* pText = reinterpret_cast<CString*>(wParam);
        strText = *pText;
        delete pText;
    }
    const std::lock_guard<std::mutex> lock(s_postMutex);
    s_arrPosts.push_back({message, strText, lParam});
    return TRUE;
}

// Primary input channels in list order: their names and data indices (the position in the list is
// not the data index), each enabled.
struct Primary_t
{
    const char* pszName;
    int iDataIndex;
    int iRetraceDataIndex;
};
constexpr Primary_t PRIMARIES[] = {{"Topography", 0, 0},        {"Channel 1", 1, 1},
                                   {"Channel 2", 2, 2},         {"Topography Retrace", 5, 48},
                                   {"Channel 1 Retrace", 6, 6}, {"Channel 3", 3, 3}};
constexpr int TOPOGRAPHY_RETRACE_POSITION = 3;

class DADocImagesTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        s_arrPosts.clear();
        SetDspWindowPoster(KeepPosts);
        for (const Primary_t& primary : PRIMARIES)
        {
            CChannelInput* pChannel =
                AddTestInputChannel(*m_doc.m_pChannelsManagerInput, primary.pszName, primary.iDataIndex);
            pChannel->GetPrimary()->m_iDataIndexRetrace = primary.iRetraceDataIndex;
            pChannel->SetEnabled(true);
        }
        SetScanOptions(&m_options);
    }
    void TearDown() override
    {
        SetScanOptions(nullptr);
        SetHeadSettings(nullptr);
        SetActivePiezoSettings(nullptr);
        SetScanningOffsets(nullptr);
        SetDspWindowPoster(nullptr);
        ZoltAppTest::TearDown();
    }
    // Forward and backward images of the data index, size x size (the backward one twice as
    // large, so that the two tell apart), each sample its column plus 1000 times its row.
    void AddPair(int iIndex, int iSize, const char* pszChannel = "Topography")
    {
        for (const bool bForward : {true, false})
        {
            auto* pImage = new CImageSTMAcquired(bForward, CImageSTMAcquired::LINE_KIND_ORDINARY);
            const int iRows = bForward ? iSize : 2 * iSize;
            pImage->SetSize(iRows, iRows);
            for (int r = 0; r < iRows; ++r)
                for (int c = 0; c < iRows; ++c)
                    pImage->m_mxData[r][c] = static_cast<short>(c + 100 * (r % 300));
            pImage->SetAcquisitionPrimaryChannel(pszChannel);
            (bForward ? m_doc.m_ppDataFwd : m_doc.m_ppDataBck)[iIndex] = pImage;
        }
    }
    int Rows(bool bForward, int iIndex) const
    {
        const CImageSTMAcquired* pImage = m_doc.GetAcquiredImage(bForward, iIndex);
        return pImage ? pImage->GetRows() : -1;
    }
    std::vector<Post_t> Posts() const
    {
        const std::lock_guard<std::mutex> lock(s_postMutex);
        return s_arrPosts;
    }
    void SetStmHead(bool bStm)
    {
        m_head.m_strType = bStm ? HEAD_TYPE_STM : HEAD_TYPE_AFM;
        SetHeadSettings(&m_head);
    }

    CDADoc m_doc;
    CScanOptions m_options;
    CHeadSettings m_head;
};

TEST_F(DADocImagesTest, RowsByTypeReadTheTableOfTheDirectionAndTheRetracePartner)
{
    AddPair(3, 8);
    AddPair(5, 16);
    AddPair(6, 4);
    m_doc.m_pChannelsManagerInput->SetReferenceDataIndex(5);
    const struct
    {
        int iType;
        int iChannel;
        int iRows;
    } cases[] = {
        {0, 3, 8},
        {1, 3, 16},
        // Any other type reads the backward table.
        {4, 3, 16},
        {-1, 3, 16},
        // Retrace types take a primary channel: "Topography" (position 0) has "Topography Retrace"
        // at data index 5, "Channel 1" (position 1) "Channel 1 Retrace" at 6.
        {2, 0, 16},
        {3, 0, 32},
        {2, 1, 4},
        {3, 1, 8},
        // "Channel 2" has no retrace partner, position 9 no channel at all.
        {2, 2, -1},
        {3, 9, -1},
        // No image at the index, and indices outside the tables.
        {0, 4, -1},
        {0, 87, -1},
        {1, -1, -1},
    };
    for (const auto& test : cases)
        EXPECT_EQ(m_doc.GetAcquiredImageRows(test.iType, test.iChannel), test.iRows)
            << test.iType << " " << test.iChannel;
    EXPECT_EQ(m_doc.GetDefaultChannelRows(0), 16);
    EXPECT_EQ(m_doc.GetDefaultChannelRows(1), 32);
}

TEST_F(DADocImagesTest, RetracePartnersAndTheirDataIndexOnAnStmHead)
{
    EXPECT_TRUE(m_doc.IsRetraceChannel(TOPOGRAPHY_RETRACE_POSITION));
    EXPECT_TRUE(m_doc.IsRetraceChannel(4));
    EXPECT_FALSE(m_doc.IsRetraceChannel(0));
    EXPECT_FALSE(m_doc.IsRetraceChannel(99));
    for (const bool bStm : {false, true})
    {
        SetStmHead(bStm);
        EXPECT_EQ(m_doc.GetRetraceDataIndex(0, true), 5) << bStm;
        // Only an STM head asks for the second data index.
        EXPECT_EQ(m_doc.GetRetraceDataIndex(0, false), bStm ? 48 : 5) << bStm;
        EXPECT_EQ(m_doc.GetRetraceDataIndex(1, false), 6) << bStm;
        EXPECT_EQ(m_doc.GetRetraceDataIndex(2, false), -1) << bStm;
    }

    // The rows ask with the main data index, the resize with the second one.
    AddPair(5, 8);
    AddPair(48, 8);
    m_doc.ResizeAcquiredImage(CDADoc::IMAGE_FORWARD_RETRACE, 0, 32, false);
    EXPECT_EQ(Rows(true, 48), 32);
    EXPECT_EQ(Rows(true, 5), 8);
    EXPECT_EQ(m_doc.GetAcquiredImageRows(CDADoc::IMAGE_FORWARD_RETRACE, 0), 8);
    m_doc.ResizeAcquiredImage(CDADoc::IMAGE_BACKWARD_RETRACE, 5, 4, true);
    EXPECT_EQ(Rows(false, 5), 4);
    // A retrace type without a partner changes nothing; a missing image is skipped.
    m_doc.ResizeAcquiredImage(CDADoc::IMAGE_FORWARD_RETRACE, 2, 4, false);
    EXPECT_EQ(Rows(true, 2), -1);
    CDADoc::ResizeAcquiredImageSquare(nullptr, 16);
}

TEST_F(DADocImagesTest, SquareResizesRepeatSampleOrLeaveZeros)
{
    AddPair(0, 256);
    const CImageSTMAcquired& image = *m_doc.m_ppDataFwd[0];
    auto original = [](int r, int c) { return static_cast<short>(c + 100 * (r % 300)); };

    m_doc.ResizeAcquiredImage(CDADoc::IMAGE_FORWARD, 0, 512, false);
    ASSERT_EQ(image.GetRows(), 512);
    ASSERT_EQ(image.GetColumns(), 512);
    for (const auto& [r, c] : {std::pair{0, 0}, {1, 1}, {2, 3}, {301, 77}, {511, 511}})
        EXPECT_EQ(image.m_mxData[r][c], original(r / 2, c / 2)) << r << " " << c;

    m_doc.ResizeAcquiredImage(CDADoc::IMAGE_FORWARD, 0, 256, false);
    m_doc.ResizeAcquiredImage(CDADoc::IMAGE_FORWARD, 0, 128, false);
    ASSERT_EQ(image.GetRows(), 128);
    for (const auto& [r, c] : {std::pair{0, 0}, {1, 1}, {5, 100}, {127, 127}})
        EXPECT_EQ(image.m_mxData[r][c], original(2 * r, 2 * c)) << r << " " << c;

    // The same size changes nothing, not even the block.
    m_doc.ResizeAcquiredImage(CDADoc::IMAGE_FORWARD, 0, 256, false);
    const short* pBlock = image.m_mxData[0];
    m_doc.ResizeAcquiredImage(CDADoc::IMAGE_FORWARD, 0, 256, false);
    EXPECT_EQ(image.m_mxData[0], pBlock);

    // 256 to 384 repeats nothing: the old samples stay where they were, the rest is 0.
    m_doc.ResizeAcquiredImage(CDADoc::IMAGE_FORWARD, 0, 384, false);
    ASSERT_EQ(image.GetRows(), 384);
    EXPECT_EQ(image.m_mxData[255][255], original(254, 254));
    for (const auto& [r, c] : {std::pair{0, 256}, {256, 0}, {383, 383}, {300, 100}})
        EXPECT_EQ(image.m_mxData[r][c], 0) << r << " " << c;

    // From no samples at all: every sample 0.
    m_doc.m_ppDataBck[0]->SetSize(0, 0);
    m_doc.ResizeAcquiredImage(CDADoc::IMAGE_BACKWARD, 0, 64, false);
    ASSERT_EQ(Rows(false, 0), 64);
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c)
            ASSERT_EQ(m_doc.m_ppDataBck[0]->m_mxData[r][c], 0);
}

TEST_F(DADocImagesTest, ResizingAllImagesTellsTheFrameForEachChannel)
{
    AddPair(0, 256, "Topography");
    AddPair(1, 128, "Channel 1");
    AddPair(5, 256, "Topography Retrace");
    m_doc.ResizeDataMatrix(512, true);
    const std::vector<Post_t> arrPosts = Posts();
    ASSERT_EQ(arrPosts.size(), 4u);
    const char* apszChannels[] = {"Topography", "Channel 1", "Topography Retrace"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(arrPosts[i].message, static_cast<UINT>(WM_SHOW_WAIT_TEXT));
        EXPECT_EQ(arrPosts[i].strText,
                  CString("Resizing ") + apszChannels[i] + " data matrix.\nPlease wait...");
        EXPECT_EQ(arrPosts[i].lParam, 1);
    }
    EXPECT_EQ(arrPosts[3].message, static_cast<UINT>(WM_HIDE_WAIT_TEXT));
    for (const int i : {0, 1, 5})
    {
        EXPECT_EQ(Rows(true, i), 512) << i;
        EXPECT_EQ(Rows(false, i), 512) << i;
    }

    // Without the wait text nothing is posted.
    s_arrPosts.clear();
    m_doc.ResizeDataMatrix(64, false);
    EXPECT_TRUE(Posts().empty());
    EXPECT_EQ(Rows(false, 5), 64);
}

TEST_F(DADocImagesTest, ReleaseEmptiesWhatTheComingScanDoesNotFill)
{
    const struct
    {
        int iXScanMode;
        bool bRetraceMode;
        // Rows of the forward and backward images at data indices 2 and 5 ("Topography Retrace").
        int iForward2, iBackward2, iForward5, iBackward5;
    } cases[] = {
        {0, true, 16, 0, 16, 0},
        {1, true, 0, 32, 0, 32},
        {2, true, 16, 32, 16, 32},
        {3, true, 16, 32, 16, 32},
        // Retrace off: the retrace channel's images go whatever the mode.
        {2, false, 16, 32, 0, 0},
        {0, false, 16, 0, 0, 0},
    };
    for (const auto& test : cases)
    {
        AddPair(2, 16);
        AddPair(3, 16);
        AddPair(5, 16);
        m_options.m_iXScanMode = test.iXScanMode;
        m_options.m_bRetraceMode = test.bRetraceMode;
        m_doc.ReleaseUnacquiredImages();
        EXPECT_EQ(Rows(true, 2), test.iForward2) << test.iXScanMode << test.bRetraceMode;
        EXPECT_EQ(Rows(false, 2), test.iBackward2) << test.iXScanMode << test.bRetraceMode;
        EXPECT_EQ(Rows(true, 5), test.iForward5) << test.iXScanMode << test.bRetraceMode;
        EXPECT_EQ(Rows(false, 5), test.iBackward5) << test.iXScanMode << test.bRetraceMode;
        // The slot of the list position of "Topography Retrace" is not its data index.
        EXPECT_EQ(Rows(true, TOPOGRAPHY_RETRACE_POSITION), test.iXScanMode == 1 ? 0 : 16);
        for (const int i : {2, 3, 5})
        {
            delete m_doc.m_ppDataFwd[i];
            delete m_doc.m_ppDataBck[i];
            m_doc.m_ppDataFwd[i] = m_doc.m_ppDataBck[i] = nullptr;
        }
    }
}

TEST_F(DADocImagesTest, AStartSizesWhatTheScanFillsToItsPointsAndEmptiesTheRest)
{
    m_doc.m_pTopo = std::make_unique<CTopo>();
    m_doc.m_pTopo->SetSize(300.0);
    const struct
    {
        int iXScanMode;
        bool bRetraceMode;
        // Rows of the forward and backward images at data indices 2 and 5 ("Topography Retrace").
        int iForward2, iBackward2, iForward5, iBackward5;
    } cases[] = {
        {2, true, 64, 64, 64, 64},
        {0, true, 64, 0, 64, 0},
        {1, true, 0, 64, 0, 64},
        {2, false, 64, 64, 0, 0},
    };
    for (const auto& test : cases)
    {
        AddPair(2, 16);
        AddPair(5, 16);
        // Emptied by an earlier release: the start gives it rows again, all 0.
        AddPair(3, 16);
        m_doc.m_ppDataFwd[3]->SetSize(0, 0);
        m_options.m_iXScanMode = test.iXScanMode;
        m_options.m_bRetraceMode = test.bRetraceMode;
        m_doc.PrepareAcquiredImages(64);
        const char* pszCase = test.bRetraceMode ? "retrace" : "no retrace";
        EXPECT_EQ(Rows(true, 2), test.iForward2) << test.iXScanMode << pszCase;
        EXPECT_EQ(Rows(false, 2), test.iBackward2) << test.iXScanMode << pszCase;
        EXPECT_EQ(Rows(true, 5), test.iForward5) << test.iXScanMode << pszCase;
        EXPECT_EQ(Rows(false, 5), test.iBackward5) << test.iXScanMode << pszCase;
        if (test.iXScanMode != 1)
        {
            const CImageSTMAcquired& forward = *m_doc.m_ppDataFwd[2];
            EXPECT_EQ(forward.GetColumns(), 64);
            // 16 to 64 repeats each sample in a 4 x 4 block.
            EXPECT_EQ(forward.m_mxData[5][5], 101);
            EXPECT_EQ(forward.m_mxData[63][63], 15 + 100 * 15);
            EXPECT_DOUBLE_EQ(forward.GetXAmplitude().GetValue("nm"), 300.0);
            EXPECT_DOUBLE_EQ(forward.GetYAmplitude().GetValue("nm"), 300.0);
            ASSERT_EQ(Rows(true, 3), 64);
            EXPECT_EQ(m_doc.m_ppDataFwd[3]->m_mxData[10][10], 0);
        }
        for (const int i : {2, 3, 5})
        {
            delete m_doc.m_ppDataFwd[i];
            delete m_doc.m_ppDataBck[i];
            m_doc.m_ppDataFwd[i] = m_doc.m_ppDataBck[i] = nullptr;
        }
    }

    // A start at the size the images have keeps what they hold; no points, no change.
    AddPair(2, 16);
    m_options.m_iXScanMode = 2;
    m_doc.PrepareAcquiredImages(16);
    EXPECT_EQ(m_doc.m_ppDataFwd[2]->m_mxData[3][7], 7 + 300);
    EXPECT_EQ(Rows(false, 2), 16);
    m_doc.PrepareAcquiredImages(0);
    EXPECT_EQ(Rows(true, 2), 16);
}

TEST_F(DADocImagesTest, ReleaseEmptiesChannelsNotAcquiredAndSkipsIndicesOutsideTheTables)
{
    AddPair(1, 16);
    AddPair(2, 16);
    m_doc.m_pChannelsManagerInput->GetInputChannel(1)->SetEnabled(false);
    AddTestInputChannel(*m_doc.m_pChannelsManagerInput, "Channel 9", 87);
    AddTestInputChannel(*m_doc.m_pChannelsManagerInput, "Channel 10", -1);
    // Without scan options only what is not acquired goes.
    SetScanOptions(nullptr);
    m_doc.ReleaseUnacquiredImages();
    EXPECT_EQ(Rows(true, 1), 0);
    EXPECT_EQ(Rows(false, 1), 0);
    EXPECT_EQ(Rows(true, 2), 16);
    EXPECT_EQ(Rows(false, 2), 32);
    EXPECT_TRUE(LogContains("Primary channel 6 has the data index 87 outside 0 to 86"));
    EXPECT_TRUE(LogContains("Primary channel 7 has the data index -1 outside 0 to 86"));

    // An emptied image stays empty when all images are resized; the pointers stay.
    m_doc.ResizeDataMatrix(128, true);
    EXPECT_EQ(Rows(true, 1), 0);
    EXPECT_EQ(Rows(false, 1), 0);
    EXPECT_EQ(m_doc.m_ppDataFwd[1]->GetColumns(), 0);
    EXPECT_EQ(Rows(true, 2), 128);
}

TEST_F(DADocImagesTest, ThePositionImageSpansTheScannerRangeWithinTheHeadLimit)
{
    CPiezoSettings piezo;
    piezo.m_lfXYMinVoltage = -200.0;
    piezo.m_lfXYMaxVoltage = 100.0;
    const struct
    {
        bool bLowVoltage;
        bool bPiezo;
        double lfAmplitude;
        double lfOffset;
    } cases[] = {{false, false, 280.0, -140.0}, {true, false, 300.0, -150.0}, {false, true, 240.0, -140.0}};
    for (const auto& test : cases)
    {
        m_head.m_bLowVoltageControlUnit = test.bLowVoltage;
        SetHeadSettings(&m_head);
        SetActivePiezoSettings(test.bPiezo ? &piezo : nullptr);
        m_doc.SetupPositionBackgroundImage();
        CImageSTMTrans* pImage = m_doc.m_pPositionBackgroundImage.get();
        ASSERT_TRUE(pImage);
        EXPECT_EQ(pImage->GetRows(), 512);
        EXPECT_EQ(pImage->GetColumns(), 512);
        CImageHeader& header = *pImage->GetHeader();
        for (const char* pszKey : {"X Amplitude", "Y Amplitude"})
        {
            EXPECT_EQ(header.GetMeasure("Control", pszKey).GetValue("V"), test.lfAmplitude) << pszKey;
            EXPECT_EQ(header.GetMeasure("Control", pszKey).GetUnit(), "V");
        }
        for (const char* pszKey : {"X Offset", "Y Offset"})
            EXPECT_EQ(header.GetMeasure("Control", pszKey).GetValue("V"), test.lfOffset) << pszKey;
        EXPECT_EQ(pImage->m_mxData[100][200], 0.0);
        EXPECT_FALSE(pImage->IsVisible(200, 100));
    }
}

TEST_F(DADocImagesTest, AFinishedImageIsPastedAtItsPlaceAndSetupClearsIt)
{
    CPiezoSettings piezo;
    piezo.m_lfXYMinVoltage = -150.0;
    piezo.m_lfXYMaxVoltage = 150.0;
    piezo.m_iXYOffsetDAC = 0;
    // 10 nm/V: a 1000 nm scan is 100 V wide.
    piezo.SetXCalibration(10.0);
    piezo.SetYCalibration(10.0);
    SetActivePiezoSettings(&piezo);
    CScanningOffsets offsets;
    SetScanningOffsets(&offsets);
    m_doc.m_pTopo = std::make_unique<CTopo>();
    m_doc.m_pTopo->m_lfXYGain = 1.0;
    m_doc.m_pTopo->SetSize(1000.0);
    m_doc.m_pTopo->SetSize(1000.0);
    m_doc.m_pTopo->SetZGain(2.0);
    // Nothing to paste into yet, and then nothing to paste.
    m_doc.UpdatePositionBackgroundImage();
    m_doc.SetupPositionBackgroundImage();
    m_doc.UpdatePositionBackgroundImage();
    EXPECT_FALSE(m_doc.m_pPositionBackgroundImage->IsVisible(256, 256));

    auto* pImage = new CImageSTMAcquired(TRUE, CImageSTMAcquired::LINE_KIND_ORDINARY);
    pImage->SetSize(64, 64);
    pImage->ZeroData();
    for (short& value : std::span(pImage->m_mxData[0], 64 * 64))
        value = 7;
    pImage->UpdateLimits();
    m_doc.m_ppDataFwd[0] = pImage;
    // The frame runs from -140 V (column 511) to 140 V (column 0): the scan at the centre covers
    // -50 V to 50 V, columns and rows about 165 to 346, with the counts times the Z gain.
    m_doc.UpdatePositionBackgroundImage();
    const CImageSTMTrans& background = *m_doc.m_pPositionBackgroundImage;
    EXPECT_TRUE(background.IsVisible(256, 256));
    EXPECT_EQ(background.m_mxData[256][256], 14.0);
    EXPECT_TRUE(background.IsVisible(170, 340));
    EXPECT_FALSE(background.IsVisible(150, 256));
    EXPECT_FALSE(background.IsVisible(256, 360));

    // Moved by 600 nm in X (60 V): pasted over the earlier one, which stays.
    offsets.SetXYOffsetValues(600.0, 0.0);
    pImage->ZeroData();
    pImage->UpdateLimits();
    m_doc.UpdatePositionBackgroundImage();
    EXPECT_TRUE(background.IsVisible(150, 256));
    EXPECT_EQ(background.m_mxData[256][150], 0.0);
    EXPECT_EQ(background.m_mxData[256][300], 14.0);
    // Columns run opposite to X: nothing lands at the high columns.
    EXPECT_FALSE(background.IsVisible(400, 256));

    m_doc.SetupPositionBackgroundImage();
    EXPECT_FALSE(background.IsVisible(256, 256));
    EXPECT_EQ(background.m_mxData[256][300], 0.0);
}

TEST_F(DADocImagesTest, ReleaseAndPasteWaitForTheirMutexes)
{
    CPiezoSettings piezo;
    piezo.SetXCalibration(10.0);
    piezo.SetYCalibration(10.0);
    SetActivePiezoSettings(&piezo);
    m_doc.m_pTopo = std::make_unique<CTopo>();
    m_doc.m_pTopo->m_lfXYGain = 1.0;
    m_doc.m_pTopo->SetSize(1000.0);
    m_doc.SetupPositionBackgroundImage();
    // The release also waits for a line being copied.
    for (const int iMutex : {DADOC_MUTEX_RESIZE, DADOC_MUTEX_LINE_COPY, DADOC_MUTEX_POSITION_IMAGE})
    {
        AddPair(0, 16);
        m_doc.m_pChannelsManagerInput->GetInputChannel(0)->SetEnabled(false);
        std::promise<void> locked;
        std::promise<void> release;
        std::thread holder(
            [&]
            {
                EXPECT_TRUE(m_doc.LockMutex(iMutex, "holder"));
                locked.set_value();
                release.get_future().wait();
                m_doc.ReleaseMutex(iMutex);
            });
        locked.get_future().wait();
        std::future<void> done = std::async(std::launch::async,
                                            [&]
                                            {
                                                if (iMutex != DADOC_MUTEX_POSITION_IMAGE)
                                                    m_doc.ReleaseUnacquiredImages();
                                                else
                                                    m_doc.UpdatePositionBackgroundImage();
                                            });
        EXPECT_EQ(done.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout) << iMutex;
        EXPECT_EQ(Rows(true, 0), 16);
        release.set_value();
        EXPECT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready) << iMutex;
        holder.join();
        if (iMutex != DADOC_MUTEX_POSITION_IMAGE)
            EXPECT_EQ(Rows(true, 0), 0);
        else
            EXPECT_TRUE(m_doc.m_pPositionBackgroundImage->IsVisible(256, 256));
        delete m_doc.m_ppDataFwd[0];
        delete m_doc.m_ppDataBck[0];
        m_doc.m_ppDataFwd[0] = m_doc.m_ppDataBck[0] = nullptr;
    }
}
} // namespace
