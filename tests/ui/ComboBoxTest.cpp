#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <vector>

#include "common/GuiTest.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"

namespace
{
constexpr UINT IDD_COMBOS = 0x7B41;
constexpr int IDC_COMBO = 0x7B42;
constexpr int IDC_OTHER = 0x7B43;
constexpr int IDC_EDITABLE = 0x7B44;
constexpr int IDC_SORTED = 0x7B45;

// A dialog that records the notifications and update passes that reach it.
class CComboParent : public CDialog
{
public:
    CComboParent() : CDialog(IDD_COMBOS)
    {
        SetTemplateSize(300, 200);
        AddItem("ComboBox", "", CBS_DROPDOWNLIST, {10, 10, 60, 30}, IDC_COMBO);
        AddItem("ComboBox", "", CBS_DROPDOWNLIST, {10, 50, 60, 70}, IDC_OTHER);
        AddItem("ComboBox", "", CBS_DROPDOWN, {10, 90, 60, 110}, IDC_EDITABLE);
        AddItem("ComboBox", "", CBS_DROPDOWNLIST | CBS_SORT, {10, 130, 60, 150}, IDC_SORTED);
    }

    std::vector<UINT> m_arrCodes;
    int m_iUpdates = 0;

protected:
    void OnSelChange() { m_arrCodes.push_back(CBN_SELCHANGE); }
    void OnDropDown() { m_arrCodes.push_back(CBN_DROPDOWN); }
    void OnEditChange() { m_arrCodes.push_back(CBN_EDITCHANGE); }
    void OnUpdateCombo(CCmdUI* pCmdUI)
    {
        ++m_iUpdates;
        pCmdUI->Enable(FALSE);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CComboParent, CDialog)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO, &CComboParent::OnSelChange)
ON_CONTROL(CBN_DROPDOWN, IDC_COMBO, &CComboParent::OnDropDown)
ON_CONTROL(CBN_EDITCHANGE, IDC_EDITABLE, &CComboParent::OnEditChange)
ON_UPDATE_COMMAND_UI(IDC_COMBO, &CComboParent::OnUpdateCombo)
ON_UPDATE_COMMAND_UI(IDC_OTHER, &CComboParent::OnUpdateCombo)
END_MESSAGE_MAP()

// A box that keeps its first selection change to itself, passes on the others, and answers its
// update pass.
class CSelfishCombo : public CComboBox
{
public:
    int m_iChanges = 0;
    int m_iOwnUpdates = 0;

protected:
    BOOL OnSelChange() { return ++m_iChanges == 1; }
    void OnUpdateCmdUI(CCmdUI* pCmdUI)
    {
        ++m_iOwnUpdates;
        pCmdUI->Enable(TRUE);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfishCombo, CComboBox)
ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, &CSelfishCombo::OnSelChange)
ON_UPDATE_COMMAND_UI_REFLECT(&CSelfishCombo::OnUpdateCmdUI)
END_MESSAGE_MAP()

class ComboBoxTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_dialog.Create(IDD_COMBOS));
        m_pCombo = dynamic_cast<CComboBox*>(m_dialog.GetDlgItem(IDC_COMBO));
        ASSERT_NE(m_pCombo, nullptr);
    }
    void TearDown() override
    {
        m_dialog.DestroyWindow();
        PumpPendingMessages();
        GuiTest::TearDown();
    }
    void Fill(std::initializer_list<const char*> texts)
    {
        m_pCombo->ResetContent();
        for (const char* pszText : texts)
            m_pCombo->AddString(pszText);
    }
    // The user picks the entry.
    void Pick(CWnd* pCombo, int iIndex)
    {
        auto* pWidget = qobject_cast<QComboBox*>(pCombo->GetWidget());
        ASSERT_NE(pWidget, nullptr);
        pWidget->setCurrentIndex(iIndex);
        emit pWidget->activated(iIndex);
    }

    CComboParent m_dialog;
    CComboBox* m_pCombo = nullptr;
};
} // namespace

