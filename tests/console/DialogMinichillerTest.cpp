#include "console/DialogMinichiller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "console/ConsoleAccessors.h"
#include "console/DockedBarHost.h"
#include "controls/NumericColorEdit.h"
#include "controls/ZoltComboBox.h"
#include "devices/CAL9500.h"
#include "devices/Minichiller.h"
#include "devices/MinichillerRegulator.h"
#include "devices/MinichillerSimulator.h"
#include "devices/ModbusControllerSimulator.h"
#include "devices/PumpUntil.h"
#include "devices/SerialDeviceManager.h"
#include "devices/SerialTestBench.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiApplication.h"

namespace
{
std::vector<std::string> ListTexts(CComboBox* pList)
{
    std::vector<std::string> texts;
    for (int i = 0; i < pList->GetCount(); ++i)
    {
        CString strText;
        pList->GetLBText(i, strText);
        texts.emplace_back(strText.GetString());
    }
    return texts;
}

// The chiller's bar in a frame window of its own, under Qt offscreen; the chiller, when a test
// makes it, found on COM4 by the registered manager.
class DialogMinichillerTest : public SerialTestBench, protected CDockedBarHost<CDialogMinichiller>
{
protected:
    void SetUp() override
    {
        SerialTestBench::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        ASSERT_FALSE(m_chiller.GetSlavePath().empty());
        MapPort(4, m_chiller.GetSlavePath());
        m_pPorts = std::make_unique<CSerialPortManager>();
        SetSerialPortManager(m_pPorts.get());
        SetSerialDeviceManager(&m_manager);
        ASSERT_TRUE(OpenFrame());
    }
    void TearDown() override
    {
        CloseBarAndFrame();
        m_manager.DeleteDevice(SERIAL_DEVICE_MINICHILLER);
        m_manager.DeleteDevice(SERIAL_DEVICE_CAL9500);
        SetSerialDeviceManager(nullptr);
        SerialTestBench::TearDown();
    }
    CMinichiller* MakeChiller()
    {
        m_manager.Detect();
        m_manager.CreateDevice(SERIAL_DEVICE_CAL9500);
        m_manager.CreateDevice(SERIAL_DEVICE_MINICHILLER);
        m_chiller.ClearFrames();
        return GetMinichiller();
    }
    void MakeBar()
    {
        m_pBar = std::make_unique<CDialogMinichiller>();
        ASSERT_TRUE(CreateBar(IDD_DIALOG_MINICHILLER));
    }
    void Command(UINT nID) { m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    void Enter(CNumericColorEdit* pEdit, double lfValue)
    {
        pEdit->SetValue(lfValue);
        m_pBar->SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(pEdit));
    }
    bool SetPointScrollBarEnabled()
    {
        return m_pBar->GetDlgItem(static_cast<int>(IDC_SCROLLBAR_MINICHILLER_SET_POINT))->IsWindowEnabled() !=
               FALSE;
    }

    CMinichillerSimulator m_chiller;
    std::unique_ptr<CSerialPortManager> m_pPorts;
    CSerialDeviceManager m_manager;
};
} // namespace

TEST_F(DialogMinichillerTest, WithoutAChillerTheBarStaysEmptyAndEveryHandlerDoesNothing)
{
    m_chiller.LeaveUnanswered(1000);
    ASSERT_EQ(MakeChiller(), nullptr);
    MakeBar();
    EXPECT_EQ(GetDialogMinichiller(), m_pBar.get());
    CString strTitle;
    m_pBar->GetWindowText(strTitle);
    EXPECT_NE(strTitle, "Minichiller");
    EXPECT_EQ(m_pBar->GetSourceList()->GetCount(), 0);
    EXPECT_EQ(m_pBar->GetFeedbackIcon(), 0);
    Command(IDC_BUTTON_UPDATE);
    Command(IDC_BUTTON_MINICHILLER_FEEDBACK);
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_MINICHILLER_SOURCE, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(m_pBar->GetSourceList()->GetSafeHwnd()));
    Enter(m_pBar->GetFeedbackPEdit(), 1.0);
    EXPECT_EQ(m_pBar->SendMessage(WM_TEMPERATURE_VALUES_UPDATED, 0, 0), 0);
    m_pBar->OnUpdateCmdUI(nullptr, FALSE);
    EXPECT_EQ(m_pBar->GetFeedbackIcon(), 0);
    EXPECT_TRUE(m_chiller.GetFrames().empty());
}

