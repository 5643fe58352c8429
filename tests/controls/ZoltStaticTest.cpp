#include <gtest/gtest.h>

#include "common/PictureControlTest.h"
#include "controls/StaticIconActive.h"
#include "controls/ZoltStatic.h"
#include "platform/ui/CmdUI.h"

namespace
{
using ZoltStaticTest = PictureControlTest;

// A command-UI object that records whether it was enabled.
class CRecordingCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn) override { m_iEnabled = bOn ? 1 : 0; }
    int m_iEnabled = -1;
};

bool IsMostlyGreen(COLORREF color)
{
    return GetGValue(color) > 120 && GetRValue(color) < 100 && GetBValue(color) < 100;
}

bool IsMostlyRed(COLORREF color)
{
    return GetRValue(color) > 120 && GetGValue(color) < 100 && GetBValue(color) < 100;
}
} // namespace

TEST_F(ZoltStaticTest, AnOpaqueControlIsFilledWithItsColourAndRepaintsAtOnceOnANewText)
{
    CZoltStatic control;
    ASSERT_TRUE(control.SubclassOpaque(IDC_FIRST, m_pDialog.get(), RGB(10, 200, 30)));
    control.Invalidate();
    control.UpdateWindow();
    EXPECT_EQ(Shown(&control, 0, 0), RGB(10, 200, 30));
    EXPECT_EQ(Shown(&control, 79, 79), RGB(10, 200, 30));

    Fill(&control, RGB(0, 0, 255));
    control.SetWindowText("Ready");
    EXPECT_EQ(Shown(&control, 40, 40), RGB(10, 200, 30));
    CString strText;
    control.GetWindowText(strText);
    EXPECT_EQ(strText, "Ready");
}

TEST_F(ZoltStaticTest, ATransparentControlPaintsNothingAndPutsBackWhatLayBehindIt)
{
    CZoltStatic control;
    ASSERT_TRUE(control.SubclassOwnerDraw(IDC_FIRST, m_pDialog.get()));
    // What the control shows when it is first erased is what it keeps.
    Fill(&control, RGB(200, 0, 0));
    control.Invalidate();
    control.UpdateWindow();
    EXPECT_EQ(Shown(&control, 40, 40), RGB(200, 0, 0));

    Fill(&control, RGB(0, 0, 255));
    control.SetWindowText("Scanning");
    EXPECT_EQ(Shown(&control, 40, 40), RGB(200, 0, 0));
    EXPECT_EQ(Shown(&control, 0, 79), RGB(200, 0, 0));
}

TEST_F(ZoltStaticTest, APictureIsStretchedOverTheWholeControl)
{
    CZoltStatic control;
    ASSERT_TRUE(control.SubclassControl(IDC_FIRST, m_pDialog.get(), 7, PICTURE_SIZE_FREE));
    EXPECT_EQ(WindowSize(&control), CSize(80, 80));
    // The 32-pixel green ball now spans 80 pixels: its middle is green, its corner background.
    EXPECT_TRUE(IsMostlyGreen(Shown(&control, 40, 40)));
    EXPECT_FALSE(IsMostlyGreen(Shown(&control, 1, 1)));
    EXPECT_TRUE(IsMostlyGreen(Shown(&control, 40, 62)));
}

TEST_F(ZoltStaticTest, TheIndicatorShowsTheRedBallInactiveAndTheGreenOneActive)
{
    CStaticIconActive icon;
    ASSERT_TRUE(icon.SubclassIcon(IDC_THIRD, m_pDialog.get()));
    EXPECT_EQ(icon.GetImageIndex(), CStaticIconActive::INACTIVE_PICTURE);
    EXPECT_EQ(WindowSize(&icon), CSize(20, 20));
    EXPECT_TRUE(IsMostlyRed(Shown(&icon, 10, 10)));

    CRecordingCmdUI state;
    icon.SetActive(&state, true);
    EXPECT_EQ(state.m_iEnabled, 1);
    EXPECT_EQ(icon.GetImageIndex(), CStaticIconActive::ACTIVE_PICTURE);
    EXPECT_TRUE(IsMostlyGreen(Shown(&icon, 10, 10)));

    icon.SetActive(nullptr, false);
    EXPECT_EQ(icon.GetImageIndex(), CStaticIconActive::INACTIVE_PICTURE);
    EXPECT_TRUE(IsMostlyRed(Shown(&icon, 10, 10)));
}

TEST_F(ZoltStaticTest, AStaticWithoutOwnerDrawingDrawsItsTextOnTheReflectedBrush)
{
    CZoltStatic control;
    ASSERT_TRUE(control.SubclassDlgItem(IDC_SECOND, m_pDialog.get()));
    Fill(&control, RGB(0, 150, 0));
    control.SetWindowText("");
    // Transparent: the saved background stays, no brush fills it.
    EXPECT_EQ(Shown(&control, 70, 50), RGB(0, 150, 0));
    control.SetWindowText("WWWWWWWW");
    bool bTextDrawn = false;
    for (int x = 0; x < 40 && !bTextDrawn; ++x)
        for (int y = 0; y < 20 && !bTextDrawn; ++y)
            bTextDrawn = Shown(&control, x, y) != RGB(0, 150, 0);
    EXPECT_TRUE(bTextDrawn);
    EXPECT_EQ(Shown(&control, 75, 55), RGB(0, 150, 0));
}
