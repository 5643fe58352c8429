#include "console/DialogMinichiller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "console/ConsoleAccessors.h"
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
class DialogMinichillerTest : public SerialTestBench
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
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Acquisition", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(0, 0, 800, 600)));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    }
    void TearDown() override
    {
        if (m_bar.GetSafeHwnd())
            m_bar.DestroyWindow();
        if (m_pFrame)
            m_pFrame->DestroyWindow();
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
        ASSERT_TRUE(
            m_bar.Create(m_pFrame, IDD_DIALOG_MINICHILLER, WS_VISIBLE | CBRS_LEFT, IDD_DIALOG_MINICHILLER));
        m_bar.InitToolTips();
    }
    void Command(UINT nID) { m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    void Enter(CNumericColorEdit* pEdit, double lfValue)
    {
        pEdit->SetValue(lfValue);
        m_bar.SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(pEdit));
    }
    bool SetPointScrollBarEnabled()
    {
        return m_bar.GetDlgItem(static_cast<int>(IDC_SCROLLBAR_MINICHILLER_SET_POINT))->IsWindowEnabled() !=
               FALSE;
    }

    CMinichillerSimulator m_chiller;
    std::unique_ptr<CSerialPortManager> m_pPorts;
    CSerialDeviceManager m_manager;
    CFrameWnd* m_pFrame = nullptr;
    CDialogMinichiller m_bar;
};
} // namespace

TEST_F(DialogMinichillerTest, WithoutAChillerTheBarStaysEmptyAndEveryHandlerDoesNothing)
{
    m_chiller.LeaveUnanswered(1000);
    ASSERT_EQ(MakeChiller(), nullptr);
    MakeBar();
    EXPECT_EQ(GetDialogMinichiller(), &m_bar);
    CString strTitle;
    m_bar.GetWindowText(strTitle);
    EXPECT_NE(strTitle, "Minichiller");
    EXPECT_EQ(m_bar.GetSourceList()->GetCount(), 0);
    EXPECT_EQ(m_bar.GetFeedbackIcon(), 0);
    Command(IDC_BUTTON_UPDATE);
    Command(IDC_BUTTON_MINICHILLER_FEEDBACK);
    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_MINICHILLER_SOURCE, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(m_bar.GetSourceList()->GetSafeHwnd()));
    Enter(m_bar.GetFeedbackPEdit(), 1.0);
    EXPECT_EQ(m_bar.SendMessage(WM_TEMPERATURE_VALUES_UPDATED, 0, 0), 0);
    m_bar.OnUpdateCmdUI(nullptr, FALSE);
    EXPECT_EQ(m_bar.GetFeedbackIcon(), 0);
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
    m_bar.GetWindowText(strText);
    EXPECT_EQ(strText, "Minichiller");
    m_bar.GetDlgItemText(static_cast<int>(IDC_STATIC_MINICHILLER_MODEL), strText);
    EXPECT_EQ(strText, "Minichiller model: MC-250");
    EXPECT_DOUBLE_EQ(m_bar.GetMeasuredTemperatureEdit()->GetValue(), 22.1);
    EXPECT_TRUE(m_bar.GetMeasuredTemperatureEdit()->IsReadOnly());
    EXPECT_DOUBLE_EQ(m_bar.GetDesiredTemperatureEdit()->GetValue(), 21.5);
    EXPECT_DOUBLE_EQ(m_bar.GetChillerSetPointEdit()->GetValue(), 25.0);
    EXPECT_DOUBLE_EQ(m_bar.GetFeedbackPEdit()->GetValue(), 0.1);
    EXPECT_DOUBLE_EQ(m_bar.GetFeedbackIEdit()->GetValue(), 0.02);
    EXPECT_DOUBLE_EQ(m_bar.GetFeedbackDEdit()->GetValue(), 0.0);
    EXPECT_EQ(m_bar.GetFeedbackPEdit()->GetDecimals(), 4);
    EXPECT_EQ(m_bar.GetChillerSetPointEdit()->GetDecimals(), 1);
    // The set point is held in the chiller's range.
    EXPECT_DOUBLE_EQ(m_bar.GetChillerSetPointEdit()->GetMinimum(), -10.0);
    EXPECT_DOUBLE_EQ(m_bar.GetChillerSetPointEdit()->GetMaximum(), 40.0);
    // Neither a CAL 9500 nor environment data: only the chiller itself, selected.
    EXPECT_EQ(ListTexts(m_bar.GetSourceList()), std::vector<std::string>{"Minichiller"});
    EXPECT_EQ(m_bar.GetSourceList()->GetCurSel(), 0);
    // The loop was switched on at start.
    EXPECT_EQ(m_bar.GetFeedbackIcon(), IDI_ICON_MINICHILLER_FEEDBACK_ON);
}

