#include "console/DialogDigitalTest.h"

#include <cstdio>

#include "acquisition/DspThreadPause.h"
#include "acquisition/GlobalAccessors.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"
#include "platform/win/Rect.h"

BEGIN_MESSAGE_MAP(CDialogDigitalTest, CZoltDialog)
ON_COMMAND(IDC_BUTTON_DIGITAL_APPLY, &CDialogDigitalTest::OnApply)
ON_COMMAND(IDC_BUTTON_READ_INPUTS, &CDialogDigitalTest::OnReadInputs)
ON_COMMAND_RANGE(IDC_RADIO_TEST_DIGITAL_DSP, IDC_RADIO_TEST_DIGITAL_TESSAREL, &CDialogDigitalTest::OnTarget)
END_MESSAGE_MAP()

namespace
{
constexpr char TITLE[] = "Digital signals test";
constexpr int ACTION_WAIT_MS = 5;
constexpr int DIGITS_NETWORKED_BOARD = 8;
constexpr int DIGITS_OLDER_BOARDS = 6;
// The older boards' digital word starts at bit 8.
constexpr int OLDER_BOARDS_SHIFT = 8;
constexpr int PARAMETER_WRITTEN = 1;
constexpr int PARAMETER_READ = 0;
constexpr char TEXT_NOT_HEXADECIMAL[] = "The value must be a hexadecimal number.";
constexpr char TEXT_NO_ANSWER[] = "The DSP did not answer.";

int Digits()
{
    return IsDspC6678() ? DIGITS_NETWORKED_BOARD : DIGITS_OLDER_BOARDS;
}
} // namespace

CDialogDigitalTest::CDialogDigitalTest(CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_DIGITAL_TEST, pParent), m_strValue(CString('0', Digits()))
{
    SetTemplateSize(190, 84);
    AddItem("Static", "Value (hex):", SS_LEFT, CRect(8, 10, 58, 22), IDC_STATIC);
    AddItem("Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, CRect(60, 8, 120, 22), IDC_EDIT_DIGITAL_TEST);
    AddItem("Button", "Apply", BS_PUSHBUTTON | WS_TABSTOP, CRect(128, 8, 182, 22), IDC_BUTTON_DIGITAL_APPLY);
    AddItem("Button", "DSP", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, CRect(8, 30, 60, 42),
            IDC_RADIO_TEST_DIGITAL_DSP);
    AddItem("Button", "Port B (internal)", BS_AUTORADIOBUTTON, CRect(60, 30, 140, 42),
            IDC_RADIO_TEST_DIGITAL_TESSAREL);
    AddItem("Button", "Read Inputs", BS_PUSHBUTTON | WS_TABSTOP, CRect(128, 44, 182, 58),
            IDC_BUTTON_READ_INPUTS);
    AddItem("Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, CRect(70, 64, 124, 78), IDOK);
    AddItem("Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, CRect(128, 64, 182, 78), IDCANCEL);
}

void CDialogDigitalTest::DoDataExchange(CDataExchange* pDX)
{
    CZoltDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EDIT_DIGITAL_TEST, m_strValue);
}

BOOL CDialogDigitalTest::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText(TITLE);
    if (auto* pEdit = dynamic_cast<CEdit*>(GetDlgItem(IDC_EDIT_DIGITAL_TEST)))
        pEdit->LimitText(Digits());
    CheckDlgButton(IDC_RADIO_TEST_DIGITAL_DSP, BST_CHECKED);
    OnTarget(IDC_RADIO_TEST_DIGITAL_DSP);
    return TRUE;
}

void CDialogDigitalTest::OnTarget(UINT /*nID*/)
{
    if (CWnd* pRead = GetDlgItem(IDC_BUTTON_READ_INPUTS))
        pRead->EnableWindow(IsDlgButtonChecked(IDC_RADIO_TEST_DIGITAL_DSP) == BST_CHECKED);
}

void CDialogDigitalTest::OnApply()
{
    UpdateData(TRUE);
    unsigned int uValue = 0;
    char cRest = 0;
    if (std::sscanf(m_strValue, "%x%c", &uValue, &cRest) != 1)
    {
        ShowMessage(TEXT_NOT_HEXADECIMAL);
        return;
    }
    if (IsDlgButtonChecked(IDC_RADIO_TEST_DIGITAL_DSP) == BST_CHECKED)
    {
        const CDspThreadPause pause;
        CDPRam* pDPRam = GetDPRam();
        const unsigned int uWord = IsDspC6678() ? uValue : uValue << OLDER_BOARDS_SHIFT;
        if (!pDPRam || !pDPRam->SetActionAndWait(DO_NOTHING, ACTION_WAIT_MS) ||
            !pDPRam->SetDPRamParameter(static_cast<int>(uWord), PARAMETER_WRITTEN, TRUE) ||
            !pDPRam->SetActionAndWait(DO_SET_DIGITAL_SIGNAL, ACTION_WAIT_MS))
            LogMessage("[CDialogDigitalTest::OnApply] The board did not take the digital word %X", uWord);
    }
    else if (CElectronics* pUnit = GetElectronics())
        pUnit->SetDigitalOutputs(static_cast<int>(uValue));
}

void CDialogDigitalTest::OnReadInputs()
{
    bool bRead = false;
    unsigned int uInputs = 0;
    {
        const CDspThreadPause pause;
        CDPRam* pDPRam = GetDPRam();
        bRead = pDPRam && pDPRam->SetActionAndWait(DO_NOTHING, ACTION_WAIT_MS) &&
                pDPRam->SetActionAndWait(DO_GET_DIGITAL_SIGNAL, ACTION_WAIT_MS);
        if (bRead)
            uInputs = static_cast<unsigned int>(pDPRam->GetDPRamParameter(PARAMETER_READ));
    }
    // The answer is shown with the thread running again.
    if (!bRead)
    {
        LogMessage("[CDialogDigitalTest::OnReadInputs] The board did not read its digital inputs");
        ShowMessage(TEXT_NO_ANSWER);
        return;
    }
    CString strText;
    strText.Format("Read value (hex): %04X", uInputs);
    ShowMessage(strText);
}
