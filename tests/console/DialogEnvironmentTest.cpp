#include "console/DialogEnvironment.h"
#include "common/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include <atomic>
#include <memory>
#include <vector>

#include "acquisition/SavingOptions.h"
#include "common/GuiTest.h"
#include "console/DockedBarHost.h"
#include "controls/NumericColorEdit.h"
#include "data/ButtonPreview.h"
#include "data/Curve.h"
#include "devices/TemperatureController.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Time.h"

namespace
{
// The head's sensors as their polling thread left them: the values a test sets.
class CTestEnvironmentData : public CTemperatureController
{
public:
    CTestEnvironmentData() : CTemperatureController("Environment Data Test") {}
    void Store(double lfTemperature, double lfHumidity)
    {
        m_lfTemperature[0] = lfTemperature;
        m_lfSecondValue = lfHumidity;
    }
};

std::atomic<ULONGLONG> s_ulNow{1000000};
ULONGLONG TestClock()
{
    return s_ulNow;
}

// The bar in a frame window of its own under Qt offscreen, over the test source, the clock the
// test's, boxes recorded and answered OK, and the saving options writing into a private folder.
class DialogEnvironmentTest : public GuiTest, protected CDockedBarHost<CDialogEnvironment>
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        SetClockHook(&TestClock);
        RecordMessageBoxes(&m_arrBoxes);
        char szFolder[] = "/tmp/zolt-environment-XXXXXX";
        ASSERT_NE(mkdtemp(szFolder), nullptr);
        m_strFolder = szFolder;
        m_options.SetFolder(m_strFolder);
        m_options.SetName("env");
        m_options.SetNumber("0007");
        SetSavingOptions(&m_options);
        m_source.Store(21.5, 40.0);
        m_source.SetUpdatePeriod(5.0);
        ASSERT_TRUE(OpenFrame());
    }
    void TearDown() override
    {
        CloseBarAndFrame();
        SetSavingOptions(nullptr);
        SetMessageBoxTestHook({});
        SetClockHook(nullptr);
        ASSERT_EQ(system(("rm -rf '" + std::string(m_strFolder.GetString()) + "'").c_str()), 0);
        GuiTest::TearDown();
    }
    void MakeBar()
    {
        m_pBar = std::make_unique<CDialogEnvironment>(&m_source);
        ASSERT_TRUE(CreateBar(IDD_DIALOG_ENVIRONMENT));
    }
    void Command(UINT nID) { m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    void Tick() { m_pBar->SendMessage(WM_TIMER, ENVIRONMENT_TIMER_ID, 0); }
    bool IsEnabled(UINT nID)
    {
        m_pBar->OnUpdateCmdUI(m_pWindow, FALSE);
        return m_pBar->GetDlgItem(static_cast<int>(nID))->IsWindowEnabled() != FALSE;
    }
    CString Text(UINT nID)
    {
        CString strText;
        m_pBar->GetDlgItemText(static_cast<int>(nID), strText);
        return strText;
    }

    CTestEnvironmentData m_source;
    CSavingOptions m_options;
    CString m_strFolder;
    std::vector<CString> m_arrBoxes;
};
} // namespace

