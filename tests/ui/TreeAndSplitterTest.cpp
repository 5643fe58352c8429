#include <gtest/gtest.h>

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QTreeWidgetItem>

#include <string>
#include <vector>

#include "common/GuiTest.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/SplitterWnd.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/Wnd.h"

namespace
{
constexpr UINT IDC_PROBE_TREE = 0x7E21;
constexpr UINT IDC_PROBE_LIST = 0x7E22;

// A window noting the notifications of its tree: code and the item's data.
class CTreeHost : public CWnd
{
public:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const auto* pNotification = reinterpret_cast<const NMTREEVIEW*>(lParam);
        if (pNotification->hdr.idFrom != IDC_PROBE_TREE)
            return CWnd::OnNotify(wParam, lParam, pResult);
        const TVITEM& item =
            pNotification->hdr.code == TVN_DELETEITEM ? pNotification->itemOld : pNotification->itemNew;
        m_arrNotices.push_back(std::to_string(static_cast<int>(pNotification->hdr.code)) + ":" +
                               std::to_string(static_cast<long long>(item.lParam)));
        if (pNotification->hdr.code == TVN_ITEMEXPANDING && m_pTree &&
            !m_pTree->GetItemState(item.hItem, TVIS_EXPANDEDONCE))
        {
            m_pTree->SetItemState(item.hItem, TVIS_EXPANDEDONCE, TVIS_EXPANDEDONCE);
            m_pTree->SetItemData(m_pTree->InsertItem("child", item.hItem), 3);
        }
        return TRUE;
    }
    std::vector<std::string> m_arrNotices;
    CTreeCtrl* m_pTree = nullptr;
};

std::string Code(UINT code, long long data)
{
    return std::to_string(static_cast<int>(code)) + ":" + std::to_string(data);
}

using TreeAndSplitterTest = GuiTest;
} // namespace

TEST_F(TreeAndSplitterTest, ATreeFillsAnItemAsItFirstExpandsAndTellsOfSelectionsAndDeletions)
{
    CTreeHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0, nullptr));
    CTreeCtrl tree;
    host.m_pTree = &tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_LINESATROOT, CRect(0, 0, 200, 200), &host, IDC_PROBE_TREE));
    const HTREEITEM hFirst = tree.InsertItem("first");
    const HTREEITEM hSecond = tree.InsertItem("second", TVI_ROOT, hFirst);
    tree.SetItemData(hFirst, 1);
    tree.SetItemData(hSecond, 2);
    tree.SetItemHasChildren(hFirst, TRUE);
    EXPECT_TRUE(tree.ItemHasChildren(hFirst));
    EXPECT_FALSE(tree.ItemHasChildren(hSecond));
    EXPECT_EQ(tree.GetRootItem(), hFirst);
    EXPECT_EQ(tree.GetNextSiblingItem(hFirst), hSecond);
    EXPECT_EQ(tree.GetChildItem(hFirst), nullptr);

    ASSERT_TRUE(tree.Expand(hFirst, TVE_EXPAND));
    const HTREEITEM hChild = tree.GetChildItem(hFirst);
    ASSERT_NE(hChild, nullptr);
    EXPECT_EQ(tree.GetItemText(hChild), "child");
    EXPECT_EQ(tree.GetParentItem(hChild), hFirst);
    tree.Expand(hFirst, TVE_COLLAPSE);
    tree.Expand(hFirst, TVE_EXPAND);
    EXPECT_EQ(tree.GetNextSiblingItem(hChild), nullptr) << "filled once";

    host.m_arrNotices.clear();
    tree.SelectItem(hSecond);
    EXPECT_EQ(tree.GetSelectedItem(), hSecond);
    tree.SelectItem(hSecond);
    EXPECT_EQ(host.m_arrNotices, (std::vector<std::string>{Code(TVN_SELCHANGED, 2)}))
        << "one notice a change";
    host.m_arrNotices.clear();
    tree.DeleteAllItems();
    EXPECT_EQ(host.m_arrNotices, (std::vector<std::string>{Code(TVN_DELETEITEM, 3), Code(TVN_DELETEITEM, 1),
                                                           Code(TVN_DELETEITEM, 2)}));
    EXPECT_EQ(tree.GetRootItem(), nullptr);
    host.DestroyWindow();
}

