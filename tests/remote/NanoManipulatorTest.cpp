#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Topo.h"
#include "common/VrpnTestClient.h"
#include "dsp/DspTestFixture.h"
#include "foundation/ActionNames.h"
#include "platform/kits/VrpnReader.h"
#include "platform/kits/VrpnWriter.h"
#include "remote/NanoManipulator.h"
#include "remote/NmmPayloads.h"

namespace
{
std::string Floats(std::initializer_list<float> values)
{
    CVrpnWriter writer;
    for (float fValue : values)
        writer.Float32(fValue);
    return writer.GetBytes();
}

// The server on a free port over the scripted board, a scan of 100 nm and a client that has had
// the initial reports.
class NanoManipulatorTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        InstallMailbox();
        m_pTopo = std::make_unique<CTopo>();
        m_pTopo->SetSize(100);
        SetTopo(m_pTopo.get());
        SetNanoManipulatorPortForTests(0);
    }
    void TearDown() override
    {
        m_client.Close();
        if (m_pServer)
        {
            EXPECT_TRUE(m_pServer->Stop());
        }
        m_pServer.reset();
        SetNanoManipulatorPortForTests(-1);
        SetTopo(nullptr);
        m_pTopo.reset();
        DspTest::TearDown();
    }
    void StartServerAndConnect()
    {
        m_pServer = std::make_unique<CNanoManipulator>(1, nullptr);
        ASSERT_NE(m_pServer->GetPort(), 0);
        EXPECT_TRUE(IsNanoManipulatorServerRunning());
        ASSERT_TRUE(m_client.Connect(m_pServer->GetPort()));
        ASSERT_TRUE(m_client.WaitForType("nmm Microscope ScanrateParameter"));
        m_client.ClearReceived();
    }

    std::unique_ptr<CTopo> m_pTopo;
    std::unique_ptr<CNanoManipulator> m_pServer;
    CVrpnTestClient m_client;
};
} // namespace

TEST_F(NanoManipulatorTest, AMoveReadsTheChannelsTheBoardAnswersWith)
{
    CScriptedDsp& board = InstallScriptedBoard();
    // Three point sets: two words of two readings, the low half first.
    board.SetResponse({DO_MOVE_XY_AND_READ_CHANNELS,
                       true,
                       0,
                       {{CScriptedDsp::MakeBlock(DSP_BLOCK_ALL_CHANNELS, {0x00020001, 0x7FFF0003}), 1}}});
    StartServerAndConnect();
    ASSERT_TRUE(m_client.Send("nmm Microscope ScanTo", Floats({10, -20})));
    ASSERT_TRUE(m_client.WaitForType(NMM_POINT_RESULT_DATA));
    const std::string point = m_client.Of(NMM_POINT_RESULT_DATA)[0].payload;
    ASSERT_EQ(point.size(), 32u);
    CVrpnReader reader(point.data(), static_cast<int>(point.size()));
    EXPECT_EQ(reader.Float32(), 10);
    EXPECT_EQ(reader.Float32(), -20);
    reader.Int32();
    reader.Int32();
    EXPECT_EQ(reader.Int32(), 3);
    EXPECT_EQ(reader.Float32(), 1);
    EXPECT_EQ(reader.Float32(), 2);
    EXPECT_EQ(reader.Float32(), 3);
    // The board was told how many readings to send, and the move's speed is the scan rate.
    EXPECT_GE(board.FindTransfer(100, 3), 0);
    EXPECT_EQ(m_pMicro->GetMoveXYSpeed(),
              static_cast<float>(m_pTopo->GetSize() * m_pTopo->m_lfFrequency * 2));
}

TEST_F(NanoManipulatorTest, ABoardThatNeverAnswersFailsTheMoveWithinItsBoundAndTheServerGoesOn)
{
    CScriptedDsp& board = InstallScriptedBoard();
    board.SetResponse({DO_MOVE_XY_AND_READ_CHANNELS, false, 0, {}});
    StartServerAndConnect();
    const ULONGLONG ulStart = GetTickCount64();
    ASSERT_TRUE(m_client.Send("nmm Microscope ScanTo", Floats({10, 10})));
    ASSERT_TRUE(m_client.Send("nmm Microscope MarkImage", ""));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope AFM InImgMode"));
    const ULONGLONG ulElapsed = GetTickCount64() - ulStart;
    EXPECT_GE(ulElapsed, NANOMANIPULATOR_MOVE_BOUND_MS - 50);
    EXPECT_LT(ulElapsed, NANOMANIPULATOR_MOVE_BOUND_MS + 2000);
    EXPECT_TRUE(m_client.Of(NMM_POINT_RESULT_DATA).empty());
}

TEST_F(NanoManipulatorTest, StopDuringALongLineReturnsWithinItsBound)
{
    CScriptedDsp& board = InstallScriptedBoard();
    board.SetResponse({DO_MOVE_XY_AND_READ_CHANNELS, false, 0, {}});
    StartServerAndConnect();
    ASSERT_TRUE(m_client.Send("nmm Microscope DrawSharpLine", Floats({0, 0, 50, 0, 0.01f})));
    ASSERT_TRUE(
        board.WaitUntil([&] { return board.FindTransfer(0, DO_MOVE_XY_AND_READ_CHANNELS) >= 0; }, 5000));
    const ULONGLONG ulStart = GetTickCount64();
    EXPECT_TRUE(m_pServer->Stop());
    EXPECT_LT(GetTickCount64() - ulStart, NANOMANIPULATOR_STOP_BOUND_MS);
    EXPECT_FALSE(IsNanoManipulatorServerRunning());
    m_pServer.reset();
}

TEST_F(NanoManipulatorTest, WithoutAScanSizeNoMoveIsMadeAndTheRateIsRefused)
{
    InstallScriptedBoard();
    m_pTopo->SetSize(0);
    StartServerAndConnect();
    ASSERT_TRUE(m_client.Send("nmm Microscope ScanTo", Floats({1, 1})));
    ASSERT_TRUE(m_client.Send("nmm Microscope SetRateNM", Floats({100})));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope ScanrateParameter"));
    EXPECT_TRUE(m_client.Of(NMM_POINT_RESULT_DATA).empty());
    EXPECT_EQ(m_pTopo->m_lfFrequency.load(), CTopo().m_lfFrequency.load());
}