TEST_F(DialogMinichillerTest, TheBarShowsTheChillerAndItsLoop)
{
    m_chiller.SetModel("MC-250");
    m_chiller.SetBath(2210);
    m_chiller.SetLimits(-1000, 4000);
    m_pIni->SetNumber("Minichiller", "Desired sample temperature", 21.5);
    m_pIni->SetNumber("Minichiller", "Feedback I", 0.02);
    CMinichiller* pChiller = MakeChiller();
    ASSERT_NE(pChiller, nullptr);
    MakeBar();
    CString strText;
    m_pBar->GetWindowText(strText);
    EXPECT_EQ(strText, "Minichiller");
    m_pBar->GetDlgItemText(static_cast<int>(IDC_STATIC_MINICHILLER_MODEL), strText);
    EXPECT_EQ(strText, "Minichiller model: MC-250");
    EXPECT_DOUBLE_EQ(m_pBar->GetMeasuredTemperatureEdit()->GetValue(), 22.1);
    EXPECT_TRUE(m_pBar->GetMeasuredTemperatureEdit()->IsReadOnly());
    EXPECT_DOUBLE_EQ(m_pBar->GetDesiredTemperatureEdit()->GetValue(), 21.5);
    EXPECT_DOUBLE_EQ(m_pBar->GetChillerSetPointEdit()->GetValue(), 25.0);
    EXPECT_DOUBLE_EQ(m_pBar->GetFeedbackPEdit()->GetValue(), 0.1);
    EXPECT_DOUBLE_EQ(m_pBar->GetFeedbackIEdit()->GetValue(), 0.02);
    EXPECT_DOUBLE_EQ(m_pBar->GetFeedbackDEdit()->GetValue(), 0.0);
    EXPECT_EQ(m_pBar->GetFeedbackPEdit()->GetDecimals(), 4);
    EXPECT_EQ(m_pBar->GetChillerSetPointEdit()->GetDecimals(), 1);
    // The set point is held in the chiller's range.
    EXPECT_DOUBLE_EQ(m_pBar->GetChillerSetPointEdit()->GetMinimum(), -10.0);
    EXPECT_DOUBLE_EQ(m_pBar->GetChillerSetPointEdit()->GetMaximum(), 40.0);
    // Neither a CAL 9500 nor environment data: only the chiller itself, selected.
    EXPECT_EQ(ListTexts(m_pBar->GetSourceList()), std::vector<std::string>{"Minichiller"});
    EXPECT_EQ(m_pBar->GetSourceList()->GetCurSel(), 0);
    // The loop was switched on at start.
    EXPECT_EQ(m_pBar->GetFeedbackIcon(), IDI_ICON_MINICHILLER_FEEDBACK_ON);
}

TEST_F(DialogMinichillerTest, WhileTheLoopRunsTheSetPointFollowsTheChillerAndUpdateLeavesItAlone)
{
    m_chiller.SetBath(2200);
    CMinichiller* pChiller = MakeChiller();
    ASSERT_NE(pChiller, nullptr);
    MakeBar();
    ASSERT_TRUE(pChiller->IsFeedbackOn());
    m_pBar->OnUpdateCmdUI(nullptr, FALSE);
    EXPECT_TRUE(m_pBar->GetChillerSetPointEdit()->IsReadOnly());
    EXPECT_FALSE(SetPointScrollBarEnabled());

    // A notice shows the sample temperature and runs one step: desired 24, sample 22, P 0.1.
    pChiller->GetRegulator()->SetDesiredTemperature(24.0);
    EXPECT_EQ(m_pBar->SendMessage(WM_TEMPERATURE_VALUES_UPDATED, 0, 0), 0);
    EXPECT_DOUBLE_EQ(m_pBar->GetMeasuredTemperatureEdit()->GetValue(), 22.0);
    EXPECT_NEAR(pChiller->GetStoredSetPoint(), 25.2, 1e-9);
    EXPECT_EQ(m_chiller.GetSetPoint(), 2520);
    m_pBar->OnUpdateCmdUI(nullptr, FALSE);
    EXPECT_DOUBLE_EQ(m_pBar->GetChillerSetPointEdit()->GetValue(), 25.2);
    EXPECT_FALSE(m_pBar->GetChillerSetPointEdit()->IsModified());

    // "Update" takes the loop's values but sends no set point.
    m_pBar->GetDesiredTemperatureEdit()->SetValue(23.0);
    m_pBar->GetFeedbackDEdit()->SetValue(0.5);
    m_chiller.ClearFrames();
    Command(IDC_BUTTON_UPDATE);
    EXPECT_TRUE(m_chiller.GetFrames().empty());
    EXPECT_DOUBLE_EQ(pChiller->GetRegulator()->GetDesiredTemperature(), 23.0);
    EXPECT_DOUBLE_EQ(pChiller->GetRegulator()->GetD(), 0.5);
    EXPECT_FALSE(m_pBar->GetDesiredTemperatureEdit()->IsModified());

    // Switched off, the set point is the user's again and "Update" sends it.
    Command(IDC_BUTTON_MINICHILLER_FEEDBACK);
    EXPECT_FALSE(pChiller->IsFeedbackOn());
    EXPECT_EQ(m_pBar->GetFeedbackIcon(), IDI_ICON_MINICHILLER_FEEDBACK_OFF);
    m_pBar->OnUpdateCmdUI(nullptr, FALSE);
    EXPECT_FALSE(m_pBar->GetChillerSetPointEdit()->IsReadOnly());
    EXPECT_TRUE(SetPointScrollBarEnabled());
    m_pBar->SendMessage(WM_TEMPERATURE_VALUES_UPDATED, 0, 0);
    EXPECT_NEAR(pChiller->GetStoredSetPoint(), 25.2, 1e-9);
    m_pBar->GetChillerSetPointEdit()->SetValue(18.0);
    Command(IDC_BUTTON_UPDATE);
    EXPECT_EQ(m_chiller.GetSetPoint(), 1800);
    EXPECT_FALSE(m_pBar->GetChillerSetPointEdit()->IsModified());
    Command(IDC_BUTTON_MINICHILLER_FEEDBACK);
    EXPECT_TRUE(pChiller->IsFeedbackOn());
    EXPECT_DOUBLE_EQ(pChiller->GetRegulator()->GetOutput(), 18.0);
}