TEST_F(ComboBoxTest, SelectStringFindsThePrefixWhateverTheCaseAndGoesRoundToTheTop)
{
    Fill({"Topography", "current", "Current 2", "Phase"});
    const struct
    {
        int iStartAfter;
        const char* pszPrefix;
        int iExpected;
    } cases[] = {
        {-1, "CUR", 1}, {1, "cur", 2}, {2, "cur", 1}, {-1, "Phase", 3},
        {3, "top", 0},  {-1, "", 0},   {7, "ph", 3},
    };
    for (const auto& entry : cases)
    {
        EXPECT_EQ(m_pCombo->SelectString(entry.iStartAfter, entry.pszPrefix), entry.iExpected)
            << entry.iStartAfter << " " << entry.pszPrefix;
        EXPECT_EQ(m_pCombo->GetCurSel(), entry.iExpected);
    }
    // No match: the selection stays.
    EXPECT_EQ(m_pCombo->SelectString(-1, "Amplitude"), CB_ERR);
    EXPECT_EQ(m_pCombo->GetCurSel(), 3);
    m_pCombo->ResetContent();
    EXPECT_EQ(m_pCombo->SelectString(-1, "T"), CB_ERR);
}

TEST_F(ComboBoxTest, AddingSelectsNothingAndDeletingAnswersTheTextsLeft)
{
    Fill({"a", "b", "c", "d"});
    EXPECT_EQ(m_pCombo->GetCurSel(), CB_ERR);
    m_pCombo->SetCurSel(2);
    m_pCombo->AddString("e");
    EXPECT_EQ(m_pCombo->GetCurSel(), 2);
    Fill({"a", "b", "c"});
    EXPECT_EQ(m_pCombo->DeleteString(1), 2);
    CString strText;
    m_pCombo->GetLBText(1, strText);
    EXPECT_EQ(strText, "c");
    EXPECT_EQ(m_pCombo->DeleteString(2), CB_ERR);
    EXPECT_EQ(m_pCombo->GetCount(), 2);
}

TEST_F(ComboBoxTest, ASortedBoxPutsEachTextInItsPlaceWithoutCaseAndAfterItsEquals)
{
    auto* pSorted = dynamic_cast<CComboBox*>(m_dialog.GetDlgItem(IDC_SORTED));
    ASSERT_NE(pSorted, nullptr);
    EXPECT_EQ(pSorted->AddString("delta"), 0);
    EXPECT_EQ(pSorted->AddString("Alpha"), 0);
    EXPECT_EQ(pSorted->AddString("beta"), 1);
    EXPECT_EQ(pSorted->AddString("alpha"), 1);
    EXPECT_EQ(pSorted->GetCurSel(), CB_ERR);
    std::vector<CString> texts;
    for (int i = 0; i < pSorted->GetCount(); ++i)
    {
        CString strText;
        pSorted->GetLBText(i, strText);
        texts.push_back(strText);
    }
    EXPECT_EQ(texts, (std::vector<CString>{"Alpha", "alpha", "beta", "delta"}));
    // The box without the style keeps the order of adding.
    Fill({"b", "a"});
    CString strFirst;
    m_pCombo->GetLBText(0, strFirst);
    EXPECT_EQ(strFirst, "b");
}

TEST_F(ComboBoxTest, TheDroppedListIsNeverNarrowerThanTheBox)
{
    EXPECT_EQ(m_pCombo->GetDroppedWidth(), 50);
    EXPECT_EQ(m_pCombo->SetDroppedWidth(180), 180);
    EXPECT_EQ(m_pCombo->GetDroppedWidth(), 180);
    EXPECT_EQ(m_pCombo->SetDroppedWidth(20), 50);
    CComboBox unmade;
    EXPECT_EQ(unmade.GetDroppedWidth(), CB_ERR);
}

TEST_F(ComboBoxTest, TheParentHearsOfTheDropBeforeTheListShows)
{
    Fill({"a", "b"});
    auto* pWidget = qobject_cast<QComboBox*>(m_pCombo->GetWidget());
    pWidget->showPopup();
    pWidget->hidePopup();
    Pick(m_pCombo, 1);
    EXPECT_EQ(m_dialog.m_arrCodes, (std::vector<UINT>{CBN_DROPDOWN, CBN_SELCHANGE}));
}

