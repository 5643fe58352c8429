#include <gtest/gtest.h>

#include <functional>

#include "acquisition/2ndHeadSettings.h"
#include "common/GuiTest.h"
#include "common/ModalSteps.h"
#include "controls/NumericColorEdit.h"
#include "modes/calibration/Dialog2ndHead.h"
#include "platform/ui/Dialog.h"
#include "resources/Resource.h"

namespace
{
class Dialog2ndHeadTest : public GuiTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook({});
        GuiTest::TearDown();
    }
    INT_PTR Run(const std::function<void(CDialog2ndHead&)>& steps)
    {
        CDialog2ndHead dialog;
        return RunModalSteps(dialog, steps);
    }
};
} // namespace

TEST_F(Dialog2ndHeadTest, WithoutAnAcquisitionItShowsTheDefaultsAndOkKeepsNothing)
{
    ASSERT_EQ(Get2ndHeadSettings(), nullptr);
    const INT_PTR result = Run(
        [](CDialog2ndHead& dialog)
        {
            CString strCaption;
            dialog.GetWindowText(strCaption);
            EXPECT_EQ(strCaption, "Second Head Settings");
            for (int i = 0; i < CDialog2ndHead::CALIBRATIONS; ++i)
                EXPECT_DOUBLE_EQ(dialog.GetCalibrationEdit(i)->GetValue(), 1.0) << i;
            EXPECT_EQ(dialog.IsDlgButtonChecked(static_cast<int>(IDC_CHECK_FEEDBACK_ON_AT_STARTUP)),
                      BST_UNCHECKED);
            for (UINT nID :
                 {ID_COMBO_NORMAL_FORCE_CHANNEL2, ID_COMBO_LATERAL_FORCE_CHANNEL2, ID_COMBO_SUM_CHANNEL2})
                EXPECT_FALSE(dialog.GetDlgItem(static_cast<int>(nID))->IsWindowEnabled()) << nID;
            // Enter applies the edit's value without closing the dialog.
            CNumericColorEdit* pZ = dialog.GetCalibrationEdit(CDialog2ndHead::CALIBRATION_Z);
            pZ->SetValue(-4.0);
            EXPECT_TRUE(pZ->IsModified());
            dialog.SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(static_cast<CNumericEdit*>(pZ)));
            EXPECT_FALSE(pZ->IsModified());
            dialog.SendMessage(WM_COMMAND, IDOK, 0);
            EXPECT_TRUE(dialog.IsWindowVisible());
            dialog.SendMessage(WM_COMMAND, ID_OK, 0);
        });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Get2ndHeadSettings(), nullptr);
}
