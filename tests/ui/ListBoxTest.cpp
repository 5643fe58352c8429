#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QListWidget>
#include <QScrollBar>

#include <vector>

#include "common/GuiTest.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Font.h"
#include "platform/ui/ListBox.h"
#include "platform/win/Rect.h"

namespace
{
constexpr UINT IDD_LISTS = 0x7E01;
constexpr UINT IDC_LIST = 0x7E02;
constexpr UINT IDC_NOTIFYING = 0x7E03;
constexpr UINT IDC_SILENT = 0x7E04;

// A parent that records the selection changes of its lists.
class CListParent : public CWnd
{
public:
    std::vector<UINT> m_arrChanged;
    std::vector<UINT> m_arrDoubleClicked;
    std::vector<UINT> m_arrLeft;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) == LBN_SELCHANGE)
            m_arrChanged.push_back(LOWORD(wParam));
        if (HIWORD(wParam) == LBN_DBLCLK)
            m_arrDoubleClicked.push_back(LOWORD(wParam));
        if (HIWORD(wParam) == LBN_KILLFOCUS)
            m_arrLeft.push_back(LOWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
};

class ListBoxTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(
            m_parent.Create(nullptr, "Lists", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0));
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        GuiTest::TearDown();
    }

    std::vector<CString> Texts(const CListBox& list) const
    {
        std::vector<CString> arrTexts;
        for (int i = 0; i < list.GetCount(); ++i)
        {
            CString strText;
            list.GetText(i, strText);
            arrTexts.push_back(strText);
        }
        return arrTexts;
    }

    CListParent m_parent;
};
} // namespace

TEST_F(ListBoxTest, ASortedListKeepsItsTextsInOrderWithoutCaseAndInsertsWhereAsked)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_SORT, CRect(10, 10, 200, 200), &m_parent, IDC_LIST));
    EXPECT_EQ(0, list.AddString("delta"));
    EXPECT_EQ(0, list.AddString("Alpha"));
    EXPECT_EQ(1, list.AddString("beta"));
    EXPECT_EQ(3, list.AddString("\xB5m"));
    // Equal texts go after the ones already there.
    EXPECT_EQ(1, list.AddString("alpha"));
    EXPECT_EQ((std::vector<CString>{"Alpha", "alpha", "beta", "delta", "\xB5m"}), Texts(list));
    // Insertion ignores sorting; -1 is the end.
    EXPECT_EQ(0, list.InsertString(0, "zulu"));
    EXPECT_EQ(6, list.InsertString(-1, "omega"));
    EXPECT_EQ(LB_ERR, list.InsertString(9, "far"));

    EXPECT_EQ(6, list.DeleteString(0));
    EXPECT_EQ(LB_ERR, list.DeleteString(6));
    EXPECT_EQ(6, list.GetCount());

    char szBuffer[16] = {};
    EXPECT_EQ(2, list.GetText(4, szBuffer));
    EXPECT_STREQ("\xB5m", szBuffer);
    EXPECT_EQ(2, list.GetTextLen(4));
    EXPECT_EQ(LB_ERR, list.GetTextLen(6));
    EXPECT_EQ(LB_ERR, list.GetText(-1, szBuffer));

    list.ResetContent();
    EXPECT_EQ(0, list.GetCount());
}

