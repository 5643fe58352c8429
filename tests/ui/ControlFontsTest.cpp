#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QWidget>

#include <cstring>

#include "common/GuiTest.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Font.h"
#include "platform/ui/GdiObject.h"

namespace
{
constexpr UINT IDD_FONTS = 0x7B41;
constexpr UINT IDC_FIELD = 0x7B42;
constexpr UINT IDC_CHOICE = 0x7B43;
constexpr UINT IDC_LABEL = 0x7B44;

class ControlFontsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_dialog.SetTemplateSize(300, 200);
        ASSERT_TRUE(m_dialog.AddItem("Edit", "", 0, {10, 10, 200, 30}, IDC_FIELD));
        ASSERT_TRUE(m_dialog.AddItem("ComboBox", "", CBS_DROPDOWNLIST, {10, 40, 200, 60}, IDC_CHOICE));
        ASSERT_TRUE(m_dialog.AddItem("Static", "Label", 0, {10, 70, 200, 90}, IDC_LABEL));
        ASSERT_TRUE(m_dialog.Create(IDD_FONTS));
    }
    void TearDown() override
    {
        m_dialog.DestroyWindow();
        GuiTest::TearDown();
    }
    CComboBox* Combo() { return static_cast<CComboBox*>(m_dialog.GetDlgItem(IDC_CHOICE)); }

    CDialog m_dialog{IDD_FONTS, nullptr};
};
} // namespace

TEST_F(ControlFontsTest, AControlTakesTheFontItIsGivenAndForgetsItForNull)
{
    CWnd* pField = m_dialog.GetDlgItem(IDC_FIELD);
    EXPECT_EQ(nullptr, pField->GetFont());
    CFont font;
    ASSERT_TRUE(font.CreateFont(-22, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH,
                                "MS Sans Serif"));
    pField->SetFont(&font);
    EXPECT_EQ(&font, pField->GetFont());
    EXPECT_EQ(22, pField->GetWidget()->font().pixelSize());
    // The dialog face is drawn with the metric-compatible family.
    EXPECT_EQ(QString("Liberation Sans"), pField->GetWidget()->font().family());
    pField->SendMessage(WM_SETFONT, 0, TRUE);
    EXPECT_EQ(nullptr, pField->GetFont());
    EXPECT_NE(22, pField->GetWidget()->font().pixelSize());
}

TEST_F(ControlFontsTest, ADialogAnswersItsDialogFontUntilItIsGivenAnother)
{
    const CFont* pFont = m_dialog.GetFont();
    ASSERT_NE(nullptr, pFont);
    LOGFONT logFont{};
    ASSERT_TRUE(pFont->GetLogFont(&logFont));
    EXPECT_EQ(-11, logFont.lfHeight);
    CFont other;
    ASSERT_TRUE(other.CreatePointFont(120, "Arial"));
    m_dialog.SetFont(&other, FALSE);
    EXPECT_EQ(&other, m_dialog.GetFont());
    m_dialog.SetFont(nullptr, FALSE);
}

TEST_F(ControlFontsTest, ClassNamesAreTheOnesTheControlsWereMadeWithAndCutToTheBuffer)
{
    char szClass[100] = {};
    EXPECT_EQ(8, GetClassName(Combo()->m_hWnd, szClass, sizeof(szClass)));
    EXPECT_STREQ("ComboBox", szClass);
    EXPECT_EQ(4, GetClassName(m_dialog.GetDlgItem(IDC_FIELD)->m_hWnd, szClass, sizeof(szClass)));
    EXPECT_STREQ("Edit", szClass);
    EXPECT_EQ(3, GetClassName(m_dialog.GetDlgItem(IDC_LABEL)->m_hWnd, szClass, 4));
    EXPECT_STREQ("Sta", szClass);
    // The dialog itself was made without one; a handle of nothing gives nothing.
    EXPECT_EQ(0, GetClassName(m_dialog.m_hWnd, szClass, sizeof(szClass)));
    EXPECT_STREQ("", szClass);
    EXPECT_EQ(0, GetClassName(reinterpret_cast<HWND>(0x1), szClass, sizeof(szClass)));
    EXPECT_EQ(0, GetClassName(Combo()->m_hWnd, szClass, 0));
}

TEST_F(ControlFontsTest, ComboBoxHeightsOfFieldAndItemsAreSeparateAndBounded)
{
    CComboBox* pCombo = Combo();
    const int nLine = pCombo->GetItemHeight(0);
    EXPECT_GT(nLine, 0);
    EXPECT_EQ(nLine, static_cast<int>(pCombo->SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)));

    EXPECT_EQ(0, pCombo->SendMessage(CB_SETITEMHEIGHT, 0, 30));
    EXPECT_EQ(30, pCombo->SendMessage(CB_GETITEMHEIGHT, 0, 0));
    pCombo->AddString("one");
    EXPECT_EQ(30, qobject_cast<QComboBox*>(pCombo->GetWidget())->view()->sizeHintForRow(0));
    EXPECT_EQ(30, pCombo->GetItemHeight(5));
    EXPECT_EQ(nLine, pCombo->GetItemHeight(-1));
    EXPECT_EQ(0, pCombo->SetItemHeight(-1, 17));
    EXPECT_EQ(17, pCombo->GetItemHeight(-1));

    struct Case_t
    {
        UINT nHeight;
        int nAnswer;
    };
    for (const Case_t& entry :
         {Case_t{0, CB_ERR}, Case_t{256, CB_ERR}, Case_t{0x10000, CB_ERR}, Case_t{255, 0}})
    {
        SCOPED_TRACE(entry.nHeight);
        EXPECT_EQ(entry.nAnswer, pCombo->SetItemHeight(0, entry.nHeight));
    }
    EXPECT_EQ(255, pCombo->GetItemHeight(0));
    CComboBox unmade;
    EXPECT_EQ(CB_ERR, unmade.GetItemHeight(0));
    EXPECT_EQ(CB_ERR, unmade.SetItemHeight(0, 10));
}
