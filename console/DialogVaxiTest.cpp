#include "console/DialogVaxiTest.h"

#include "acquisition/GlobalAccessors.h"
#include "controls/NumericEdit.h"
#include "devices/Arduino.h"
#include "devices/Vaxi.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RichEditCtrl.h"
#include "platform/win/Rect.h"

namespace
{
constexpr const char* READING_COMMANDS[] = {"identify",   "digitalRead",       "analogRead",
                                            "sharedRead", "getNumDigitalPins", "serialRead"};
constexpr const char* MODULATION_SOURCES[] = {"None", "1st Dynamic board", "2nd Dynamic board", "External"};
constexpr int MODULATIONS = 4;

CVaxi* GetUnit()
{
    return dynamic_cast<CVaxi*>(GetElectronics());
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogVaxiTest, CZoltDialog)
ON_WM_DESTROY()
ON_WM_TIMER()
ON_COMMAND(IDC_BUTTON_VAXI_IDENTIFY, &CDialogVaxiTest::OnCheck)
ON_COMMAND(IDC_BUTTON_VAXI_RUN, &CDialogVaxiTest::OnRun)
ON_COMMAND_RANGE(IDC_RADIO_VAXI_BIAS_MODULATION0, IDC_RADIO_VAXI_Z_MODULATION0 + MODULATIONS - 1,
                 &CDialogVaxiTest::OnModulation)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogVaxiTest::OnEditChanged)
ON_MESSAGE(WM_NUMERIC_SCROLLED, &CDialogVaxiTest::OnEditChanged)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogVaxiTest::OnApplyValue)
END_MESSAGE_MAP()

