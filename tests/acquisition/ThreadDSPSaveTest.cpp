#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "ThreadDSPFixture.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ViewerSettings.h"
#include "common/TemporaryFolder.h"
#include "common/TestChannels.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr int POINTS = 64;

// A scan of two channels shown in the first channels viewer, saved at its frame end into a folder
// of the test as MyFile_0041.
class ThreadDSPSaveTest : public ThreadDSPTest
{
protected:
    void TearDown() override
    {
        ThreadDSPTest::TearDown();
        SetSavingOptions(nullptr);
    }
    void Show(CDADoc& doc, int iSlot, CChannelInput* pChannel)
    {
        CViewerSettings* pView = doc.m_pChannelsViewerManager->GetSettings(0)->GetView(0);
        pView->SetSave(true);
        CViewerChannelSettings* pSlot = pView->GetChannelSettings(iSlot);
        pSlot->SetChannel(pChannel);
        pSlot->SetDirection(VIEWER_DIRECTION_BOTH);
        pSlot->SetShown(true);
    }
    // The saved image as the program's reader opens it.
    std::unique_ptr<CImageSTM> Read(const char* pszName) const
    {
        CZoltStream stream;
        if (!stream.Open((m_folder.Path() / pszName).string().c_str()))
            return nullptr;
        CGraphArray graphs;
        CGraphReaderContext context;
        CGraphReader reader;
        if (reader.ReadNativeFile(&stream, &graphs, &context) != GRAPH_READ_OK || graphs.GetSize() != 1)
            return nullptr;
        return std::unique_ptr<CImageSTM>(static_cast<CImageSTM*>(graphs[0]));
    }

    CTemporaryFolder m_folder;
    CSavingOptions m_options;
};

