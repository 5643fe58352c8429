#include <gtest/gtest.h>

#include "common/GuiTest.h"
#include "controls/ControlHelpers.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Font.h"
#include "platform/ui/SystemMetrics.h"

namespace
{
constexpr UINT IDD_GROUPS = 0x7C31;
constexpr UINT IDC_GROUP = 0x7C32;
constexpr UINT IDC_CHECK_FIRST = 0x7C33;
constexpr UINT IDC_OVERLAPPING = 0x7C37;
constexpr UINT IDC_COMBO = 0x7C38;
} // namespace

TEST(ControlHelpersTest, AGroupBoxEnablesTheControlsWhollyInsideIt)
{
    ASSERT_TRUE(CGuiApplication::StartForTests());
    CDialog dialog;
    dialog.SetTemplateSize(300, 200);
    ASSERT_TRUE(dialog.AddItem("Button", "Group", BS_GROUPBOX, {10, 10, 200, 150}, IDC_GROUP));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(dialog.AddItem("Button", "Check", BS_AUTOCHECKBOX, {20, 30 + 30 * i, 150, 50 + 30 * i},
                                   IDC_CHECK_FIRST + static_cast<UINT>(i)));
    ASSERT_TRUE(dialog.AddItem("Button", "Across", BS_AUTOCHECKBOX, {150, 120, 250, 140}, IDC_OVERLAPPING));
    ASSERT_TRUE(dialog.AddItem("ComboBox", "", CBS_DROPDOWNLIST, {20, 160, 150, 180}, IDC_COMBO));
    ASSERT_TRUE(dialog.Create(IDD_GROUPS));

    EXPECT_EQ(4, EnableGroupBoxControls(dialog.GetDlgItem(IDC_GROUP), FALSE, false));
    EXPECT_FALSE(dialog.GetDlgItem(IDC_CHECK_FIRST + 2)->IsWindowEnabled());
    EXPECT_TRUE(dialog.GetDlgItem(IDC_OVERLAPPING)->IsWindowEnabled());
    EXPECT_EQ(0, EnableGroupBoxControls(dialog.GetDlgItem(IDC_CHECK_FIRST), TRUE, false));
    EXPECT_EQ(0, EnableGroupBoxControls(nullptr, TRUE, false));

    CArray<CString> arrTexts;
    arrTexts.Add("Topography");
    arrTexts.Add("Current");
    auto* pCombo = dynamic_cast<CComboBox*>(dialog.GetDlgItem(IDC_COMBO));
    ASSERT_NE(nullptr, pCombo);
    EXPECT_EQ(2, FillComboBox(pCombo, arrTexts));
    EXPECT_EQ(2, pCombo->GetCount());
    dialog.DestroyWindow();
}

namespace
{
class ComboHelpersTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(
            m_parent.CreateEx(0, nullptr, "Combos", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(m_combo.Create(CBS_DROPDOWNLIST, CRect(10, 10, 40, 30), &m_parent, IDC_COMBO));
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        GuiTest::TearDown();
    }
    void Fill(std::initializer_list<const char*> texts)
    {
        m_combo.ResetContent();
        for (const char* pszText : texts)
            m_combo.AddString(pszText);
    }

    CWnd m_parent;
    CComboBox m_combo;
};
} // namespace

TEST_F(ComboHelpersTest, OnlyAnExactTextIsSelectedAndAFailureLeavesTheSelection)
{
    Fill({"Ab", "ab", "abc", "Phase"});
    const struct
    {
        int iStart;
        const char* pszText;
        int iExpected;
    } cases[] = {
        // The box's case-blind match "Ab" is passed over.
        {-1, "ab", 1},
        {-1, "Ab", 0},
        {1, "abc", 2},
        // Searching after the only exact entry comes round to it again: no new match.
        {2, "abc", -1},
        {-1, "AB", -1},
        {-1, "Phase ", -1},
        {-1, "Amplitude", -1},
    };
    for (const auto& entry : cases)
    {
        m_combo.SetCurSel(3);
        EXPECT_EQ(SelectComboStringExact(&m_combo, entry.iStart, entry.pszText), entry.iExpected)
            << entry.iStart << " " << entry.pszText;
        EXPECT_EQ(m_combo.GetCurSel(), entry.iExpected >= 0 ? entry.iExpected : 3) << entry.pszText;
    }
    // An empty text answers the start and selects nothing.
    EXPECT_EQ(SelectComboStringExact(&m_combo, 2, ""), 2);
    EXPECT_EQ(m_combo.GetCurSel(), 3);
    m_combo.ResetContent();
    EXPECT_EQ(SelectComboStringExact(&m_combo, -1, "ab"), -1);
    EXPECT_EQ(m_combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(SelectComboStringExact(nullptr, -1, "ab"), -1);
}

TEST_F(ComboHelpersTest, TheListDropsAsWideAsItsWidestTextAndAScrollBar)
{
    CDC* pDC = m_combo.GetDC();
    ASSERT_NE(pDC, nullptr);
    const int iWide = pDC->GetTextExtent("Decoupled Lateral Force").cx;
    const int iZero = pDC->GetTextExtent("0").cx;
    m_combo.ReleaseDC(pDC);
    ASSERT_GT(iWide, 100);

    SetComboDroppedWidth(&m_combo, 0);
    EXPECT_EQ(m_combo.GetDroppedWidth(), 30);
    SetComboDroppedWidth(&m_combo, 40);
    EXPECT_EQ(m_combo.GetDroppedWidth(), iZero + 40);

    Fill({"Z", "Decoupled Lateral Force", "Phase"});
    SetComboDroppedWidth(&m_combo, 7);
    EXPECT_EQ(m_combo.GetDroppedWidth(), iWide + GetSystemMetrics(SM_CXVSCROLL) + iZero + 7);
    EXPECT_GT(GetSystemMetrics(SM_CXVSCROLL), 0);
    SetComboDroppedWidth(nullptr, 7);
}

TEST_F(ComboHelpersTest, AControlTakesAFontOfItsOwnThatTheCallerKeeps)
{
    CFont* pFont = SetControlFont(&m_combo, -15, 700, "Arial");
    ASSERT_NE(pFont, nullptr);
    EXPECT_EQ(reinterpret_cast<HFONT>(m_combo.SendMessage(WM_GETFONT)), static_cast<HFONT>(*pFont));
    LOGFONT font{};
    ASSERT_GT(pFont->GetLogFont(&font), 0);
    EXPECT_EQ(font.lfHeight, -15);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    CFont* pSecond = SetControlFont(&m_combo, 20, 400, "Verdana");
    ASSERT_NE(pSecond, nullptr);
    EXPECT_NE(pSecond, pFont);
    EXPECT_EQ(reinterpret_cast<HFONT>(m_combo.SendMessage(WM_GETFONT)), static_cast<HFONT>(*pSecond));
    m_parent.DestroyWindow();
    delete pFont;
    delete pSecond;
    EXPECT_EQ(SetControlFont(nullptr, 12, 400, "Arial"), nullptr);
}
