#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QPushButton>
#include <QTreeWidget>

#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT IDC_PROBE_REPORT = 0x7E11;
constexpr UINT IDC_PROBE_TOGGLE = 0x7E12;

// A dialog with a report list and a push-like check box, noting the list's notifications.
class CReportDialog : public CDialog
{
public:
    CReportDialog()
    {
        SetTemplateSize(300, 200);
        AddItem("SysListView32", "", LVS_REPORT, CRect(5, 5, 295, 150), IDC_PROBE_REPORT);
        AddItem("Button", "Tick", BS_AUTOCHECKBOX | BS_PUSHLIKE, CRect(5, 160, 100, 190), IDC_PROBE_TOGGLE);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const auto* pNotification = reinterpret_cast<const NMLISTVIEW*>(lParam);
        if (pNotification->hdr.code == LVN_ITEMCHANGED && pNotification->hdr.idFrom == IDC_PROBE_REPORT)
            m_arrChanges.push_back(
                {pNotification->iItem, pNotification->uNewState, pNotification->uOldState});
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CONTEXTMENU)
            m_arrMenuWindows.push_back(reinterpret_cast<HWND>(wParam));
        return CDialog::WindowProc(message, wParam, lParam);
    }

    struct Change_t
    {
        int iItem;
        UINT uNewState;
        UINT uOldState;
        bool operator==(const Change_t&) const = default;
    };
    std::vector<Change_t> m_arrChanges;
    std::vector<HWND> m_arrMenuWindows;
};

using ListCtrlTest = FrameTest;
} // namespace

TEST_F(ListCtrlTest, ReportRowsKeepTheirTextsSelectionsAndColours)
{
    CReportDialog dialog;
    std::vector<CReportDialog::Change_t> arrChanges;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pList = dynamic_cast<CListCtrl*>(pDialog->GetDlgItem(IDC_PROBE_REPORT));
            ASSERT_NE(pList, nullptr);
            EXPECT_EQ(pList->InsertColumn(0, "File Name", LVCFMT_LEFT, 120), 0);
            EXPECT_EQ(pList->InsertColumn(1, "Images", LVCFMT_LEFT, 60), 1);
            EXPECT_EQ(pList->GetColumnWidth(0), 120);
            EXPECT_EQ(pList->GetColumnHeading(1), "Images");
            EXPECT_EQ(pList->InsertItem(0, "b.stp"), 0);
            EXPECT_EQ(pList->InsertItem(0, "a.stp"), 0);
            EXPECT_EQ(pList->InsertItem(9, "c.stp"), 2);
            EXPECT_TRUE(pList->SetItemText(1, 1, "12"));
            EXPECT_FALSE(pList->SetItemText(3, 1, "none"));
            EXPECT_EQ(pList->GetItemText(0, 0), "a.stp");
            EXPECT_EQ(pList->GetItemText(1, 1), "12");
            EXPECT_EQ(pList->GetItemText(7, 0), "");

            // The program's selections are told as the user's are, and several rows may be chosen.
            pList->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            pList->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
            pList->SetItemState(0, 0, LVIS_SELECTED);
            EXPECT_EQ(pList->GetSelectedCount(), 1u);
            EXPECT_EQ(pList->GetItemState(2, LVIS_SELECTED), LVIS_SELECTED);
            EXPECT_EQ(pList->GetNextItem(-1, LVNI_SELECTED), 2);
            EXPECT_EQ(pList->GetNextItem(2, LVNI_SELECTED), -1);
            EXPECT_EQ(pList->GetNextItem(0, 0), 1);

            EXPECT_EQ(pList->GetItemBackground(1), CListCtrl::CLR_DEFAULT);
            EXPECT_TRUE(pList->SetItemBackground(1, RGB(255, 255, 128)));
            EXPECT_EQ(pList->GetItemBackground(1), RGB(255, 255, 128));
            EXPECT_TRUE(pList->SetItemBackground(1, CListCtrl::CLR_DEFAULT));
            EXPECT_EQ(pList->GetItemBackground(1), CListCtrl::CLR_DEFAULT);

            auto* pToggle = dynamic_cast<CButton*>(pDialog->GetDlgItem(IDC_PROBE_TOGGLE));
            ASSERT_NE(pToggle, nullptr);
            EXPECT_TRUE(qobject_cast<QPushButton*>(pToggle->GetWidget()));
            pToggle->Click();
            EXPECT_EQ(pToggle->GetCheck(), BST_CHECKED);
            pToggle->SetCheck(BST_UNCHECKED);
            EXPECT_EQ(pToggle->GetCheck(), BST_UNCHECKED);

            arrChanges = dialog.m_arrChanges;
            EXPECT_TRUE(pList->DeleteAllItems());
            EXPECT_EQ(pList->GetItemCount(), 0);
            pDialog->EndDialog(IDOK);
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    SetDialogTestHook({});
    const UINT selected = LVIS_SELECTED;
    EXPECT_EQ(arrChanges, (std::vector<CReportDialog::Change_t>{
                              {0, selected, 0u}, {2, selected, 0u}, {0, 0u, selected}}));
}

TEST_F(ListCtrlTest, ARightClickOnTheListAsksItsDialogForTheMenuNamingTheList)
{
    CReportDialog dialog;
    HWND hList = nullptr;
    std::vector<HWND> arrMenuWindows;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            CWnd* pList = pDialog->GetDlgItem(IDC_PROBE_REPORT);
            ASSERT_NE(pList, nullptr);
            hList = pList->GetSafeHwnd();
            QWidget* pWidget = pList->GetWidget();
            const QPoint ptInside(20, 20);
            QContextMenuEvent event(QContextMenuEvent::Mouse, ptInside, pWidget->mapToGlobal(ptInside));
            QCoreApplication::sendEvent(pWidget, &event);
            arrMenuWindows = dialog.m_arrMenuWindows;
            pDialog->EndDialog(IDOK);
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    SetDialogTestHook({});
    ASSERT_NE(hList, nullptr);
    EXPECT_EQ(arrMenuWindows, std::vector<HWND>{hList});
}