TEST_F(TreeAndSplitterTest, ASplitterGivesEachTrackItsIdealSizeAndTheLastOneTheRest)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0, nullptr));
    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(&host, 3, 2, WS_CHILD | WS_VISIBLE, 0x7E30));
    CWnd pane;
    ASSERT_TRUE(pane.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), &splitter,
                              splitter.IdFromRowCol(1, 0), nullptr));
    EXPECT_EQ(splitter.GetPane(1, 0), &pane);
    EXPECT_EQ(splitter.GetPane(0, 1), nullptr);
    EXPECT_EQ(splitter.GetPane(3, 0), nullptr);
    splitter.SetRowInfo(0, 100, 0);
    splitter.SetRowInfo(1, 80, 0);
    splitter.SetColumnInfo(0, 150, 0);
    splitter.MoveWindow(0, 0, 400, 300);
    int iCurrent = 0;
    int iMinimum = 0;
    splitter.GetRowInfo(2, iCurrent, iMinimum);
    EXPECT_EQ(iCurrent, 300 - 100 - 80 - 2 * CSplitterWnd::SPLITTER_BAR);
    splitter.GetColumnInfo(1, iCurrent, iMinimum);
    EXPECT_EQ(iCurrent, 400 - 150 - CSplitterWnd::SPLITTER_BAR);
    CRect rect;
    pane.GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 150);
    EXPECT_EQ(rect.Height(), 80);
    // A minimum above the ideal wins; a window too small leaves the last track nothing.
    splitter.SetRowInfo(0, 10, 40);
    splitter.MoveWindow(0, 0, 400, 100);
    splitter.GetRowInfo(0, iCurrent, iMinimum);
    EXPECT_EQ(iCurrent, 40);
    EXPECT_EQ(iMinimum, 40);
    splitter.GetRowInfo(2, iCurrent, iMinimum);
    EXPECT_EQ(iCurrent, 100 - 40 - 2 * CSplitterWnd::SPLITTER_BAR - 48);
    host.DestroyWindow();
}

TEST_F(TreeAndSplitterTest, AListSortsItsRowsByTheirDataKeepingTheSelection)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0, nullptr));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 200), &host, IDC_PROBE_LIST));
    list.InsertColumn(0, "Name");
    for (const char* pszName : {"c", "a", "b"})
    {
        const int iRow = list.InsertItem(list.GetItemCount(), pszName);
        list.SetItemData(iRow, static_cast<DWORD_PTR>(pszName[0]));
    }
    EXPECT_EQ(list.GetItemData(5), 0u);
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    const auto Descending = [](LPARAM a, LPARAM b, LPARAM) { return a < b ? 1 : (a > b ? -1 : 0); };
    ASSERT_TRUE(list.SortItems(Descending, 0));
    EXPECT_EQ(list.GetItemText(0, 0), "c");
    EXPECT_EQ(list.GetItemText(2, 0), "a");
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0) << "c stays selected";
    EXPECT_EQ(list.GetItemData(1), static_cast<DWORD_PTR>('b'));
    host.DestroyWindow();
}

TEST_F(TreeAndSplitterTest, ATreesItemsShowTheFirstPictureOfItsListOrTheOneTheyAreGiven)
{
    CTreeHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0, nullptr));
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_LINESATROOT, CRect(0, 0, 200, 200), &host, IDC_PROBE_TREE));
    const HTREEITEM hFolder = tree.InsertItem("folder");
    // A strip of two pictures: red, then blue.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap strip;
    ASSERT_TRUE(strip.CreateBitmap(32, 16, 1, 32, nullptr));
    CBitmap* pOld = dc.SelectObject(&strip);
    dc.FillSolidRect(0, 0, 16, 16, RGB(255, 0, 0));
    dc.FillSolidRect(16, 0, 16, 16, RGB(0, 0, 255));
    dc.SelectObject(pOld);
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR16 | ILC_MASK, 2, 0));
    ASSERT_EQ(images.Add(&strip, RGB(0, 128, 128)), 0);
    const auto shown = [](HTREEITEM hItem)
    {
        const QImage picture = reinterpret_cast<QTreeWidgetItem*>(hItem)->icon(0).pixmap(16, 16).toImage();
        return picture.isNull() ? QColor() : picture.pixelColor(8, 8);
    };
    const QColor folderIcon = shown(hFolder);
    EXPECT_EQ(tree.SetImageList(&images, TVSIL_NORMAL), nullptr);
    EXPECT_EQ(shown(hFolder), QColor(255, 0, 0)) << "an item shows the first picture of a new list";
    const HTREEITEM hChannel = tree.InsertItem("channel", hFolder);
    EXPECT_EQ(shown(hChannel), QColor(255, 0, 0));
    ASSERT_TRUE(tree.SetItemImage(hChannel, 1, 1));
    EXPECT_EQ(shown(hChannel), QColor(0, 0, 255));
    int nImage = -1;
    int nSelected = -1;
    ASSERT_TRUE(tree.GetItemImage(hChannel, nImage, nSelected));
    EXPECT_EQ(nImage, 1);
    EXPECT_EQ(tree.SetImageList(nullptr, TVSIL_NORMAL), &images);
    EXPECT_EQ(shown(hFolder), folderIcon) << "without a list the folder icons come back";
    tree.DestroyWindow();
    host.DestroyWindow();
}