CDialogVaxiTest::CDialogVaxiTest(CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_VAXI_TEST, pParent), m_pDAC0(std::make_unique<CNumericEdit>(this)),
      m_pDAC1(std::make_unique<CNumericEdit>(this))
{
    SetTemplateSize(330, 250);
    AddItem("Static", "Status", SS_LEFT, CRect(10, 10, 150, 22), IDC_STATIC_VAXI_STATUS);
    AddItem("Button", "Check", BS_PUSHBUTTON | WS_TABSTOP, CRect(160, 8, 210, 24), IDC_BUTTON_VAXI_IDENTIFY);
    AddItem("Static", "DAC0 (V):", SS_LEFT, CRect(10, 32, 60, 44), IDC_STATIC_VAXI_DAC0_LABEL);
    AddItem("Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, CRect(62, 30, 112, 44), IDC_EDIT_VAXI_DAC0);
    AddItem("ScrollBar", "", SBS_HORZ, CRect(114, 30, 130, 44), IDC_SCROLL_VAXI_DAC0);
    AddItem("Static", "DAC1 (V):", SS_LEFT, CRect(140, 32, 190, 44), IDC_STATIC_VAXI_DAC1_LABEL);
    AddItem("Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, CRect(192, 30, 242, 44), IDC_EDIT_VAXI_DAC1);
    AddItem("ScrollBar", "", SBS_HORZ, CRect(244, 30, 260, 44), IDC_SCROLL_VAXI_DAC1);
    AddItem("Button", "Temperature sensors:", BS_GROUPBOX, CRect(5, 50, 325, 72), 0);
    for (int i = 0; i < 4; ++i)
    {
        CString label;
        label.Format("#%d: ", i + 1);
        AddItem("Static", label, SS_LEFT, CRect(10 + 78 * i, 58, 85 + 78 * i, 70),
                static_cast<UINT>(IDC_STATIC_VAXI_TEMPERATURE1 + i));
    }
    const struct
    {
        const char* pszGroup;
        int nFirstID;
        int x;
    } GROUPS[] = {{"Bias modulation", IDC_RADIO_VAXI_BIAS_MODULATION0, 5},
                  {"Z modulation", IDC_RADIO_VAXI_Z_MODULATION0, 165}};
    for (const auto& group : GROUPS)
    {
        AddItem("Button", group.pszGroup, BS_GROUPBOX, CRect(group.x, 76, group.x + 155, 130), 0);
        for (int i = 0; i < MODULATIONS; ++i)
            AddItem("Button", MODULATION_SOURCES[i], BS_AUTORADIOBUTTON | WS_TABSTOP,
                    CRect(group.x + 5, 86 + 11 * i, group.x + 150, 96 + 11 * i),
                    static_cast<UINT>(group.nFirstID + i));
    }
    AddItem("Button", "Send instructions", BS_GROUPBOX, CRect(5, 134, 162, 245), 0);
    AddItem("Edit", "", ES_MULTILINE | ES_LEFT | WS_BORDER | WS_VSCROLL | WS_TABSTOP,
            CRect(10, 144, 157, 220), IDC_EDIT_VAXI_INSTRUCTIONS);
    AddItem("Button", "Clear", BS_PUSHBUTTON | WS_TABSTOP, CRect(10, 224, 60, 240), IDC_BUTTON_VAXI_CLEAR);
    AddItem("Button", "Run", BS_PUSHBUTTON | WS_TABSTOP, CRect(107, 224, 157, 240), IDC_BUTTON_VAXI_RUN);
    AddItem("Button", "Received data", BS_GROUPBOX, CRect(166, 134, 325, 245), 0);
    AddItem("Edit", "", ES_MULTILINE | ES_LEFT | WS_BORDER | WS_VSCROLL | ES_READONLY,
            CRect(171, 144, 320, 240), IDC_EDIT_VAXI_RECEIVED);
}

CDialogVaxiTest::~CDialogVaxiTest() = default;

BOOL CDialogVaxiTest::OnInitDialog()
{
    const BOOL bResult = CZoltDialog::OnInitDialog();
    SetWindowText("Ampliq Tests");
    m_font.CreateFont(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, DEFAULT_CHARSET, 0, 0, PROOF_QUALITY,
                      FIXED_PITCH, "Courier New");
    for (const int nID : {IDC_EDIT_VAXI_INSTRUCTIONS, IDC_EDIT_VAXI_RECEIVED})
        if (CWnd* pBox = GetDlgItem(nID))
            pBox->SetFont(&m_font);
    const CElectronics* pElectronics = GetElectronics();
    const int iZ = pElectronics ? pElectronics->GetZModulation() : 0;
    const int iBias = pElectronics ? pElectronics->GetBiasModulation() : 0;
    for (int i = 0; i < MODULATIONS; ++i)
    {
        CheckDlgButton(IDC_RADIO_VAXI_Z_MODULATION0 + i,
                       i == iZ || (i == 0 && (iZ < 0 || iZ >= MODULATIONS)));
        CheckDlgButton(IDC_RADIO_VAXI_BIAS_MODULATION0 + i,
                       i == iBias || (i == 0 && (iBias < 0 || iBias >= MODULATIONS)));
    }
    const struct
    {
        CNumericEdit* pEdit;
        int nID;
        int nScrollID;
        const char* pszName;
    } DACS[] = {{m_pDAC0.get(), IDC_EDIT_VAXI_DAC0, IDC_SCROLL_VAXI_DAC0, "DAC0 value"},
                {m_pDAC1.get(), IDC_EDIT_VAXI_DAC1, IDC_SCROLL_VAXI_DAC1, "DAC1 value"}};
    for (const auto& dac : DACS)
    {
        dac.pEdit->SubclassEdit(dac.nID, this, true, 2, 3, true, 0.0, dac.pszName, -1, dac.nScrollID);
        dac.pEdit->SetMinimum(-10.0, true);
        dac.pEdit->SetMaximum(10.0, true);
        dac.pEdit->SetSteps(1, 0.1, 0.01, 0.001);
    }
    AddToolTip(IDC_BUTTON_VAXI_RUN, "Run instructions one by one");
    AddToolTip(IDC_STATIC_VAXI_DAC0_LABEL, "-10 V -> +10 V");
    AddToolTip(IDC_STATIC_VAXI_DAC1_LABEL, "-10 V -> +10 V");
    ShowTemperatures();
    UpdateStatus();
    SetTimer(VAXI_TEST_TIMER_ID, VAXI_TEST_TIMER_MS);
    return bResult;
}

void CDialogVaxiTest::OnDestroy()
{
    KillTimer(VAXI_TEST_TIMER_ID);
    CZoltDialog::OnDestroy();
}

void CDialogVaxiTest::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != VAXI_TEST_TIMER_ID)
    {
        CZoltDialog::OnTimer(nIDEvent);
        return;
    }
    ShowTemperatures();
    UpdateStatus();
}

CString CDialogVaxiTest::FormatTemperature(int iSensor, double lfVolts)
{
    // 10 mV per degree.
    CString text;
    text.Format("#%d: %.2lf \xB0"
                "C",
                iSensor, lfVolts * 1000.0 / 10.0);
    return text;
}

