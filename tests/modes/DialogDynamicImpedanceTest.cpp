#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "LockInTestFixture.h"
#include "acquisition/DynamicImpedanceData.h"
#include "acquisition/GlobalAccessors.h"
#include "common/MessageBoxRecorder.h"
#include "console/TopoDlgBar.h"
#include "data/Curve.h"
#include "devices/DynamicMessages.h"
#include "modes/DialogDynamicImpedance.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
constexpr double F0 = 100000.0;
constexpr double Q = 300.0;

// The impedance panel of DSP unit 0 on a board whose cantilever resonates at 100 kHz, opened
// modally, with the document's impedance settings; boxes recorded and answered OK.
class DialogDynamicImpedanceTest : public LockInTest
{
protected:
    void SetUp() override
    {
        LockInTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        RecordMessageBoxes(&m_arrBoxes);
        SetResonatingCantilever(F0, Q);
        Unit(0).Initialize();
        Unit(0).SetIsDynamicImpedance(true);
        Unit(0).SetFactorFrom1stDynamic(-1.0);
        SetDynamicImpedanceData(&m_data);
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        SetMessageBoxTestHook({});
        SetDynamicImpedanceData(nullptr);
        LockInTest::TearDown();
    }
    void Run(const std::function<void(CDialogDynamicImpedance&)>& act)
    {
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                act(*static_cast<CDialogDynamicImpedance*>(pDialog));
                pDialog->EndDialog(IDCANCEL);
            });
        CDialogDynamicImpedance dialog(&Unit(0), nullptr);
        dialog.DoModal();
        SetDialogTestHook({});
    }
    static bool IsShown(CDialog& dialog, int nID)
    {
        return dialog.GetDlgItem(nID)->IsWindowVisible() != FALSE;
    }
    static bool IsEnabled(CDialog& dialog, int nID)
    {
        return dialog.GetDlgItem(nID)->IsWindowEnabled() != FALSE;
    }
    static CString Text(CDialog& dialog, int nID)
    {
        CString strText;
        dialog.GetDlgItemText(nID, strText);
        return strText;
    }

    CDynamicImpedanceData m_data;
    std::vector<CString> m_arrBoxes;
};
} // namespace

TEST_F(DialogDynamicImpedanceTest, ItOpensInTheCalibrationLayoutWithThePointsOfPowersOfTwo)
{
    m_data.m_iNumberOfPoints = 64;
    Run(
        [&](CDialogDynamicImpedance& dialog)
        {
            CString strTitle;
            dialog.GetWindowText(strTitle);
            EXPECT_EQ(strTitle, "Dynamic - Impedance");
            std::vector<CString> arrItems;
            for (int i = 0; i < dialog.GetPointsCombo().GetCount(); ++i)
            {
                CString strItem;
                dialog.GetPointsCombo().GetLBText(i, strItem);
                arrItems.push_back(strItem);
            }
            EXPECT_EQ(arrItems, (std::vector<CString>{"2", "4", "8", "16", "32", "64", "128", "256", "512",
                                                      "1024", "2048", "4096"}));
            EXPECT_EQ(dialog.GetPointsCombo().GetCurSel(), 5);
            // Calibration: the sweep buttons and the phase go, the spectroscopy waits for a calibration.
            EXPECT_TRUE(IsShown(dialog, IDC_DYNAMIC_EDIT_PHASE));
            EXPECT_FALSE(IsShown(dialog, IDC_COMBO_POINTS));
            EXPECT_FALSE(IsShown(dialog, IDC_DYNAMIC_BUTTON_TUNE));
            EXPECT_FALSE(IsShown(dialog, IDC_DYNAMIC_BUTTON_XY));
            EXPECT_TRUE(IsShown(dialog, IDC_DYNAMIC_BUTTON_XY_IM));
            EXPECT_TRUE(IsEnabled(dialog, IDC_DYNAMIC_BUTTON_LINEAR_SCAN));
            EXPECT_FALSE(IsEnabled(dialog, IDC_BUTTON_SPECT));
            EXPECT_FALSE(IsEnabled(dialog, IDC_RADIO_IM_SPECTROSCOPY));
            EXPECT_EQ(Text(dialog, IDC_DYNAMIC_TEXT_AMPLITUDE), "Calibrated Phase Shift:");
        });
}

