#include "console/DialogDSPTests.h"

#include <cmath>

#include "acquisition/DSPTests.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "dsp/Dsp.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/Rect.h"

namespace
{
constexpr double CUT_OFF_THRESHOLD = 70.7;
constexpr int RAMP_START = -32767;
constexpr int RAMP_END = 32767;

// The expected range of each result column, read from the shown text (truncated to an integer
// where the column says so).
struct ResultRange_t
{
    int nFirstID;
    bool bAsInteger;
    double lfMin;
    double lfMax;
};
constexpr ResultRange_t RESULT_RANGES[] = {
    {IDC_STATIC_CHANNEL1_RESULT, true, -100.0, 100.0},
    {IDC_STATIC_CHANNEL1_GAIN, false, 0.97, 1.03},
    {IDC_STATIC_CHANNEL1_OFFSET, true, -100.0, 100.0},
    {IDC_STATIC_CHANNEL1_RESULT2, true, 18.0, 22.0},
};

constexpr struct
{
    int nFirstID;
    const char* pszHeading;
    int x;
    int cx;
} COLUMNS[] = {{IDC_STATIC_CHANNEL1_RESULT, "Noise max (mV)", 120, 60},
               {IDC_STATIC_CHANNEL1_GAIN, "Gain", 185, 50},
               {IDC_STATIC_CHANNEL1_OFFSET, "Offset (mV)", 240, 55},
               {IDC_STATIC_CHANNEL1_RESULT2, "Cut-Off Frequency", 315, 75}};
constexpr int ROW_TOP = 30;
constexpr int ROW_PITCH = 16;
} // namespace

BEGIN_MESSAGE_MAP(CDialogDSPTests, CZoltDialog)
ON_WM_CTLCOLOR()
ON_COMMAND(IDC_TEST_ALL, &CDialogDSPTests::OnTestAll)
END_MESSAGE_MAP()

CDialogDSPTests::CDialogDSPTests(CWnd* pParent) : CZoltDialog(IDD_DIALOG_DSP_TESTS, pParent)
{
    const int iBottom = ROW_TOP + DSP_TEST_CHANNELS * ROW_PITCH;
    SetTemplateSize(400, iBottom + 40);
    AddItem("Button", "Ramp Test", BS_GROUPBOX, CRect(5, 5, 300, iBottom + 5), 0);
    AddItem("Button", "Filter Test", BS_GROUPBOX, CRect(305, 5, 395, iBottom + 5), 0);
    for (const auto& column : COLUMNS)
        AddItem("Static", column.pszHeading, SS_LEFT, CRect(column.x, 16, column.x + column.cx, 28), 0);
    for (int k = 0; k < DSP_TEST_CHANNELS; ++k)
    {
        const int y = ROW_TOP + k * ROW_PITCH;
        CString label;
        label.Format("CH %d (I/O):", k + 1);
        AddItem("Static", label, SS_LEFT, CRect(10, y + 2, 70, y + 14), 0);
        AddItem("Button", "Test", BS_PUSHBUTTON | WS_TABSTOP, CRect(72, y, 112, y + 14),
                static_cast<UINT>(IDC_CHANNEL1_RAMP_TEST + k));
        for (const auto& column : COLUMNS)
            AddItem("Static", "", SS_LEFT, CRect(column.x, y + 2, column.x + column.cx, y + 14),
                    static_cast<UINT>(column.nFirstID + k));
    }
    AddItem("Button", "Test All", BS_PUSHBUTTON | WS_TABSTOP, CRect(10, iBottom + 12, 80, iBottom + 32),
            IDC_TEST_ALL);
    AddItem("Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, CRect(320, iBottom + 12, 390, iBottom + 32), IDOK);
}

CDialogDSPTests::~CDialogDSPTests() = default;

BOOL CDialogDSPTests::OnInitDialog()
{
    const BOOL bResult = CZoltDialog::OnInitDialog();
    SetWindowText("DSP Test");
    m_pDSPTests = std::make_unique<CDSPTests>();
    return bResult;
}

BOOL CDialogDSPTests::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int nID = static_cast<int>(LOWORD(wParam));
    if (HIWORD(wParam) == BN_CLICKED && nID >= IDC_CHANNEL1_RAMP_TEST &&
        nID < IDC_CHANNEL1_RAMP_TEST + DSP_TEST_CHANNELS)
    {
        TestChannel(nID - IDC_CHANNEL1_RAMP_TEST, true);
        return TRUE;
    }
    return CZoltDialog::OnCommand(wParam, lParam);
}