TEST_F(DialogMinichillerTest, WhileTheLoopRunsTheSetPointFollowsTheChillerAndUpdateLeavesItAlone)
{
    m_chiller.SetBath(2200);
    CMinichiller* pChiller = MakeChiller();
    ASSERT_NE(pChiller, nullptr);
    MakeBar();
    ASSERT_TRUE(pChiller->IsFeedbackOn());
    m_bar.OnUpdateCmdUI(nullptr, FALSE);
    EXPECT_TRUE(m_bar.GetChillerSetPointEdit()->IsReadOnly());
    EXPECT_FALSE(SetPointScrollBarEnabled());

    // A notice shows the sample temperature and runs one step: desired 24, sample 22, P 0.1.
    pChiller->GetRegulator()->SetDesiredTemperature(24.0);
    EXPECT_EQ(m_bar.SendMessage(WM_TEMPERATURE_VALUES_UPDATED, 0, 0), 0);
    EXPECT_DOUBLE_EQ(m_bar.GetMeasuredTemperatureEdit()->GetValue(), 22.0);
    EXPECT_NEAR(pChiller->GetStoredSetPoint(), 25.2, 1e-9);
    EXPECT_EQ(m_chiller.GetSetPoint(), 2520);
    m_bar.OnUpdateCmdUI(nullptr, FALSE);
    EXPECT_DOUBLE_EQ(m_bar.GetChillerSetPointEdit()->GetValue(), 25.2);
    EXPECT_FALSE(m_bar.GetChillerSetPointEdit()->IsModified());

    // "Update" takes the loop's values but sends no set point.
    m_bar.GetDesiredTemperatureEdit()->SetValue(23.0);
    m_bar.GetFeedbackDEdit()->SetValue(0.5);
    m_chiller.ClearFrames();
    Command(IDC_BUTTON_UPDATE);
    EXPECT_TRUE(m_chiller.GetFrames().empty());
    EXPECT_DOUBLE_EQ(pChiller->GetRegulator()->GetDesiredTemperature(), 23.0);
    EXPECT_DOUBLE_EQ(pChiller->GetRegulator()->GetD(), 0.5);
    EXPECT_FALSE(m_bar.GetDesiredTemperatureEdit()->IsModified());

    // Switched off, the set point is the user's again and "Update" sends it.
    Command(IDC_BUTTON_MINICHILLER_FEEDBACK);
    EXPECT_FALSE(pChiller->IsFeedbackOn());
    EXPECT_EQ(m_bar.GetFeedbackIcon(), IDI_ICON_MINICHILLER_FEEDBACK_OFF);
    m_bar.OnUpdateCmdUI(nullptr, FALSE);
    EXPECT_FALSE(m_bar.GetChillerSetPointEdit()->IsReadOnly());
    EXPECT_TRUE(SetPointScrollBarEnabled());
    m_bar.SendMessage(WM_TEMPERATURE_VALUES_UPDATED, 0, 0);
    EXPECT_NEAR(pChiller->GetStoredSetPoint(), 25.2, 1e-9);
    m_bar.GetChillerSetPointEdit()->SetValue(18.0);
    Command(IDC_BUTTON_UPDATE);
    EXPECT_EQ(m_chiller.GetSetPoint(), 1800);
    EXPECT_FALSE(m_bar.GetChillerSetPointEdit()->IsModified());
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
        {m_bar.GetChillerSetPointEdit(), 12.5,
         [](CMinichiller& chiller) { return chiller.GetStoredSetPoint(); }},
        {m_bar.GetDesiredTemperatureEdit(), 19.5,
         [](CMinichiller& chiller) { return chiller.GetRegulator()->GetDesiredTemperature(); }},
        {m_bar.GetFeedbackPEdit(), 0.75,
         [](CMinichiller& chiller) { return chiller.GetRegulator()->GetP(); }},
        {m_bar.GetFeedbackIEdit(), 0.125,
         [](CMinichiller& chiller) { return chiller.GetRegulator()->GetI(); }},
        {m_bar.GetFeedbackDEdit(), 0.0625,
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
    m_bar.SendMessage(WM_NUMERIC_ENTER, 0, 0);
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
    EXPECT_EQ(ListTexts(m_bar.GetSourceList()), (std::vector<std::string>{"Minichiller", "CAL 9500"}));
    m_bar.GetSourceList()->SetCurSel(1);
    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_MINICHILLER_SOURCE, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(m_bar.GetSourceList()->GetSafeHwnd()));
    EXPECT_EQ(pChiller->GetSampleSourceName(), "CAL 9500");
    m_bar.SendMessage(WM_TEMPERATURE_VALUES_UPDATED, 0, 0);
    EXPECT_DOUBLE_EQ(m_bar.GetMeasuredTemperatureEdit()->GetValue(), 19.5);

    // The controller's going takes the loop's source with it: no step reads a stale one.
    const double lfSetPoint = pChiller->GetStoredSetPoint();
    m_manager.DeleteDevice(SERIAL_DEVICE_CAL9500);
    pChiller->GetRegulator()->SetDesiredTemperature(30.0);
    m_bar.SendMessage(WM_TEMPERATURE_VALUES_UPDATED, 0, 0);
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
    EXPECT_TRUE(PumpUntil([&] { return m_bar.GetMeasuredTemperatureEdit()->GetValue() == 18.8; }));
    pChiller->StopPolling();
}
