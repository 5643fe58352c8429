#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ThreadDSPFixture.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Topo.h"
#include "data/ImageSTMTrans.h"

namespace
{
constexpr int POINTS = 64;

class ThreadDSPPositionImageTest : public ThreadDSPTest
{
protected:
    void TearDown() override
    {
        ThreadDSPTest::TearDown();
        SetActivePiezoSettings(nullptr);
    }

    CPiezoSettings m_piezo;
};

TEST_F(ThreadDSPPositionImageTest, TheFrameEndPastesTheForwardImageIntoThePositionImage)
{
    Board(POINTS);
    CDADoc& doc = InstallDocument(POINTS, {0, 1});
    // 10 nm/V: the 1000 nm scan covers -50 V to 50 V of the frame's -140 V to 140 V.
    m_piezo.SetXCalibration(10.0);
    m_piezo.SetYCalibration(10.0);
    SetActivePiezoSettings(&m_piezo);
    doc.m_pTopo = std::make_unique<CTopo>();
    doc.m_pTopo->SetSize(1000.0);
    doc.SetupPositionBackgroundImage();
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
    // The last line's frame end comes before its line is announced.
    ASSERT_TRUE(WaitForLines(POINTS));
    ASSERT_TRUE(m_pMicro->StopThread(FALSE, FALSE, TRUE));
    const CImageSTMTrans& background = *doc.m_pPositionBackgroundImage;
    EXPECT_TRUE(background.IsVisible(256, 256));
    EXPECT_TRUE(background.IsVisible(180, 330));
    EXPECT_FALSE(background.IsVisible(100, 256));
    EXPECT_FALSE(background.IsVisible(256, 400));
    EXPECT_GT(background.GetMaximum(), background.GetMinimum());
}
} // namespace