TEST_F(DialogDynamicImpedanceTest, TheSpectroscopyLayoutShowsTheStoredFeedbackAndStoresThePointsChosen)
{
    m_data.m_bFeedback = false;
    Run(
        [&](CDialogDynamicImpedance& dialog)
        {
            dialog.CheckDlgButton(IDC_RADIO_IM_CALIBRATION, BST_UNCHECKED);
            dialog.CheckDlgButton(IDC_RADIO_IM_SPECTROSCOPY, BST_CHECKED);
            dialog.SendMessage(WM_COMMAND, IDC_RADIO_IM_SPECTROSCOPY, 0);
            EXPECT_TRUE(IsShown(dialog, IDC_COMBO_POINTS));
            EXPECT_TRUE(IsShown(dialog, IDC_LABEL_POINTS));
            EXPECT_FALSE(IsShown(dialog, IDC_DYNAMIC_EDIT_PHASE));
            EXPECT_FALSE(IsEnabled(dialog, IDC_DYNAMIC_BUTTON_LINEAR_SCAN));
            EXPECT_TRUE(IsEnabled(dialog, IDC_BUTTON_SPECT));
            EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_RADIO_FEEDBACK_OFF));
            EXPECT_EQ(Text(dialog, IDC_DYNAMIC_STATIC_DELAY), "Samples/Point:");
            EXPECT_EQ(Text(dialog, IDC_DYNAMIC_TEXT_EXTRA_CHANNEL), "Y Calibrated:");
            dialog.GetPointsCombo().SetCurSel(2);
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_POINTS, CBN_SELCHANGE),
                               reinterpret_cast<LPARAM>(dialog.GetPointsCombo().GetSafeHwnd()));
            EXPECT_EQ(m_data.m_iNumberOfPoints, 8);
            dialog.SendMessage(WM_COMMAND, IDC_RADIO_FEEDBACK_ON, 0);
            EXPECT_TRUE(m_data.m_bFeedback);
            dialog.SendMessage(WM_COMMAND, IDC_BUTTON_DYNAMIC_DEFAULT_VALUES, 0);
            EXPECT_EQ(Unit(0).m_lfMinFreq, 1.0);
            EXPECT_EQ(Unit(0).m_lfMaxFreq, 1000000.0);
        });
}

TEST_F(DialogDynamicImpedanceTest, TheEvaluationTakesTheStoredStepAndNeverReadsPastTheSweep)
{
    CLockIn& unit = Unit(0);
    // A sweep of four points into buffers of four: the stored 256 are not read.
    unit.SetNumLogPoints(1);
    unit.SetLinearScanPoints(4);
    // The panel makes the unit's curves and buffers, and frees them when it goes.
    const CDialogDynamicImpedance panel(&unit, nullptr);
    unit.m_lfMinFreq = 99000.0;
    unit.m_lfMaxFreq = 101000.0;
    unit.SetThreadAction(8);
    ASSERT_TRUE(unit.LinearFrequencyScan());
    ASSERT_EQ(unit.GetSweptPoints(), 4);
    ASSERT_EQ(unit.GetSweepDataSize(), 4);
    ASSERT_NE(unit.GetCurvePhase(), nullptr);
    const int iPeak = CDialogDynamicImpedance::EvaluateSpectroscopy(unit, 256, 1000.0, 3000.0, nullptr);
    EXPECT_GE(iPeak, 0);
    EXPECT_LT(iPeak, 4);
    EXPECT_EQ(unit.GetCurvePhase()->GetNumberOfPoints(0), 4);

    // Two points: the frequencies are the first and the middle of the range.
    EXPECT_GE(CDialogDynamicImpedance::EvaluateSpectroscopy(unit, 2, 1000.0, 3000.0, nullptr), 0);
    const CCurve* pXY = unit.GetCurvePhase();
    ASSERT_EQ(pXY->GetNumberOfLines(), 2);
    ASSERT_EQ(pXY->GetNumberOfPoints(0), 2);
    EXPECT_DOUBLE_EQ(pXY->GetX(0, 0), 1000.0);
    EXPECT_DOUBLE_EQ(pXY->GetX(0, 1), 2000.0);
    EXPECT_EQ(unit.GetCurvePhaseShift()->GetNumberOfPoints(0), 2);
    EXPECT_EQ(unit.GetCurveGainShift()->GetNumberOfPoints(0), 2);

    // Nothing swept: nothing evaluated.
    EXPECT_EQ(CDialogDynamicImpedance::EvaluateSpectroscopy(unit, 0, 1000.0, 3000.0, nullptr), -1);
}
