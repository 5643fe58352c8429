#include <gtest/gtest.h>

#include <memory>

#include "common/GuiTest.h"
#include "data/STMPalette.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/Wnd.h"
#include "shell/CommonApp.h"
#include "view/ButtonLUTCreation.h"

namespace
{
class CRecordingOwner : public CLUTCreationOwner
{
public:
    void RecordCurveUndo(const CSTMPalette&) override { ++m_nUndo; }
    void UpdateChannelControls(int iChannel) override { m_iChannel = iChannel; }
    void SwitchOffParticularIndex() override {}
    void SetWorkingPalette(const CSTMPalette&) override { ++m_nWorking; }
    int m_nUndo = 0;
    int m_iChannel = -1;
    int m_nWorking = 0;
};

// A 256 x 256 editor, one pixel per index and level, over the grey palette's red channel.
class ButtonLUTCreationTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_pApp = std::make_unique<CCommonApp>();
        ASSERT_TRUE(m_parent.Create(nullptr, "Curves", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(0, 0, 300, 300), nullptr, 0));
        ASSERT_TRUE(
            m_editor.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 256, 256), &m_parent, 10));
        m_editor.SetOwner(&m_owner);
        CSTMPalette grey;
        m_editor.SetPalette(&grey, false);
        PumpPendingMessages();
    }
    void TearDown() override
    {
        m_editor.DestroyWindow();
        m_parent.DestroyWindow();
        PumpPendingMessages();
        m_pApp.reset();
        GuiTest::TearDown();
    }
    void Press(int x, int y) { m_editor.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Drag(int x, int y) { m_editor.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Release(int x, int y) { m_editor.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    // Only the red channel's points: first the ends, then what the test adds.
    void RedWithEndsOnly()
    {
        CSTMPalette palette;
        palette.m_ppControlPoints[0].SetSize(2);
        palette.m_ppControlPoints[0][0] = {0, 255};
        palette.m_ppControlPoints[0][1] = {255, 0};
        palette.m_arrNumControlPoints[0] = 2;
        m_editor.SetPalette(&palette, false);
        ASSERT_EQ(m_editor.SelectChannel(0, true), 0);
    }

    std::unique_ptr<CCommonApp> m_pApp;
    CWnd m_parent;
    CButtonLUTCreation m_editor;
    CRecordingOwner m_owner;
};
} // namespace

TEST_F(ButtonLUTCreationTest, APressOnTheCurveAddsAPointWithoutChangingAColour)
{
    RedWithEndsOnly();
    const PALETTEENTRY before = m_editor.GetPalette()->GetEntry(100);
    // The grey curve at index 100 has level 155.
    Press(100, 155);
    Release(100, 155);
    ASSERT_EQ(m_editor.GetPoints().size(), 3u);
    EXPECT_EQ(m_editor.GetPoints()[1].x, 100);
    EXPECT_EQ(m_editor.GetPalette()->GetEntry(100).peRed, before.peRed);
    EXPECT_EQ(m_owner.m_nUndo, 1);
    EXPECT_EQ(m_owner.m_nWorking, 1);
}

TEST_F(ButtonLUTCreationTest, EndPointsMoveOnlyVerticallyAndAPointDroppedOnAnotherReplacesIt)
{
    RedWithEndsOnly();
    Press(0, 255);
    Drag(40, 200);
    Release(40, 200);
    ASSERT_EQ(m_editor.GetPoints().size(), 2u);
    EXPECT_EQ(m_editor.GetPoints()[0].x, 0);
    EXPECT_EQ(m_editor.GetPoints()[0].y, 200);
    EXPECT_EQ(m_editor.GetLevel(0, 0), 200);

    m_editor.AddOrMovePoint(128, 60, false);
    m_editor.AddOrMovePoint(64, 100, false);
    m_editor.CommitChannel(false);
    ASSERT_EQ(m_editor.GetPoints().size(), 4u);
    // Grab the point at 64 and drop it on 128: one point stays there, with the dropped level.
    Press(64, 100);
    Drag(128, 30);
    Release(128, 30);
    ASSERT_EQ(m_editor.GetPoints().size(), 3u);
    EXPECT_EQ(m_editor.GetPoints()[1].x, 128);
    EXPECT_EQ(m_editor.GetPoints()[1].y, 30);
}

TEST_F(ButtonLUTCreationTest, DraggingAcrossPointsRemovesThemAndDraggingBackPutsThemBack)
{
    RedWithEndsOnly();
    m_editor.AddOrMovePoint(50, 100, false);
    m_editor.AddOrMovePoint(100, 120, false);
    m_editor.AddOrMovePoint(150, 140, false);
    m_editor.CommitChannel(false);
    ASSERT_EQ(m_editor.GetPoints().size(), 5u);
    Press(50, 100);
    Drag(120, 100);
    Drag(200, 100);
    EXPECT_EQ(m_editor.GetPoints().size(), 3u) << "the points at 100 and 150 are gone";
    Drag(60, 100);
    Release(60, 100);
    ASSERT_EQ(m_editor.GetPoints().size(), 5u);
    EXPECT_EQ(m_editor.GetPoints()[2].x, 100);
    EXPECT_EQ(m_editor.GetPoints()[3].x, 150);
}

TEST_F(ButtonLUTCreationTest, SmoothingTakesAStraightLineForTwoPointsAndAClampedSplineForMore)
{
    RedWithEndsOnly();
    m_editor.SetSmoothing(1, true);
    m_editor.AddOrMovePoint(255, 0, false);
    EXPECT_EQ(m_editor.GetLevel(0, 128), 255 - 128) << "two points stay straight";
    m_editor.AddOrMovePoint(20, 0, false);
    m_editor.CommitChannel(false);
    // The spline overshoots below level 0 right of the peak; the curve is clamped there.
    int lowest = 255;
    for (int i = 0; i < 256; ++i)
        lowest = std::min(lowest, m_editor.GetLevel(0, i));
    EXPECT_EQ(lowest, 0);
    EXPECT_TRUE(m_editor.GetPalette()->m_bSmooth[0]);
    EXPECT_EQ(m_editor.SelectChannel(-1, true), -1);
    EXPECT_EQ(m_editor.SelectChannel(4, true), -1);
    EXPECT_EQ(m_editor.GetChannel(), 0);
}