TEST_F(ListBoxTest, TheMessagesDoWhatTheMembersDo)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(10, 10, 200, 200), &m_parent, IDC_LIST));
    EXPECT_EQ(0, list.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Topography")));
    EXPECT_EQ(1, list.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Current")));
    EXPECT_EQ(0, list.SendMessage(LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("Phase")));
    EXPECT_EQ(3, list.SendMessage(LB_GETCOUNT));
    EXPECT_EQ(0, list.SendMessage(LB_SETITEMDATA, 2, 0x1234));
    EXPECT_EQ(0x1234, list.SendMessage(LB_GETITEMDATA, 2));
    EXPECT_EQ(0u, list.GetItemData(0));
    EXPECT_EQ(static_cast<LRESULT>(LB_ERR), list.SendMessage(LB_GETITEMDATA, 3));
    EXPECT_EQ(7, list.SendMessage(LB_GETTEXTLEN, 2));
    char szBuffer[16] = {};
    EXPECT_EQ(5, list.SendMessage(LB_GETTEXT, 0, reinterpret_cast<LPARAM>(szBuffer)));
    EXPECT_STREQ("Phase", szBuffer);
    EXPECT_EQ(1, list.SendMessage(LB_SETCURSEL, 1));
    EXPECT_EQ(1, list.SendMessage(LB_GETCURSEL));
    EXPECT_EQ(1, list.SendMessage(LB_GETSEL, 1));
    EXPECT_EQ(0, list.SendMessage(LB_GETSEL, 0));
    EXPECT_EQ(2, list.SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>("CURRENT")));
    EXPECT_EQ(0, list.SendMessage(LB_SETHORIZONTALEXTENT, 350));
    EXPECT_EQ(350, list.SendMessage(LB_GETHORIZONTALEXTENT));
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(120, "Courier New"));
    EXPECT_EQ(0, list.SendMessage(WM_GETFONT));
    list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.m_hObject), TRUE);
    EXPECT_EQ(reinterpret_cast<LRESULT>(font.m_hObject), list.SendMessage(WM_GETFONT));
    EXPECT_EQ(&font, list.GetFont());
    EXPECT_EQ("Liberation Mono", list.GetWidget()->font().family().toStdString());
    EXPECT_EQ(2, list.SendMessage(LB_DELETESTRING, 0));
    list.SendMessage(LB_RESETCONTENT);
    EXPECT_EQ(0, list.SendMessage(LB_GETCOUNT));
}

TEST_F(ListBoxTest, FindStringExactSearchesAfterTheStartRoundToTheBeginning)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(10, 10, 200, 200), &m_parent, IDC_LIST));
    for (const char* pszText : {"Z", "x", "Zeta", "z"})
        list.AddString(pszText);
    EXPECT_EQ(0, list.FindStringExact(-1, "z"));
    EXPECT_EQ(3, list.FindStringExact(0, "z"));
    EXPECT_EQ(0, list.FindStringExact(3, "z"));
    EXPECT_EQ(2, list.FindStringExact(2, "zeta"));
    EXPECT_EQ(LB_ERR, list.FindStringExact(-1, "Ze"));
    EXPECT_EQ(0, list.FindStringExact(17, "Z"));
    list.ResetContent();
    EXPECT_EQ(LB_ERR, list.FindStringExact(-1, "Z"));
}