TEST_F(ThreadDSPSaveTest, AFrameOfTwoShownChannelsBecomesFourFilesOfTheBoardsCounts)
{
    ASSERT_TRUE(m_folder.IsValid());
    Board(POINTS);
    CDADoc& doc = InstallDocument(POINTS, {0, 1});
    // Counts x 10 V / 32768 x 3 nm/V, and 5 nA/V for the second channel.
    CTestInputChannel topography("Topography", 0);
    CTestInputChannel current("Channel 2", 1);
    struct
    {
        CChannelInput* pChannel;
        const char* pszUnit;
        double lfFactor;
    } const channels[] = {{&topography, "nm", 3.0}, {&current, "nA", 5.0}};
    for (const auto& channel : channels)
    {
        channel.pChannel->SetUnit(channel.pszUnit, channel.lfFactor, 0.0, -1);
    }
    // As the document's creation names its images on a working board; the names of the files
    // come from these.
    m_pDPRam->SetWorking("", TRUE);
    for (const auto& channel : channels)
        for (const bool bForward : {true, false})
        {
            CImageSTMAcquired* pImage = doc.GetAcquiredImage(bForward, channel.pChannel->GetMainDataIndex());
            pImage->SetAcquisitionChannel(channel.pChannel->GetName());
            pImage->SetAcquisitionPrimaryChannel(channel.pChannel->GetName());
        }
    Show(doc, 0, &topography);
    Show(doc, 1, &current);
    m_options.SetFolder(m_folder.Path().string().c_str());
    m_options.SetName("MyFile");
    m_options.SetNumber("0041");
    m_options.m_iSavingType = SAVING_TYPE_ONE;
    SetSavingOptions(&m_options);
    m_pMicro->SetSaveImageToDisk(TRUE);

    CScriptedDsp::ScriptedResponse_t response;
    response.iAction = DO_SCANXY;
    for (int iLine = 0; iLine < POINTS; ++iLine)
    {
        CScriptedDsp::LineBlockLayout_t layout;
        layout.iPoints = POINTS;
        layout.iChannels = 2;
        layout.iLine = iLine;
        response.arrBlocks.push_back({CScriptedDsp::MakeLineBlock(layout), 1, 1});
    }
    m_pScripted->SetResponse(response);
    StartThread().SetAction(THREAD_DO_SCANXY);
    // The last line's frame end, and so the save, comes before its line is announced.
    ASSERT_TRUE(WaitForLines(POINTS));
    ASSERT_TRUE(m_pMicro->StopThread(FALSE, FALSE, TRUE));

    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"MyFile_0041.b.ch2", "MyFile_0041.b.top", "MyFile_0041.f.ch2",
                                            "MyFile_0041.f.top"}));
    EXPECT_FALSE(m_pMicro->m_bSaveImageToDisk);
    EXPECT_EQ(m_options.GetNumber(), "0042");

    for (int iChannel = 0; iChannel < 2; ++iChannel)
        for (const bool bForward : {true, false})
        {
            const std::string name =
                std::string("MyFile_0041.") + (bForward ? "f." : "b.") + (iChannel == 0 ? "top" : "ch2");
            SCOPED_TRACE(name);
            const std::unique_ptr<CImageSTM> pImage = Read(name.c_str());
            ASSERT_NE(pImage, nullptr);
            ASSERT_EQ(pImage->GetRows(), POINTS);
            ASSERT_EQ(pImage->GetColumns(), POINTS);
            // The file holds the acquired rows upside down, a forward one mirrored too.
            auto count = [&](int r, int c)
            {
                return CScriptedDsp::SyntheticSurface(iChannel, POINTS - 1 - r, bForward ? POINTS - 1 - c : c,
                                                      bForward, false);
            };
            short maximum = -32768;
            short minimum = 32767;
            for (int r = 0; r < POINTS; ++r)
                for (int c = 0; c < POINTS; ++c)
                {
                    maximum = std::max(maximum, count(r, c));
                    minimum = std::min(minimum, count(r, c));
                }
            CImageHeader& header = *pImage->GetHeader();
            EXPECT_EQ(header.GetString("General Info", "Image Data Type"), "short");
            EXPECT_EQ(header.GetString("General Info", "Acquisition primary channel"),
                      channels[iChannel].pChannel->GetName());
            EXPECT_EQ(header.GetNumber("Miscellaneous", "Maximum"), maximum);
            EXPECT_EQ(header.GetNumber("Miscellaneous", "Minimum"), minimum);
            EXPECT_EQ(header.GetString("General Info", "Acquisition channel"),
                      channels[iChannel].pChannel->GetName());
            EXPECT_EQ(header.GetString("General Info", "X scanning direction"),
                      bForward ? "Forward" : "Backward");
            EXPECT_EQ(header.GetMeasure("General Info", "Conversion Factor 00")
                          .GetValue(channels[iChannel].pszUnit),
                      channels[iChannel].lfFactor);
            EXPECT_EQ(header.GetMeasure("Miscellaneous", "DSP voltage range").GetValue("V"), 20.0);
            EXPECT_FALSE(header.GetString("Miscellaneous", "Acquired with version").IsEmpty());
            // The span of the counts in the channel's unit, written with six digits.
            const CMeasure amplitude = header.GetMeasure("General Info", "Z Amplitude");
            EXPECT_EQ(amplitude.GetUnit(), channels[iChannel].pszUnit);
            const double lfSpan = (maximum - minimum) * channels[iChannel].lfFactor * 10.0 / 32768.0;
            EXPECT_NEAR(amplitude.GetValue(""), lfSpan, 1e-5 * lfSpan);
            // The reader turns the counts into the unit through the amplitude as written.
            const double lfPerCount = amplitude.GetValue("") / (maximum - minimum);
            int iWrong = 0;
            for (int r = 0; r < POINTS; ++r)
                for (int c = 0; c < POINTS; ++c)
                    if (std::abs(pImage->m_mxData[r][c] - count(r, c) * lfPerCount) > 1e-9 && ++iWrong < 4)
                        ADD_FAILURE() << "row " << r << " column " << c << ": " << pImage->m_mxData[r][c]
                                      << " instead of " << count(r, c) * lfPerCount;
            EXPECT_EQ(iWrong, 0);
        }
}
} // namespace