BOOL CDialogDSPTests::TestChannel(int k, bool bStopThread)
{
    if (!m_pDSPTests || k < 0 || k >= DSP_TEST_CHANNELS)
        return FALSE;
    if (k == 2 && bStopThread && !m_pDSPTests->ConfirmFeedbackOff())
        return FALSE;
    CString name;
    // The engine adds ".cur" itself.
    name.Format("RampICH%.2dOCH%.2d", k, k);
    // Gain and offset stay unset when nothing was recorded: they then read as zeros.
    double lfGain = 0.0;
    double lfOffset = 0.0;
    const double lfNoise =
        m_pDSPTests->RunRampTest(k + 1, k, &lfGain, &lfOffset, name, bStopThread, RAMP_START, RAMP_END);
    CString text;
    text.Format("%.3lf", lfNoise);
    SetDlgItemText(IDC_STATIC_CHANNEL1_RESULT + k, text);
    text.Format("%.3lf", lfGain);
    SetDlgItemText(IDC_STATIC_CHANNEL1_GAIN + k, text);
    text.Format("%.3lf", lfOffset);
    SetDlgItemText(IDC_STATIC_CHANNEL1_OFFSET + k, text);
    const CDsp* pDsp = GetDsp();
    const double lfFrequency = pDsp ? pDsp->GetMaxSecondLoopFrequency() : 0.0;
    const CMeasure cutOff =
        m_pDSPTests->RunStepTest(k + 1, k, CUT_OFF_THRESHOLD, lfFrequency, bStopThread, CString());
    text.Format("%.1lf %s", cutOff.GetValue(""), cutOff.GetUnit().GetString());
    SetDlgItemText(IDC_STATIC_CHANNEL1_RESULT2 + k, text);
    return TRUE;
}

void CDialogDSPTests::OnTestAll()
{
    if (!m_pDSPTests || !m_pDSPTests->ConfirmFeedbackOff())
        return;
    const CWaitCursor wait;
    CMicro* pMicro = GetMicro();
    const bool bStopped = pMicro && pMicro->StopThread(TRUE, TRUE, TRUE);
    m_pDSPTests->SetSameFolder(true);
    for (int k = 0; k < DSP_TEST_CHANNELS; ++k)
        TestChannel(k, false);
    m_pDSPTests->SetSameFolder(false);
    if (bStopped && GetMicro())
        GetMicro()->RestartThread();
}

COLORREF CDialogDSPTests::GetResultColour(int nID) const
{
    for (const ResultRange_t& range : RESULT_RANGES)
    {
        if (nID < range.nFirstID || nID >= range.nFirstID + DSP_TEST_CHANNELS)
            continue;
        CString text;
        GetDlgItemText(nID, text);
        if (text.IsEmpty())
            return CLR_INVALID;
        double lfValue = StringToDouble(text);
        if (range.bAsInteger)
            lfValue = std::trunc(lfValue);
        return lfValue < range.lfMin || lfValue > range.lfMax ? OUT_OF_RANGE_COLOUR : CLR_INVALID;
    }
    return CLR_INVALID;
}

HBRUSH CDialogDSPTests::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    const HBRUSH hBrush = CZoltDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    const COLORREF colour = pWnd ? GetResultColour(pWnd->GetDlgCtrlID()) : CLR_INVALID;
    if (colour != CLR_INVALID)
        pDC->SetTextColor(colour);
    return hBrush;
}