TEST_F(ListBoxTest, SingleAndMultipleSelectionsTakeTheirOwnMessages)
{
    CListBox single;
    CListBox multiple;
    CListBox extended;
    ASSERT_TRUE(single.Create(WS_VISIBLE, CRect(0, 0, 100, 100), &m_parent, IDC_LIST));
    ASSERT_TRUE(
        multiple.Create(WS_VISIBLE | LBS_MULTIPLESEL, CRect(100, 0, 200, 100), &m_parent, IDC_LIST + 10));
    ASSERT_TRUE(
        extended.Create(WS_VISIBLE | LBS_EXTENDEDSEL, CRect(200, 0, 300, 100), &m_parent, IDC_LIST + 11));
    for (CListBox* pList : {&single, &multiple, &extended})
        for (const char* pszText : {"a", "b", "c"})
            pList->AddString(pszText);

    EXPECT_EQ(LB_ERR, single.GetCurSel());
    EXPECT_EQ(2, single.SetCurSel(2));
    EXPECT_EQ(1, single.SetCurSel(1));
    EXPECT_EQ(1, single.GetCurSel());
    EXPECT_EQ(0, single.GetSel(2));
    EXPECT_EQ(LB_ERR, single.SetSel(0, TRUE));
    EXPECT_EQ(LB_ERR, single.SetCurSel(3));
    EXPECT_EQ(1, single.GetCurSel());
    EXPECT_EQ(LB_ERR, single.SetCurSel(-1));
    EXPECT_EQ(LB_ERR, single.GetCurSel());

    for (CListBox* pList : {&multiple, &extended})
    {
        EXPECT_EQ(LB_ERR, pList->SetCurSel(0));
        EXPECT_EQ(0, pList->SetSel(0, TRUE));
        EXPECT_EQ(0, pList->SetSel(2, TRUE));
        EXPECT_EQ((std::vector<int>{1, 0, 1}),
                  (std::vector<int>{pList->GetSel(0), pList->GetSel(1), pList->GetSel(2)}));
        EXPECT_EQ(0, pList->SetSel(-1, FALSE));
        EXPECT_EQ((std::vector<int>{0, 0, 0}),
                  (std::vector<int>{pList->GetSel(0), pList->GetSel(1), pList->GetSel(2)}));
        EXPECT_EQ(0, pList->SetSel(-1, TRUE));
        EXPECT_EQ(1, pList->GetSel(1));
        EXPECT_EQ(LB_ERR, pList->GetSel(3));
        EXPECT_EQ(LB_ERR, pList->SetSel(3, TRUE));
        // Deleting a selected item leaves the others as they were.
        pList->SetSel(1, FALSE);
        EXPECT_EQ(2, pList->DeleteString(0));
        EXPECT_EQ(0, pList->GetSel(0));
        EXPECT_EQ(1, pList->GetSel(1));
    }
}

TEST_F(ListBoxTest, OnlyTheUsersChangesReachTheParentAndOnlyWithNotify)
{
    CListBox notifying;
    CListBox silent;
    ASSERT_TRUE(notifying.Create(WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 100, 100), &m_parent, IDC_NOTIFYING));
    ASSERT_TRUE(silent.Create(WS_VISIBLE, CRect(100, 0, 200, 100), &m_parent, IDC_SILENT));
    for (CListBox* pList : {&notifying, &silent})
    {
        pList->AddString("one");
        pList->AddString("two");
        pList->SetCurSel(1);
        pList->DeleteString(1);
        // Deleting the selected item leaves none selected.
        EXPECT_EQ(LB_ERR, pList->GetCurSel());
    }
    EXPECT_TRUE(m_parent.m_arrChanged.empty());

    // What a click on an item does to the widget.
    for (CListBox* pList : {&notifying, &silent})
        static_cast<QListWidget*>(pList->GetWidget())->setCurrentRow(0);
    EXPECT_EQ((std::vector<UINT>{IDC_NOTIFYING}), m_parent.m_arrChanged);

    for (CListBox* pList : {&notifying, &silent})
    {
        auto* pWidget = static_cast<QListWidget*>(pList->GetWidget());
        emit pWidget->itemDoubleClicked(pWidget->item(0));
    }
    EXPECT_EQ((std::vector<UINT>{IDC_NOTIFYING}), m_parent.m_arrDoubleClicked);

    // The focus leaving each list.
    for (CListBox* pList : {&notifying, &silent})
    {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(pList->GetWidget(), &out);
    }
    EXPECT_EQ((std::vector<UINT>{IDC_NOTIFYING}), m_parent.m_arrLeft);
}

