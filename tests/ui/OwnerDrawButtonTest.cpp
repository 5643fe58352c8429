#include <gtest/gtest.h>

#include <QPushButton>

#include <vector>

#include "common/GuiTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"

namespace
{
constexpr UINT IDD_OWNER_DRAW = 0x7B51;
constexpr int IDC_OWNER_DRAWN = 0x7B52;
constexpr int IDC_PLAIN = 0x7B53;
constexpr int IDC_FLAT = 0x7B54;

// Paints its whole item in red when pressed, else in blue, and keeps the states it was drawn in.
class CRecordingButton : public CButton
{
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        m_arrStates.push_back(lpDrawItemStruct->itemState);
        EXPECT_EQ(lpDrawItemStruct->CtlType, ODT_BUTTON);
        EXPECT_EQ(lpDrawItemStruct->CtlID, static_cast<UINT>(IDC_OWNER_DRAWN));
        CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
        pDC->FillSolidRect(&lpDrawItemStruct->rcItem,
                           (lpDrawItemStruct->itemState & ODS_SELECTED) ? RGB(255, 0, 0) : RGB(0, 0, 255));
    }

    std::vector<UINT> m_arrStates;
};

class CClickDialog : public CDialog
{
public:
    int m_iClicks = 0;

protected:
    void OnClicked() { ++m_iClicks; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClickDialog, CDialog)
ON_CONTROL(BN_CLICKED, IDC_OWNER_DRAWN, &CClickDialog::OnClicked)
END_MESSAGE_MAP()

class OwnerDrawButtonTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_dialog.SetTemplateSize(200, 100);
        ASSERT_TRUE(m_dialog.AddItem("Button", "Draw", BS_OWNERDRAW, {10, 10, 90, 40}, IDC_OWNER_DRAWN));
        ASSERT_TRUE(m_dialog.AddItem("Button", "Plain", BS_PUSHBUTTON, {100, 10, 180, 40}, IDC_PLAIN));
        ASSERT_TRUE(
            m_dialog.AddItem("Button", "Flat", BS_PUSHBUTTON | BS_FLAT, {100, 50, 180, 80}, IDC_FLAT));
        ASSERT_TRUE(m_dialog.Create(IDD_OWNER_DRAW));
        ASSERT_TRUE(m_button.SubclassDlgItem(IDC_OWNER_DRAWN, &m_dialog));
        m_dialog.ShowWindow(SW_SHOW);
        PumpPendingMessages();
    }
    void TearDown() override
    {
        m_button.DestroyWindow();
        m_dialog.DestroyWindow();
        PumpPendingMessages();
        GuiTest::TearDown();
    }
    COLORREF Shown(int x, int y)
    {
        PumpPendingMessages();
        CClientDC dc(&m_button);
        return dc.GetPixel(x, y);
    }

    CClickDialog m_dialog;
    CRecordingButton m_button;
};
} // namespace

TEST_F(OwnerDrawButtonTest, TheButtonShowsWhatItsOwnerDrewAndIsDrawnAgainPressedAndDisabled)
{
    ASSERT_FALSE(m_button.m_arrStates.empty());
    EXPECT_EQ(Shown(40, 15), RGB(0, 0, 255));

    auto* pWidget = qobject_cast<QPushButton*>(m_button.GetWidget());
    ASSERT_NE(pWidget, nullptr);
    pWidget->setDown(true);
    emit pWidget->pressed();
    EXPECT_EQ(Shown(40, 15), RGB(255, 0, 0));
    EXPECT_TRUE(m_button.m_arrStates.back() & ODS_SELECTED);
    pWidget->setDown(false);
    emit pWidget->released();
    EXPECT_EQ(Shown(40, 15), RGB(0, 0, 255));

    m_button.EnableWindow(FALSE);
    PumpPendingMessages();
    EXPECT_TRUE(m_button.m_arrStates.back() & ODS_DISABLED);
    EXPECT_FALSE(m_button.m_arrStates.back() & ODS_SELECTED);
}

TEST_F(OwnerDrawButtonTest, AClickStillReachesTheParent)
{
    m_button.Click();
    PumpPendingMessages();
    EXPECT_EQ(m_dialog.m_iClicks, 1);
}

TEST_F(OwnerDrawButtonTest, OnlyAFlatPushButtonIsDrawnWithoutItsFrame)
{
    const auto* pPlain = qobject_cast<QPushButton*>(m_dialog.GetDlgItem(IDC_PLAIN)->GetWidget());
    const auto* pFlat = qobject_cast<QPushButton*>(m_dialog.GetDlgItem(IDC_FLAT)->GetWidget());
    ASSERT_NE(pPlain, nullptr);
    ASSERT_NE(pFlat, nullptr);
    EXPECT_FALSE(pPlain->isFlat());
    EXPECT_TRUE(pFlat->isFlat());
}
