#include <gtest/gtest.h>

#include "common/GuiTest.h"
#include "controls/ControlHelpers.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"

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