TEST_F(DialogMinichillerTest, AnEnteredValueGoesWhereItsEditSays)
{
    CMinichiller* pChiller = MakeChiller();
    ASSERT_NE(pChiller, nullptr);
    MakeBar();
    Command(IDC_BUTTON_MINICHILLER_FEEDBACK);
    ASSERT_FALSE(pChiller->IsFeedbackOn());
    struct Case_t
    {
        CNumericColorEdit* pEdit;
        double lfValue;
        double (*pfnTarget)(CMinichiller&);
    } cases[] = {
        {m_pBar->GetChillerSetPointEdit(), 12.5,
         [](CMinichiller& chiller) { return chiller.GetStoredSetPoint(); }},
        {m_pBar->GetDesiredTemperatureEdit(), 19.5,
         [](CMinichiller& chiller) { return chiller.GetRegulator()->GetDesiredTemperature(); }},
        {m_pBar->GetFeedbackPEdit(), 0.75,
         [](CMinichiller& chiller) { return chiller.GetRegulator()->GetP(); }},
        {m_pBar->GetFeedbackIEdit(), 0.125,
         [](CMinichiller& chiller) { return chiller.GetRegulator()->GetI(); }},
        {m_pBar->GetFeedbackDEdit(), 0.0625,
         [](CMinichiller& chiller) { return chiller.GetRegulator()->GetD(); }},
    };
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.lfValue);
        Enter(test.pEdit, test.lfValue);
        EXPECT_DOUBLE_EQ(test.pfnTarget(*pChiller), test.lfValue);
        EXPECT_FALSE(test.pEdit->IsModified());
    }
    EXPECT_EQ(m_chiller.GetSetPoint(), 1250);
    // A notice without an edit does nothing.
    m_chiller.ClearFrames();
    m_pBar->SendMessage(WM_NUMERIC_ENTER, 0, 0);
    EXPECT_TRUE(m_chiller.GetFrames().empty());
}

TEST_F(DialogMinichillerTest, WithACAL9500TheSampleTemperatureCanComeFromIt)
{
    CModbusControllerSimulator controller;
    ASSERT_FALSE(controller.GetSlavePath().empty());
    MapPort(5, controller.GetSlavePath());
    m_pPorts = std::make_unique<CSerialPortManager>();
    SetSerialPortManager(m_pPorts.get());
    controller.SetRegister(28, 195);
    m_chiller.SetBath(2200);
    CMinichiller* pChiller = MakeChiller();
    ASSERT_NE(pChiller, nullptr);
    ASSERT_NE(GetCAL9500(), nullptr);
    MakeBar();
    EXPECT_EQ(ListTexts(m_pBar->GetSourceList()), (std::vector<std::string>{"Minichiller", "CAL 9500"}));
    m_pBar->GetSourceList()->SetCurSel(1);
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_MINICHILLER_SOURCE, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(m_pBar->GetSourceList()->GetSafeHwnd()));
    EXPECT_EQ(pChiller->GetSampleSourceName(), "CAL 9500");
    m_pBar->SendMessage(WM_TEMPERATURE_VALUES_UPDATED, 0, 0);
    EXPECT_DOUBLE_EQ(m_pBar->GetMeasuredTemperatureEdit()->GetValue(), 19.5);

    // The controller's going takes the loop's source with it: no step reads a stale one.
    const double lfSetPoint = pChiller->GetStoredSetPoint();
    m_manager.DeleteDevice(SERIAL_DEVICE_CAL9500);
    pChiller->GetRegulator()->SetDesiredTemperature(30.0);
    m_pBar->SendMessage(WM_TEMPERATURE_VALUES_UPDATED, 0, 0);
    EXPECT_DOUBLE_EQ(pChiller->GetStoredSetPoint(), lfSetPoint);
}

TEST_F(DialogMinichillerTest, TheChillersPollingReachesTheBar)
{
    m_chiller.SetBath(2200);
    CMinichiller* pChiller = MakeChiller();
    ASSERT_NE(pChiller, nullptr);
    MakeBar();
    pChiller->SetFeedbackOn(false);
    m_chiller.SetBath(1880);
    pChiller->SetUpdatePeriod(0.001);
    ASSERT_TRUE(pChiller->StartPolling());
    EXPECT_TRUE(PumpUntil([&] { return m_pBar->GetMeasuredTemperatureEdit()->GetValue() == 18.8; }));
    pChiller->StopPolling();
}
