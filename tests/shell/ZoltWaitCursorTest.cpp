#include <gtest/gtest.h>

#include "common/GuiTest.h"
#include "platform/ui/Cursor.h"
#include "shell/CommonApp.h"
#include "shell/ZoltWaitCursor.h"

namespace
{
// An application whose face and wizard the test chooses.
class CWizardApp : public CCommonApp
{
public:
    bool IsAcquisitionMode() const override { return m_bAcquisition; }
    bool IsAcquisitionWizard() const override { return m_bWizard; }

    bool m_bAcquisition = false;
    bool m_bWizard = false;
};

class ZoltWaitCursorTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        SetCursor(LoadCursor(nullptr, IDC_HAND));
    }
    void TearDown() override
    {
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        GuiTest::TearDown();
    }

    CWizardApp m_app;
};

TEST_F(ZoltWaitCursorTest, NestedWaitsGiveTheCursorBackWhenTheLastEnds)
{
    const HCURSOR hHand = LoadCursor(nullptr, IDC_HAND);
    {
        const CZoltWaitCursor outer;
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
        {
            CZoltWaitCursor inner;
            EXPECT_EQ(m_app.m_nWaitCursorCount, 2);
            SetCursor(LoadCursor(nullptr, IDC_ARROW));
            inner.Restore();
            EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
        }
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
        EXPECT_EQ(m_app.m_nWaitCursorCount, 1);
    }
    EXPECT_EQ(m_app.m_nWaitCursorCount, 0);
    EXPECT_EQ(GetCursor(), hHand);

    // A wait not begun still ends one level: the count stays at 0 and the cursor is given back.
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    {
        const CZoltWaitCursor notBegun(false);
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
    }
    EXPECT_EQ(m_app.m_nWaitCursorCount, 0);
    EXPECT_EQ(GetCursor(), hHand);
}

TEST_F(ZoltWaitCursorTest, TheAcquisitionWizardWaitsWithTheProgramsCursor)
{
    const HCURSOR hProgram = CZoltWaitCursor::GetCursorOf(WAIT_CURSOR_PROGRAM);
    ASSERT_NE(hProgram, nullptr);
    EXPECT_NE(hProgram, LoadCursor(nullptr, IDC_WAIT));
    EXPECT_EQ(CZoltWaitCursor::GetCursorOf(5), hProgram);
    EXPECT_EQ(CZoltWaitCursor::GetCursorOf(WAIT_CURSOR_SYSTEM), LoadCursor(nullptr, IDC_WAIT));
    struct Face_t
    {
        bool bAcquisition;
        bool bWizard;
        HCURSOR hExpected;
    };
    for (const Face_t& face :
         {Face_t{false, false, LoadCursor(nullptr, IDC_WAIT)},
          Face_t{false, true, LoadCursor(nullptr, IDC_WAIT)},
          Face_t{true, false, LoadCursor(nullptr, IDC_WAIT)}, Face_t{true, true, hProgram}})
    {
        m_app.m_bAcquisition = face.bAcquisition;
        m_app.m_bWizard = face.bWizard;
        const CZoltWaitCursor wait;
        EXPECT_EQ(GetCursor(), face.hExpected) << face.bAcquisition << face.bWizard;
    }
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
}
} // namespace