TEST_F(ListBoxTest, AMultipleSelectionCountsListsAndSelectsRangesOfItems)
{
    CListBox single;
    CListBox multiple;
    ASSERT_TRUE(single.Create(WS_VISIBLE, CRect(0, 0, 100, 100), &m_parent, IDC_LIST));
    ASSERT_TRUE(
        multiple.Create(WS_VISIBLE | LBS_MULTIPLESEL, CRect(100, 0, 200, 100), &m_parent, IDC_LIST + 10));
    for (CListBox* pList : {&single, &multiple})
        for (const char* pszText : {"a", "b", "c", "d", "e"})
            pList->AddString(pszText);

    int aiIndexes[5] = {-7, -7, -7, -7, -7};
    EXPECT_EQ(LB_ERR, single.GetSelCount());
    EXPECT_EQ(LB_ERR, single.GetSelItems(5, aiIndexes));
    EXPECT_EQ(LB_ERR, single.SelItemRange(TRUE, 0, 2));

    EXPECT_EQ(0, multiple.GetSelCount());
    EXPECT_EQ(0, multiple.GetSelItems(5, aiIndexes));
    EXPECT_EQ(0, multiple.SelItemRange(TRUE, 1, 3));
    multiple.SetSel(0);
    EXPECT_EQ(4, multiple.GetSelCount());
    // Ascending order, and never more than asked for.
    EXPECT_EQ(2, multiple.GetSelItems(2, aiIndexes));
    EXPECT_EQ((std::vector<int>{0, 1, -7}), (std::vector<int>(aiIndexes, aiIndexes + 3)));
    EXPECT_EQ(4,
              static_cast<int>(multiple.SendMessage(LB_GETSELITEMS, 5, reinterpret_cast<LPARAM>(aiIndexes))));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), (std::vector<int>(aiIndexes, aiIndexes + 4)));
    // A range past the end stops at the last item; a reversed range is refused.
    EXPECT_EQ(0, multiple.SendMessage(LB_SELITEMRANGE, FALSE, MAKELPARAM(2, 40)));
    EXPECT_EQ(2, static_cast<int>(multiple.SendMessage(LB_GETSELCOUNT)));
    EXPECT_EQ(LB_ERR, multiple.SelItemRange(TRUE, 3, 1));
    EXPECT_EQ(LB_ERR, multiple.GetSelItems(1, nullptr));
    EXPECT_TRUE(m_parent.m_arrChanged.empty());
}

TEST_F(ListBoxTest, TheHorizontalExtentSetsTheScrollRangeOfAListThatScrolls)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | WS_HSCROLL, CRect(0, 0, 120, 100), &m_parent, IDC_LIST));
    m_parent.ShowWindow(SW_SHOW);
    list.AddString("short");
    EXPECT_EQ(0, list.GetHorizontalExtent());
    const auto* pWidget = static_cast<QListWidget*>(list.GetWidget());
    list.SetHorizontalExtent(500);
    EXPECT_EQ(500, list.GetHorizontalExtent());
    EXPECT_EQ(500 - pWidget->viewport()->width(), pWidget->horizontalScrollBar()->maximum());
    list.SetHorizontalExtent(-5);
    EXPECT_EQ(0, list.GetHorizontalExtent());
    EXPECT_EQ(0, pWidget->horizontalScrollBar()->maximum());
}

TEST_F(ListBoxTest, ADialogMakesListBoxesItDeclares)
{
    CDialog dialog;
    dialog.SetTemplateSize(200, 150);
    ASSERT_TRUE(dialog.AddItem("ListBox", "", LBS_SORT, {10, 10, 150, 120}, IDC_LIST));
    ASSERT_TRUE(dialog.Create(IDD_LISTS));
    auto* pList = dynamic_cast<CListBox*>(dialog.GetDlgItem(IDC_LIST));
    ASSERT_NE(nullptr, pList);
    pList->AddString("b");
    EXPECT_EQ(0, pList->AddString("a"));
    dialog.DestroyWindow();
}

TEST_F(ListBoxTest, WithoutAWindowEveryCallFails)
{
    CListBox list;
    EXPECT_EQ(LB_ERR, list.AddString("a"));
    EXPECT_EQ(LB_ERR, list.GetCount());
    EXPECT_EQ(LB_ERR, list.GetCurSel());
    EXPECT_EQ(LB_ERR, list.FindStringExact(-1, "a"));
    EXPECT_EQ(0, list.GetHorizontalExtent());
    EXPECT_EQ(nullptr, list.GetFont());
    EXPECT_FALSE(list.Create(0, CRect(0, 0, 10, 10), nullptr, IDC_LIST));
}
