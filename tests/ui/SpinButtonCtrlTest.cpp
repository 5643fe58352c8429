#include <gtest/gtest.h>

#include <vector>

#include "common/GuiTest.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/win/Rect.h"

namespace
{
// Keeps every step an up-down control tells it of, and keeps the position when asked to.
class CStepRecorder : public CWnd
{
public:
    std::vector<NMUPDOWN> m_arrSteps;
    LRESULT m_answer = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY)
        {
            const auto* pNotice = reinterpret_cast<const NMUPDOWN*>(lParam);
            if (pNotice->hdr.code == UDN_DELTAPOS)
            {
                m_arrSteps.push_back(*pNotice);
                return m_answer;
            }
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class SpinButtonCtrlTest : public GuiTest
{
};
} // namespace

TEST_F(SpinButtonCtrlTest, AStepIsToldBeforeThePositionMovesWithinItsRange)
{
    CStepRecorder parent;
    ASSERT_TRUE(parent.Create(nullptr, "p", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 50), nullptr, 0));
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_VISIBLE | UDS_HORZ, CRect(0, 0, 20, 10), &parent, 2));
    spin.SetRange32(1, 3);
    spin.SetPos32(2);
    EXPECT_TRUE(parent.m_arrSteps.empty()) << "setting the position tells nothing";
    spin.Click(1);
    EXPECT_EQ(spin.GetPos32(), 3);
    ASSERT_EQ(parent.m_arrSteps.size(), 1u);
    EXPECT_EQ(parent.m_arrSteps[0].iPos, 2);
    EXPECT_EQ(parent.m_arrSteps[0].iDelta, 1);
    EXPECT_EQ(parent.m_arrSteps[0].hdr.idFrom, 2u);
    EXPECT_EQ(parent.m_arrSteps[0].hdr.hwndFrom, spin.GetSafeHwnd());
    spin.Click(1);
    EXPECT_EQ(spin.GetPos32(), 3) << "the range holds it";
    parent.m_answer = 1;
    spin.Click(-1);
    EXPECT_EQ(spin.GetPos32(), 3) << "the parent kept it";
    EXPECT_EQ(spin.SetPos32(-7), 3);
    EXPECT_EQ(spin.GetPos32(), 1);
    int nLower = 0;
    int nUpper = 0;
    spin.GetRange32(nLower, nUpper);
    EXPECT_EQ(nLower, 1);
    EXPECT_EQ(nUpper, 3);
}
