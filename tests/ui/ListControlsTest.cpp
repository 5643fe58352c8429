#include <gtest/gtest.h>

#include <QListWidget>

#include <vector>

#include "platform/kits/IconListBox.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT IDC_PROBE_LIST = 0x7E01;

// A dialog whose list box a check list takes over, noting the notifications it hears.
class CCheckDialog : public CDialog
{
public:
    CCheckDialog()
    {
        SetTemplateSize(200, 200);
        AddItem("ListBox", "", LBS_NOTIFY, CRect(5, 5, 195, 195), IDC_PROBE_LIST);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        return m_list.SubclassDlgItem(IDC_PROBE_LIST, this);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == IDC_PROBE_LIST)
            m_arrCodes.push_back(HIWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }

    CCheckListBox m_list;
    std::vector<UINT> m_arrCodes;
};

using ListControlsTest = FrameTest;

TEST_F(ListControlsTest, OnlyTheUsersTicksAreToldToTheParent)
{
    CCheckDialog dialog;
    int nCheckChanges = 0;
    int nChecked = -1;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            CCheckListBox& list = dialog.m_list;
            list.AddString("Image Processes Toolbar");
            list.AddString("Image Filters Toolbar");
            list.SetCheck(1, 1);
            EXPECT_EQ(list.GetCheck(0), 0);
            EXPECT_EQ(list.GetCheck(1), 1);
            EXPECT_EQ(list.GetCheck(2), LB_ERR);
            // A tick by the user, where the program's own were silent.
            qobject_cast<QListWidget*>(list.GetWidget())->item(0)->setCheckState(Qt::Checked);
            nChecked = list.GetCheck(0);
            for (const UINT nCode : dialog.m_arrCodes)
                nCheckChanges += nCode == CLBN_CHKCHANGE ? 1 : 0;
            pDialog->EndDialog(IDOK);
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    SetDialogTestHook({});
    EXPECT_EQ(nCheckChanges, 1);
    EXPECT_EQ(nChecked, 1);
}

TEST_F(ListControlsTest, WorkWaitsForTheEndOfTheModalLoops)
{
    CCheckDialog dialog;
    std::vector<int> arrOrder;
    bool bModalInside = false;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            bModalInside = IsModalDialogRunning() != FALSE;
            RunAfterModalDialogs([&] { arrOrder.push_back(2); });
            PumpPendingMessages();
            arrOrder.push_back(1);
            pDialog->EndDialog(IDOK);
        });
    dialog.DoModal();
    SetDialogTestHook({});
    EXPECT_TRUE(bModalInside);
    EXPECT_FALSE(IsModalDialogRunning());
    EXPECT_TRUE(PumpMessagesUntil([&] { return arrOrder.size() == 2; }, 10000));
    EXPECT_EQ(arrOrder, (std::vector<int>{1, 2}));
    // Without a modal loop the work runs on a later turn.
    RunAfterModalDialogs([&] { arrOrder.push_back(3); });
    EXPECT_EQ(arrOrder.size(), 2u);
    EXPECT_TRUE(PumpMessagesUntil([&] { return arrOrder.size() == 3; }, 10000));
}

TEST_F(ListControlsTest, IconListItemsKeepTheirImagesAndColours)
{
    CIconListBox list;
    CFrameWnd* pParent = Keep(new CFrameWnd);
    ASSERT_TRUE(pParent->Create(nullptr, "Icons"));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), pParent, IDC_PROBE_LIST));
    EXPECT_EQ(list.AddString("Flatten", 3), 0);
    EXPECT_EQ(list.AddString("Separator 1", -1), 1);
    EXPECT_EQ(list.GetItemImage(0), 3);
    EXPECT_EQ(list.GetItemImage(1), -1);
    EXPECT_EQ(list.GetItemImage(5), -1);
    list.SetItemColor(1, ICON_LIST_BOX_RED);
    EXPECT_EQ(list.GetItemColor(1), ICON_LIST_BOX_RED);
    EXPECT_NE(list.GetItemColor(0), ICON_LIST_BOX_RED);
    list.DestroyWindow();
}
} // namespace