TEST_F(DialogEnvironmentTest, TheBarShowsThePolledValuesAndSetsThePeriod)
{
    ASSERT_NO_FATAL_FAILURE(MakeBar());
    CString strTitle;
    m_pBar->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Environment");
    EXPECT_DOUBLE_EQ(m_pBar->GetTemperatureEdit()->GetValue(), 21.5);
    EXPECT_DOUBLE_EQ(m_pBar->GetHumidityEdit()->GetValue(), 40.0);
    EXPECT_TRUE(m_pBar->GetTemperatureEdit()->IsReadOnly());
    EXPECT_EQ(m_pBar->IsDlgButtonChecked(static_cast<int>(IDC_CHECK_ENVIRONMENT_UPDATE)), BST_CHECKED);
    EXPECT_TRUE(IsEnabled(IDC_EDIT_ENVIRONMENT_PERIOD));
    EXPECT_EQ(m_pBar->GetPreview()->GetGraph(), m_pBar->GetTemperatureCurve());

    // The polling thread's notice shows its last values.
    m_source.Store(22.25, 41.5);
    EXPECT_EQ(m_pBar->SendMessage(WM_TEMPERATURE_VALUES_UPDATED, 0, 0), 0);
    EXPECT_DOUBLE_EQ(m_pBar->GetTemperatureEdit()->GetValue(), 22.3);
    EXPECT_DOUBLE_EQ(m_pBar->GetHumidityEdit()->GetValue(), 41.5);

    // A period entered goes to the source in whole seconds; the minimum 1 holds.
    m_pBar->GetUpdatePeriodEdit()->SetValue(12.0);
    m_pBar->SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(m_pBar->GetUpdatePeriodEdit()));
    EXPECT_DOUBLE_EQ(m_source.GetUpdatePeriod(), 12.0);
    EXPECT_FALSE(m_pBar->GetUpdatePeriodEdit()->IsModified());
    EXPECT_DOUBLE_EQ(m_pBar->GetUpdatePeriodEdit()->GetMinimum(), 1.0);

    // Cleared: no polling and the edit disabled; set again: the edit's period.
    m_pBar->CheckDlgButton(static_cast<int>(IDC_CHECK_ENVIRONMENT_UPDATE), BST_UNCHECKED);
    Command(IDC_CHECK_ENVIRONMENT_UPDATE);
    EXPECT_DOUBLE_EQ(m_source.GetUpdatePeriod(), 0.0);
    EXPECT_FALSE(IsEnabled(IDC_EDIT_ENVIRONMENT_PERIOD));
    m_pBar->CheckDlgButton(static_cast<int>(IDC_CHECK_ENVIRONMENT_UPDATE), BST_CHECKED);
    Command(IDC_CHECK_ENVIRONMENT_UPDATE);
    EXPECT_DOUBLE_EQ(m_source.GetUpdatePeriod(), 12.0);

    Command(IDC_RADIO_ENVIRONMENT_HUMIDITY);
    EXPECT_EQ(m_pBar->GetPreview()->GetGraph(), m_pBar->GetHumidityCurve());
}

TEST_F(DialogEnvironmentTest, APeriodOfZeroShowsUpdateEveryCleared)
{
    m_source.SetUpdatePeriod(0.0);
    ASSERT_NO_FATAL_FAILURE(MakeBar());
    EXPECT_EQ(m_pBar->IsDlgButtonChecked(static_cast<int>(IDC_CHECK_ENVIRONMENT_UPDATE)), BST_UNCHECKED);
    EXPECT_FALSE(IsEnabled(IDC_EDIT_ENVIRONMENT_PERIOD));
    EXPECT_DOUBLE_EQ(m_source.GetUpdatePeriod(), 0.0);
}

