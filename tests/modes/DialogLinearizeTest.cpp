#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "acquisition/NonLinearData.h"
#include "common/GuiTest.h"
#include "common/MessageBoxRecorder.h"
#include "common/ModalSteps.h"
#include "common/TemporaryFolder.h"
#include "controls/NumericEdit.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/Measure.h"
#include "modes/calibration/DialogLinearize.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"

namespace
{
constexpr DWORD FIT_BOUND_MS = 60000;

// A bowed calibration line in volts, 75 samples a line, scanned forward and up.
std::unique_ptr<CImageSTM> MakeBowedLine()
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(4, 32);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 32; ++c)
            pImage->m_mxData[r][c] = 0.001 * c * c;
    pImage->SetXAmplitude(CMeasure(1000.0, "nm"));
    pImage->SetYAmplitude(CMeasure(1000.0, "nm"));
    pImage->SetXCalibration(CMeasure(100.0, "nm/V"));
    pImage->SetZAmplitude(CMeasure(1.0, "V"));
    pImage->UpdateZAmplitude();
    pImage->SetXFrequency(CMeasure(10.0, "Hz"));
    pImage->SetSamplingFrequency(1500.0);
    pImage->SetXScanDirection(1);
    pImage->SetYScanDirection(1);
    return pImage;
}

// The main settings in a file of the test's own; every box answered and kept.
class DialogLinearizeTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        const std::string path = m_folder.WriteFile("Main.ini", "");
        m_pIni = std::make_unique<CIniFile>(path.c_str(), "");
        m_pIni->m_bWarningsOff = true;
        m_pIni->m_bSaveOnDestroy = false;
        SetIniFile(m_pIni.get());
        RecordMessageBoxes(&m_arrTexts);
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SetDialogTestHook({});
        SetIniFile(nullptr);
        GuiTest::TearDown();
    }
    INT_PTR Run(const CImageSTM& image, const std::function<void(CDialogLinearize&)>& steps)
    {
        CDialogLinearize dialog(CDialogLinearize::MODE_EXPONENTIAL, nullptr);
        dialog.SetImage(&image);
        return RunModalSteps(dialog, steps);
    }
    static void Press(CDialog& dialog, UINT nID) { dialog.SendMessage(WM_COMMAND, nID, 0); }
    static bool IsEnabled(CDialog& dialog, UINT nID)
    {
        return dialog.GetDlgItem(static_cast<int>(nID))->IsWindowEnabled() != FALSE;
    }
    static CString Text(CDialog& dialog, UINT nID)
    {
        CString strText;
        dialog.GetDlgItemText(static_cast<int>(nID), strText);
        return strText;
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pIni;
    std::vector<CString> m_arrTexts;
};
} // namespace

TEST_F(DialogLinearizeTest, TheFitRunsOnTheWorkerAndItsCAndIGoToTheSettingsWithoutAnAcquisition)
{
    const auto pImage = MakeBowedLine();
    double lfC = 0.0;
    double lfI = 0.0;
    EXPECT_EQ(Run(*pImage,
                  [&](CDialogLinearize& dialog)
                  {
                      Press(dialog, IDC_BUTTON_FIT);
                      EXPECT_TRUE(dialog.IsFitRunning());
                      // Closing is held while the fit runs.
                      EXPECT_FALSE(IsEnabled(dialog, IDCANCEL));
                      ASSERT_TRUE(PumpMessagesUntil([&] { return !dialog.IsFitRunning(); }, FIT_BOUND_MS));
                      PumpMessagesUntil([] { return false; }, 50);
                      EXPECT_EQ(Text(dialog, IDC_BUTTON_FIT), "Non Linear Fit");
                      EXPECT_TRUE(IsEnabled(dialog, IDCANCEL));
                      lfC = dialog.GetC();
                      lfI = dialog.GetI();
                      Press(dialog, IDC_BUTTON_COPY_C_I_TO_ACQUISITION);
                      Press(dialog, IDCANCEL);
                  }),
              IDCANCEL);
    EXPECT_GT(lfC, 0.0);
    EXPECT_NE(lfI, 0.0);
    // The settings file keeps numbers to six significant digits.
    EXPECT_NEAR(m_pIni->GetNumber(CNonLinearData::SECTION, CNonLinearData::KEY_C), lfC, 1e-5 * lfC);
    EXPECT_NEAR(m_pIni->GetNumber(CNonLinearData::SECTION, CNonLinearData::KEY_I), lfI,
                1e-5 * std::fabs(lfI));
    EXPECT_TRUE(m_arrTexts.empty());
}

TEST_F(DialogLinearizeTest, StopEndsTheFitAtOnceAndTheCEditHoldsTenThousandTimesC)
{
    const auto pImage = MakeBowedLine();
    Run(*pImage,
        [&](CDialogLinearize& dialog)
        {
            Press(dialog, IDC_BUTTON_FIT);
            Press(dialog, IDC_BUTTON_FIT);
            EXPECT_FALSE(dialog.IsFitRunning());
            EXPECT_TRUE(IsEnabled(dialog, IDCANCEL));
            EXPECT_EQ(Text(dialog, IDC_BUTTON_FIT), "Non Linear Fit");
            dialog.GetDlgItem(static_cast<int>(IDC_EDIT1_COEA0))->SetWindowText("5");
            EXPECT_DOUBLE_EQ(dialog.GetC(), 0.0005);
            Press(dialog, IDCANCEL);
        });
}

TEST_F(DialogLinearizeTest, AnImageWithoutScanDirectionsIsAssumedForwardAndDownAndAMapOfPointsIsNotFitted)
{
    auto pImage = MakeBowedLine();
    CImageHeader* pHeader = pImage->GetHeader();
    pHeader->RemoveKey(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_X_SCANNING_DIRECTION);
    pHeader->RemoveKey(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_Y_SCANNING_DIRECTION);
    for (int c = 0; c < 32; ++c)
        pImage->m_mxData[0][c] = c % 2 ? 1.0 : 10000.0;
    for (int r = 1; r < 4; ++r)
        for (int c = 0; c < 32; ++c)
            pImage->m_mxData[r][c] = 1.0;
    Run(*pImage,
        [&](CDialogLinearize& dialog)
        {
            EXPECT_FALSE(IsEnabled(dialog, IDC_BUTTON_FIT));
            Press(dialog, IDCANCEL);
        });
    EXPECT_EQ(m_arrTexts, (std::vector<CString>{"X direction not found in header. We will assume \"Forward\"",
                                                "Y direction not found in header. We will assume \"Down\""}));
}
