#include <gtest/gtest.h>

#include "common/GuiTest.h"
#include "platform/ui/Dialog.h"
#include "process/DialogRotating.h"
#include "resources/Resource.h"

using DialogRotatingTest = GuiTest;

TEST_F(DialogRotatingTest, EachButtonStoresItsDirectionAndClosesWithOK)
{
    const struct
    {
        UINT nButton;
        INT_PTR result;
        int type;
    } cases[] = {
        {ID_VERTICAL, IDOK, CDialogRotating::ROTATION_VERTICAL},
        {ID_HORIZONTAL, IDOK, CDialogRotating::ROTATION_HORIZONTAL},
        // Closing without a choice keeps the horizontal default and is no OK.
        {IDCANCEL, IDCANCEL, CDialogRotating::ROTATION_HORIZONTAL},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.nButton);
        CDialogRotating dialog;
        CString title, horizontal, vertical;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                pDialog->GetWindowText(title);
                pDialog->GetDlgItem(ID_HORIZONTAL)->GetWindowText(horizontal);
                pDialog->GetDlgItem(ID_VERTICAL)->GetWindowText(vertical);
                CWnd* pButton = pDialog->GetDlgItem(test.nButton);
                pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(test.nButton, BN_CLICKED),
                                     reinterpret_cast<LPARAM>(pButton ? pButton->m_hWnd : nullptr));
            });
        EXPECT_EQ(dialog.DoModal(), test.result);
        SetDialogTestHook({});
        EXPECT_EQ(dialog.GetRotationType(), test.type);
        EXPECT_EQ(title, "Filtering Rotation");
        EXPECT_EQ(horizontal, "Horizontal");
        EXPECT_EQ(vertical, "Vertical");
    }
}
