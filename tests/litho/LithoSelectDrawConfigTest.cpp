#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "LithoFaceTest.h"
#include "litho/DialogSelectLithoDrawConfig.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"

namespace
{
class LithoSelectDrawConfigTest : public LithoFaceTest
{
protected:
    LithoSelectDrawConfigTest() { m_bShowFace = false; }
    void TearDown() override
    {
        SetDialogTestHook({});
        LithoFaceTest::TearDown();
    }
    // Runs the dialog, pressing the button; the entries it listed.
    std::vector<CString> Run(CDialogSelectLithoDrawConfig* pDialog, UINT nButton, INT_PTR* pResult)
    {
        std::vector<CString> arrListed;
        SetDialogTestHook(
            [&arrListed, nButton](CDialog* pShown)
            {
                auto* pSelect = dynamic_cast<CDialogSelectLithoDrawConfig*>(pShown);
                ASSERT_NE(pSelect, nullptr);
                CString caption;
                pShown->GetWindowText(caption);
                EXPECT_EQ(caption, "Select a litho draw configuration");
                CComboBox* pCombo = pSelect->GetComboBox();
                for (int i = 0; i < pCombo->GetCount(); ++i)
                {
                    CString entry;
                    pCombo->GetLBText(i, entry);
                    arrListed.push_back(entry);
                }
                if (pCombo->GetCount() > 0)
                {
                    EXPECT_EQ(pCombo->GetCurSel(), 0);
                }
                pShown->SendMessage(WM_COMMAND, nButton);
            });
        *pResult = pDialog->DoModal();
        return arrListed;
    }
};
} // namespace

TEST_F(LithoSelectDrawConfigTest, OnlyConfigurationsWithBothFilesAreListedOnceInLowerCase)
{
    for (const auto& entry : std::filesystem::directory_iterator(LithoFolder()))
        std::filesystem::remove_all(entry.path());
    // An empty folder: OK yields no name.
    INT_PTR result = 0;
    CDialogSelectLithoDrawConfig empty;
    EXPECT_TRUE(Run(&empty, IDOK, &result).empty());
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(empty.GetSelectedName(), "");

    for (const char* name : {"A_Start.conf", "a_finish.conf", "x_start.conf", "b_start.conf",
                             "b_start_old.conf", "b_finish.conf", "notes.conf", "c_finish.conf"})
        WriteLithoFile(name, "begin\r\nend\r\n");
    CDialogSelectLithoDrawConfig chosen;
    std::vector<CString> listed = Run(&chosen, IDOK, &result);
    const CString first = listed.empty() ? CString() : listed[0];
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<CString>{"a", "b"}));
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(chosen.GetSelectedName(), first);

    CDialogSelectLithoDrawConfig cancelled;
    EXPECT_EQ(Run(&cancelled, IDCANCEL, &result).size(), 2u);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(cancelled.GetSelectedName(), "");
}