TEST_F(DialogEnvironmentTest, TheRecordSamplesAgainstMinutesSinceItsFirstSample)
{
    ASSERT_NO_FATAL_FAILURE(MakeBar());
    EXPECT_FALSE(IsEnabled(IDC_BUTTON_ENVIRONMENT_SAVE));
    Command(IDC_BUTTON_ENVIRONMENT_START);
    EXPECT_TRUE(m_pBar->IsRecording());
    EXPECT_EQ(Text(IDC_BUTTON_ENVIRONMENT_START), "Pause");
    EXPECT_EQ(Text(IDC_STATIC_ENVIRONMENT_START).Find("Acquisition start time: "), 0);
    // The first tick is posted at once and records time 0.
    PumpPendingMessages();
    ASSERT_EQ(m_pBar->GetTimes().size(), 1u);
    EXPECT_DOUBLE_EQ(m_pBar->GetTimes()[0], 0.0);
    EXPECT_FALSE(IsEnabled(IDC_BUTTON_ENVIRONMENT_SAVE));

    // 90 s later: 1.5 min, with the values the polling thread left.
    s_ulNow += 90000;
    m_source.Store(23.0, 45.0);
    Tick();
    ASSERT_EQ(m_pBar->GetTimes().size(), 2u);
    EXPECT_DOUBLE_EQ(m_pBar->GetTimes()[1], 1.5);
    EXPECT_DOUBLE_EQ(m_pBar->GetTemperatures()[1], 23.0);
    EXPECT_DOUBLE_EQ(m_pBar->GetHumidities()[1], 45.0);
    EXPECT_EQ(m_pBar->GetTemperatureCurve()->GetNumberOfPoints(0), 2);
    EXPECT_DOUBLE_EQ(m_pBar->GetHumidityCurve()->GetY(0, 1), 45.0);
    EXPECT_TRUE(IsEnabled(IDC_BUTTON_ENVIRONMENT_SAVE));

    // Paused, the samples stay and ticks take nothing; started again, the time still counts from
    // the first sample.
    Command(IDC_BUTTON_ENVIRONMENT_START);
    EXPECT_FALSE(m_pBar->IsRecording());
    EXPECT_EQ(Text(IDC_BUTTON_ENVIRONMENT_START), "Start");
    Tick();
    EXPECT_EQ(m_pBar->GetTimes().size(), 2u);
    s_ulNow += 30000;
    Command(IDC_BUTTON_ENVIRONMENT_START);
    PumpPendingMessages();
    ASSERT_EQ(m_pBar->GetTimes().size(), 3u);
    EXPECT_DOUBLE_EQ(m_pBar->GetTimes()[2], 2.0);

    Command(IDC_BUTTON_ENVIRONMENT_RESET);
    EXPECT_TRUE(m_pBar->GetTimes().empty());
    EXPECT_EQ(m_pBar->GetTemperatureCurve()->GetNumberOfLines(), 0);
    EXPECT_FALSE(IsEnabled(IDC_BUTTON_ENVIRONMENT_SAVE));
    Command(IDC_BUTTON_ENVIRONMENT_START);
}

TEST_F(DialogEnvironmentTest, SavingWritesBothCurvesAndMovesTheRunningNumberOn)
{
    ASSERT_NO_FATAL_FAILURE(MakeBar());
    Command(IDC_BUTTON_ENVIRONMENT_START);
    PumpPendingMessages();
    s_ulNow += 30000;
    Tick();
    Command(IDC_BUTTON_ENVIRONMENT_START);
    const CString strBase = m_strFolder + "/env_0007";
    Command(IDC_BUTTON_ENVIRONMENT_SAVE);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0],
              strBase + ".Temperature.curve\n" + strBase + ".Humidity.curve\n\nSaved successfully");
    EXPECT_EQ(m_options.GetNumber(), "0008");
    // The native file: its header with the start time and the units, then the points.
    std::ifstream file((strBase + ".Humidity.curve").GetString(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Acquisition start time"), std::string::npos);
    EXPECT_NE(text.find("Y axis unit"), std::string::npos);
    EXPECT_NE(text.find("\r\n0.5 40 \r\n"), std::string::npos);
    EXPECT_EQ(access((strBase + ".Temperature.curve").GetString(), F_OK), 0);
}

TEST_F(DialogEnvironmentTest, AnUnwritableTemperatureFileStillWritesTheHumidityButReportsNoSuccess)
{
    ASSERT_NO_FATAL_FAILURE(MakeBar());
    Command(IDC_BUTTON_ENVIRONMENT_START);
    PumpPendingMessages();
    Tick();
    Command(IDC_BUTTON_ENVIRONMENT_START);
    const CString strBase = m_strFolder + "/env_0007";
    // A folder where the temperature file should go.
    ASSERT_EQ(mkdir((strBase + ".Temperature.curve").GetString(), 0700), 0);
    Command(IDC_BUTTON_ENVIRONMENT_SAVE);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "Could not save file " + strBase + ".Temperature.curve");
    EXPECT_EQ(access((strBase + ".Humidity.curve").GetString(), F_OK), 0);
    EXPECT_EQ(m_options.GetNumber(), "0007");
}