TEST_F(ComboBoxTest, AReflectingBoxDecidesWhetherTheParentHearsAndAnswersItsOwnUpdate)
{
    CSelfishCombo combo;
    ASSERT_TRUE(combo.SubclassDlgItem(IDC_COMBO, &m_dialog));
    combo.AddString("a");
    combo.AddString("b");
    Pick(&combo, 1);
    EXPECT_TRUE(m_dialog.m_arrCodes.empty());
    Pick(&combo, 0);
    EXPECT_EQ(m_dialog.m_arrCodes, std::vector<UINT>{CBN_SELCHANGE});

    // The box answers for itself; the other box is still the dialog's.
    m_dialog.UpdateDialogControls(&m_dialog, FALSE);
    EXPECT_EQ(combo.m_iOwnUpdates, 1);
    EXPECT_EQ(m_dialog.m_iUpdates, 1);
    EXPECT_TRUE(combo.IsWindowEnabled());
    EXPECT_FALSE(m_dialog.GetDlgItem(IDC_OTHER)->IsWindowEnabled());
    combo.DestroyWindow();
}

TEST_F(ComboBoxTest, AnEditableBoxTakesTypedTextAndTellsTheParentOfEachEdit)
{
    auto* pEditable = dynamic_cast<CComboBox*>(m_dialog.GetDlgItem(IDC_EDITABLE));
    ASSERT_NE(pEditable, nullptr);
    pEditable->AddString("Laplacian");
    pEditable->SetCurSel(0);
    CString strText;
    pEditable->GetWindowText(strText);
    EXPECT_EQ(strText, "Laplacian");
    // A text set by the program is no edit; the user's typing is, and it selects nothing new.
    pEditable->SetWindowText("My matrix");
    pEditable->GetWindowText(strText);
    EXPECT_EQ(strText, "My matrix");
    EXPECT_TRUE(m_dialog.m_arrCodes.empty());
    auto* pWidget = qobject_cast<QComboBox*>(pEditable->GetWidget());
    ASSERT_NE(pWidget, nullptr);
    emit pWidget->lineEdit()->textEdited("My matrix");
    EXPECT_EQ(m_dialog.m_arrCodes, std::vector<UINT>{CBN_EDITCHANGE});
    EXPECT_EQ(pEditable->GetCount(), 1);
    // A list-only box has no field to type in.
    EXPECT_EQ(qobject_cast<QComboBox*>(m_pCombo->GetWidget())->lineEdit(), nullptr);
}

TEST_F(ComboBoxTest, TheBoxStandsAsHighAsItsFieldWhateverHeightItIsPlacedWith)
{
    // A template's height counts the dropped list: a box placed 200 high covers nothing below
    // its field.
    CRect rcBox;
    m_pCombo->MoveWindow(10, 10, 60, 200);
    m_pCombo->GetWindowRect(&rcBox);
    m_dialog.ScreenToClient(&rcBox);
    const int nField = rcBox.Height();
    EXPECT_GT(nField, m_pCombo->GetItemHeight(-1));
    EXPECT_LT(nField, 40);
    EXPECT_EQ(rcBox.top, 10);
    EXPECT_EQ(rcBox.Width(), 60);
    CRect rcOther;
    m_dialog.GetDlgItem(IDC_OTHER)->GetWindowRect(&rcOther);
    m_dialog.ScreenToClient(&rcOther);
    EXPECT_LE(rcBox.bottom, rcOther.top);

    // A higher field makes a higher box, by as much.
    const int nLine = m_pCombo->GetItemHeight(-1);
    ASSERT_EQ(m_pCombo->SetItemHeight(-1, static_cast<UINT>(nLine + 10)), 0);
    m_pCombo->GetWindowRect(&rcBox);
    EXPECT_EQ(rcBox.Height(), nField + 10);
}