void CDialogVaxiTest::ShowTemperatures()
{
    const CVaxi* pUnit = GetUnit();
    if (!pUnit)
        return;
    for (int i = 0; i < VAXI_TEMPERATURE_SENSORS; ++i)
        SetDlgItemText(IDC_STATIC_VAXI_TEMPERATURE1 + i,
                       FormatTemperature(i + 1, pUnit->GetTemperatureVoltage(i)));
}

void CDialogVaxiTest::UpdateStatus()
{
    const CVaxi* pUnit = GetUnit();
    if (!pUnit)
        return;
    const bool bConnected = pUnit->IsConnected();
    SetDlgItemText(IDC_STATIC_VAXI_STATUS, bConnected ? "Status: connected" : "Status: disconnected");
    if (CWnd* pCheck = GetDlgItem(IDC_BUTTON_VAXI_IDENTIFY))
        pCheck->EnableWindow(bConnected);
}

void CDialogVaxiTest::OnModulation(UINT nID)
{
    CElectronics* pElectronics = GetElectronics();
    if (!pElectronics)
        return;
    const int iID = static_cast<int>(nID);
    if (iID >= IDC_RADIO_VAXI_Z_MODULATION0)
        pElectronics->SetZModulation(iID - IDC_RADIO_VAXI_Z_MODULATION0);
    else
        pElectronics->SetBiasModulation(iID - IDC_RADIO_VAXI_BIAS_MODULATION0);
}

LRESULT CDialogVaxiTest::OnEditChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    SendMessage(WM_NUMERIC_FOCUS_LOST, 0, lParam);
    return 0;
}

LRESULT CDialogVaxiTest::OnApplyValue(WPARAM /*wParam*/, LPARAM lParam)
{
    CElectronics* pElectronics = GetElectronics();
    if (!pElectronics)
        return 0;
    if (lParam == reinterpret_cast<LPARAM>(m_pDAC0.get()))
        pElectronics->SetDACOutput(0, m_pDAC0->GetValue());
    else if (lParam == reinterpret_cast<LPARAM>(m_pDAC1.get()))
        pElectronics->SetDACOutput(1, m_pDAC1->GetValue());
    return 0;
}

void CDialogVaxiTest::OnCheck()
{
    CVaxi* pUnit = GetUnit();
    if (!pUnit)
        return;
    CString model;
    CString behavior;
    CString version;
    int iSerial = 0;
    if (!pUnit->GetArduino()->Identify(&model, &behavior, &version, &iSerial))
    {
        ShowMessageBox("Could not get a response!", MB_ICONERROR);
        return;
    }
    CString text;
    text.Format("Model: %s\nBehavior: %s\nVersion: %s\nSerial number: %d\nConfiguration bits:",
                model.GetString(), behavior.GetString(), version.GetString(), iSerial);
    for (int i = 0; i < 8; ++i)
    {
        CString bit;
        bit.Format("\n%i: %s", i, pUnit->ReadDigitalInput(i) ? "True" : "False");
        text += bit;
    }
    ShowMessage(text);
}

bool CDialogVaxiTest::IsReadingCommand(const CString& line)
{
    CString command = line;
    command.Trim();
    for (const char* pszCommand : READING_COMMANDS)
    {
        const int iLength = static_cast<int>(CString(pszCommand).GetLength());
        if (command.GetLength() >= iLength && command.Left(iLength).CompareNoCase(pszCommand) == 0)
            return true;
    }
    return false;
}

void CDialogVaxiTest::OnRun()
{
    CVaxi* pUnit = GetUnit();
    if (!pUnit || !pUnit->IsConnected())
        return;
    SetDlgItemText(IDC_EDIT_VAXI_RECEIVED, "");
    CString instructions;
    GetDlgItemText(IDC_EDIT_VAXI_INSTRUCTIONS, instructions);
    CString received;
    int iPosition = 0;
    for (CString line = instructions.Tokenize("\r\n", iPosition); iPosition >= 0;
         line = instructions.Tokenize("\r\n", iPosition))
    {
        CArduino* pLink = pUnit->GetArduino();
        pLink->SendCommand(line);
        if (!IsReadingCommand(line))
            continue;
        CString reply;
        if (pLink->WaitForReply(reply, REPLY_TIMEOUT_MS))
        {
            received += reply + "\r\n";
            SetDlgItemText(IDC_EDIT_VAXI_RECEIVED, received);
        }
        else
            ShowMessageBox("Timeout exceeded!", MB_ICONERROR);
    }
}
