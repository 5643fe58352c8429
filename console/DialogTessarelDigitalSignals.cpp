#include "console/DialogTessarelDigitalSignals.h"

#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Pio.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/ControlHelpers.h"
#include "foundation/Rounding.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "resources/Resource.h"

namespace
{
// The configurations the user chooses from, in the list's order.
const char* const USER_CONFIGURATIONS[] = {
    DIGITAL_SIGNALS_NONE, "Standard",    "External digital interface", "Retrace",
    "Spectroscopy",       "Lithography", DIGITAL_SIGNALS_CUSTOMIZE};
// The user lines are bits 8 to 15 of the board's digital output word.
constexpr int FIRST_USER_BIT = 8;
constexpr int CYCLES_DIGITS = 6;

// The template, in dialog units: the configuration on top, a row per output, the buttons below.
constexpr int ROW_TOP = 24;
constexpr int ROW_STEP = 16;
constexpr int LIST_DROP = 120;

std::vector<CDialog::UnitItem_t> MakeTemplate()
{
    static const char* const OUTPUT_LABELS[] = {"0", "1", "2", "3", "4", "5", "6", "7"};
    std::vector<CDialog::UnitItem_t> arrItems = {
        {"Static", "Configuration:", SS_LEFT, 6, 8, 50, 10, IDC_STATIC},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 60, 6, 150, LIST_DROP,
         IDC_COMBO_DIGITAL_SIGNALS_CONFIGURATION},
    };
    for (int i = 0; i < DIGITAL_SIGNAL_LINES; ++i)
    {
        const UINT n = static_cast<UINT>(i);
        const int y = ROW_TOP + i * ROW_STEP;
        arrItems.push_back({"Static", OUTPUT_LABELS[i], SS_LEFT, 6, y + 2, 8, 10, IDC_STATIC});
        arrItems.push_back({"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 16, y, 110, LIST_DROP,
                            IDC_COMBO_DIGITAL_SIGNALS0 + n});
        arrItems.push_back(
            {"Button", "On", BS_PUSHBUTTON | WS_TABSTOP, 130, y, 20, 12, IDC_BUTTON_DIGITAL_SIGNALS_ON0 + n});
        arrItems.push_back({"Button", "Off", BS_PUSHBUTTON | WS_TABSTOP, 152, y, 20, 12,
                            IDC_BUTTON_DIGITAL_SIGNALS_OFF0 + n});
        arrItems.push_back({"Static", "Cycles before:", SS_LEFT, 176, y + 2, 46, 10,
                            IDC_STATIC_TESSAREL_DIGITAL_OUTPUT_MEASURE_0 + n});
        arrItems.push_back({"Edit", "", WS_BORDER | WS_TABSTOP | ES_LEFT, 224, y, 32, 12,
                            IDC_EDIT_TESSAREL_DIGITAL_OUTPUT_MEASURE_0 + n});
        arrItems.push_back(
            {"ScrollBar", "", SBS_HORZ, 258, y, 16, 12, IDC_SCROLL_TESSAREL_DIGITAL_OUTPUT_MEASURE_0 + n});
    }
    arrItems.push_back(
        {"Button", "Init Customize", BS_PUSHBUTTON | WS_TABSTOP, 6, 160, 60, 14, IDC_BUTTON_CONFIGURE_INIT});
    arrItems.push_back({"Button", "Update", BS_PUSHBUTTON | WS_TABSTOP, 164, 160, 50, 14, IDC_BUTTON_UPDATE});
    arrItems.push_back({"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 222, 160, 50, 14, IDC_BUTTON_CLOSE});
    return arrItems;
}

UINT OutputId(UINT nFirst, int iOutput)
{
    return nFirst + static_cast<UINT>(iOutput);
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogTessarelDigitalSignals, CDialogResizing)
ON_WM_CLOSE()
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_DIGITAL_SIGNALS_CONFIGURATION,
           &CDialogTessarelDigitalSignals::OnConfigurationChanged)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_COMBO_DIGITAL_SIGNALS0, IDC_COMBO_DIGITAL_SIGNALS0 + 7,
                 &CDialogTessarelDigitalSignals::OnSignalListChanged)
ON_COMMAND_RANGE(IDC_BUTTON_DIGITAL_SIGNALS_ON0, IDC_BUTTON_DIGITAL_SIGNALS_ON0 + 7,
                 &CDialogTessarelDigitalSignals::OnOutputOn)
ON_COMMAND_RANGE(IDC_BUTTON_DIGITAL_SIGNALS_OFF0, IDC_BUTTON_DIGITAL_SIGNALS_OFF0 + 7,
                 &CDialogTessarelDigitalSignals::OnOutputOff)
ON_COMMAND(IDC_BUTTON_CONFIGURE_INIT, &CDialogTessarelDigitalSignals::OnInitCustomize)
ON_COMMAND(IDC_BUTTON_UPDATE, &CDialogTessarelDigitalSignals::OnUpdateCycles)
ON_COMMAND(IDC_BUTTON_CLOSE, &CDialogTessarelDigitalSignals::Hide)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogTessarelDigitalSignals::OnCyclesChanged)
ON_MESSAGE(WM_NUMERIC_SCROLLED, &CDialogTessarelDigitalSignals::OnCyclesChanged)
END_MESSAGE_MAP()

CDialogTessarelDigitalSignals::CDialogTessarelDigitalSignals(CWnd* pParent) : CDialogResizing(IDD, pParent)
{
    for (std::unique_ptr<CZoltComboBox>& pList : m_apSignals)
        pList = std::make_unique<CZoltComboBox>();
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_apCycles)
        pEdit = std::make_unique<CNumericColorEdit>(
            this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_COLOR,
            CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_MODIFIED_COLOR, RGB(0, 0, 0));
    SetPlacementKey(PLACEMENT_KEY);
    SetTemplateInDialogUnits(280, 181, MakeTemplate());
}

CDialogTessarelDigitalSignals::~CDialogTessarelDigitalSignals() = default;

CString CDialogTessarelDigitalSignals::GetSignalDescription(const CString& strName)
{
    for (const CTessarelDigitalSignals::Signal_t& signal : CTessarelDigitalSignals::GetSignals())
        if (strName == signal.pszName)
            return signal.pszDescription;
    return DIGITAL_SIGNAL_NONE;
}

CZoltComboBox* CDialogTessarelDigitalSignals::GetSignalList(int iOutput) const
{
    return iOutput >= 0 && iOutput < DIGITAL_SIGNAL_LINES
               ? m_apSignals[static_cast<std::size_t>(iOutput)].get()
               : nullptr;
}

CNumericColorEdit* CDialogTessarelDigitalSignals::GetCyclesEdit(int iOutput) const
{
    return iOutput >= 0 && iOutput < DIGITAL_SIGNAL_LINES
               ? m_apCycles[static_cast<std::size_t>(iOutput)].get()
               : nullptr;
}

BOOL CDialogTessarelDigitalSignals::OnInitDialog()
{
    m_bInitializing = true;
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    m_comboConfiguration.SubclassDlgItem(IDC_COMBO_DIGITAL_SIGNALS_CONFIGURATION, this);
    for (int i = 0; i < DIGITAL_SIGNAL_LINES; ++i)
    {
        GetSignalList(i)->SubclassDlgItem(OutputId(IDC_COMBO_DIGITAL_SIGNALS0, i), this);
        CNumericColorEdit* pEdit = GetCyclesEdit(i);
        pEdit->SubclassEdit(static_cast<int>(OutputId(IDC_EDIT_TESSAREL_DIGITAL_OUTPUT_MEASURE_0, i)), this,
                            false, CYCLES_DIGITS, 0, true, 0.0, "Cicles before measure trigger", -1,
                            static_cast<int>(OutputId(IDC_SCROLL_TESSAREL_DIGITAL_OUTPUT_MEASURE_0, i)));
        pEdit->SetSteps(0, 10.0, 1.0, 1.0);
    }
    for (const char* pszName : USER_CONFIGURATIONS)
        m_comboConfiguration.AddString(pszName);
    // A head that needs its own configuration offers only that one.
    const CString strImposed = CTessarelDigitalSignals::GetImposedConfiguration();
    if (!strImposed.IsEmpty())
    {
        m_comboConfiguration.AddString(strImposed);
        m_comboConfiguration.EnableWindow(FALSE);
    }
    RefreshOutputs();
    m_bInitializing = false;
    return TRUE;
}

void CDialogTessarelDigitalSignals::RefreshOutputs()
{
    CTessarelDigitalSignals* pSignals = GetTessarelDigitalSignals();
    if (!pSignals || !GetSafeHwnd())
        return;
    if (m_comboConfiguration.SelectString(-1, pSignals->GetConfiguration()) == CB_ERR)
    {
        m_comboConfiguration.SetCurSel(0);
        pSignals->SetConfiguration(m_comboConfiguration.GetSelectedText());
    }
    const CString strConfiguration = pSignals->GetConfiguration();
    const bool bCustomize = strConfiguration == DIGITAL_SIGNALS_CUSTOMIZE;
    const CTessarelDigitalSignals::Line_t* pLines =
        CTessarelDigitalSignals::GetConfigurationLines(strConfiguration);
    for (int i = 0; i < DIGITAL_SIGNAL_LINES; ++i)
    {
        CZoltComboBox* pList = GetSignalList(i);
        pList->ResetContent();
        CString strTip;
        if (bCustomize)
        {
            for (const CTessarelDigitalSignals::Signal_t& signal : CTessarelDigitalSignals::GetSignals())
                pList->AddString(signal.pszName);
            const CString strSignal = pSignals->GetCustomizeBitName(i);
            SelectComboStringExact(pList, -1, strSignal);
            strTip = GetSignalDescription(strSignal);
        }
        else
        {
            pList->SetCurSel(pList->AddString(pLines[i].pszSignal));
            strTip = pLines[i].pszTip ? CString(pLines[i].pszTip) : GetSignalDescription(pLines[i].pszSignal);
        }
        UpdateToolTip(OutputId(IDC_COMBO_DIGITAL_SIGNALS0, i), strTip);
    }
    UpdateCyclesEdits(bCustomize);
    if (CWnd* pInit = GetDlgItem(static_cast<int>(IDC_BUTTON_CONFIGURE_INIT)))
        pInit->ShowWindow(bCustomize ? SW_SHOW : SW_HIDE);
    Invalidate();
}

CString CDialogTessarelDigitalSignals::GetOutputSignal(int iOutput, bool bCustomize) const
{
    if (bCustomize)
    {
        const CTessarelDigitalSignals* pSignals = GetTessarelDigitalSignals();
        return pSignals ? pSignals->GetCustomizeBitName(iOutput) : CString();
    }
    return GetSignalList(iOutput)->GetSelectedText();
}

void CDialogTessarelDigitalSignals::ShowCyclesEdit(int iOutput, bool bShow)
{
    for (const UINT nFirst :
         {IDC_STATIC_TESSAREL_DIGITAL_OUTPUT_MEASURE_0, IDC_EDIT_TESSAREL_DIGITAL_OUTPUT_MEASURE_0,
          IDC_SCROLL_TESSAREL_DIGITAL_OUTPUT_MEASURE_0})
        if (CWnd* pItem = GetDlgItem(static_cast<int>(OutputId(nFirst, iOutput))))
            pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDialogTessarelDigitalSignals::UpdateCyclesEdits(bool bCustomize)
{
    const CTessarelDigitalSignals* pSignals = GetTessarelDigitalSignals();
    if (!pSignals)
        return;
    const bool bWasLinking = m_bLinking;
    m_bLinking = true;
    for (int i = 0; i < DIGITAL_SIGNAL_LINES; ++i)
    {
        const CString strSignal = GetOutputSignal(i, bCustomize);
        const bool bA = CTessarelDigitalSignals::IsMeasureASignal(strSignal);
        const bool bB = CTessarelDigitalSignals::IsMeasureBSignal(strSignal);
        ShowCyclesEdit(i, bA || bB);
        if (!bA && !bB)
            continue;
        CNumericColorEdit* pEdit = GetCyclesEdit(i);
        pEdit->SetValue(bA ? pSignals->m_iCyclesBeforeTriggerA : pSignals->m_iCyclesBeforeTriggerB);
        pEdit->RefreshColor(false, true);
    }
    m_bLinking = bWasLinking;
}

void CDialogTessarelDigitalSignals::OnConfigurationChanged()
{
    CTessarelDigitalSignals* pSignals = GetTessarelDigitalSignals();
    if (!pSignals)
        return;
    pSignals->SetConfiguration(m_comboConfiguration.GetSelectedText());
    RefreshOutputs();
}

void CDialogTessarelDigitalSignals::OnSignalListChanged(UINT nID)
{
    OnSignalChanged(static_cast<int>(nID - IDC_COMBO_DIGITAL_SIGNALS0), true);
}

void CDialogTessarelDigitalSignals::OnSignalChanged(int iOutput, bool bApply)
{
    CTessarelDigitalSignals* pSignals = GetTessarelDigitalSignals();
    CZoltComboBox* pList = GetSignalList(iOutput);
    // A fixed configuration's one-entry list is no choice: its text is not the code of its
    // position, and storing it would corrupt the user's own assignment.
    if (!pSignals || !pList || pList->GetCurSel() == CB_ERR ||
        pSignals->GetConfiguration() != DIGITAL_SIGNALS_CUSTOMIZE)
        return;
    pSignals->SetCustomizeBitName(pList->GetSelectedText(), iOutput);
    pSignals->SetCustomizeBitCode(iOutput, pList->GetCurSel());
    if (bApply)
        pSignals->ApplyConfiguration();
    RefreshOutputs();
}

void CDialogTessarelDigitalSignals::OnInitCustomize()
{
    CTessarelDigitalSignals* pSignals = GetTessarelDigitalSignals();
    if (!pSignals)
        return;
    pSignals->m_iCyclesBeforeTriggerA = 0;
    pSignals->m_iCyclesBeforeTriggerB = 0;
    for (int i = 0; i < DIGITAL_SIGNAL_LINES; ++i)
    {
        pSignals->SetCustomizeBitName(DIGITAL_SIGNAL_NONE, i);
        pSignals->SetCustomizeBitCode(i, 0);
    }
    RefreshOutputs();
    pSignals->ApplyConfiguration();
}

void CDialogTessarelDigitalSignals::OnUpdateCycles()
{
    CTessarelDigitalSignals* pSignals = GetTessarelDigitalSignals();
    if (!pSignals)
        return;
    const bool bCustomize = pSignals->GetConfiguration() == DIGITAL_SIGNALS_CUSTOMIZE;
    bool bTakenA = false;
    bool bTakenB = false;
    for (int i = 0; i < DIGITAL_SIGNAL_LINES; ++i)
    {
        CNumericColorEdit* pEdit = GetCyclesEdit(i);
        if (!pEdit->GetSafeHwnd() || !pEdit->IsWindowVisible())
            continue;
        const CString strSignal = GetOutputSignal(i, bCustomize);
        if (!bTakenA && CTessarelDigitalSignals::IsMeasureASignal(strSignal))
        {
            pSignals->m_iCyclesBeforeTriggerA = SaturateToInt(pEdit->GetValue());
            bTakenA = true;
        }
        else if (!bTakenB && CTessarelDigitalSignals::IsMeasureBSignal(strSignal))
        {
            pSignals->m_iCyclesBeforeTriggerB = SaturateToInt(pEdit->GetValue());
            bTakenB = true;
        }
        pEdit->RefreshColor(false, false);
    }
}

LRESULT CDialogTessarelDigitalSignals::OnCyclesChanged(WPARAM, LPARAM lParam)
{
    if (!m_bInitializing && !m_bLinking)
        LinkCycles(reinterpret_cast<const CNumericEdit*>(lParam));
    return 0;
}

void CDialogTessarelDigitalSignals::LinkCycles(const CNumericEdit* pEdit)
{
    const CTessarelDigitalSignals* pSignals = GetTessarelDigitalSignals();
    int iSource = -1;
    for (int i = 0; i < DIGITAL_SIGNAL_LINES; ++i)
        if (GetCyclesEdit(i) == pEdit)
            iSource = i;
    if (!pSignals || iSource < 0)
        return;
    const bool bCustomize = pSignals->GetConfiguration() == DIGITAL_SIGNALS_CUSTOMIZE;
    const CString strSource = GetOutputSignal(iSource, bCustomize);
    const bool bA = CTessarelDigitalSignals::IsMeasureASignal(strSource);
    if (!bA && !CTessarelDigitalSignals::IsMeasureBSignal(strSource))
        return;
    m_bLinking = true;
    for (int i = 0; i < DIGITAL_SIGNAL_LINES; ++i)
    {
        const CString strSignal = GetOutputSignal(i, bCustomize);
        const bool bSame = bA ? CTessarelDigitalSignals::IsMeasureASignal(strSignal)
                              : CTessarelDigitalSignals::IsMeasureBSignal(strSignal);
        if (i != iSource && bSame)
            GetCyclesEdit(i)->SetValue(pEdit->GetValue());
    }
    m_bLinking = false;
}

void CDialogTessarelDigitalSignals::OnOutputOn(UINT nID)
{
    if (CPio* pPio = GetPio())
        pPio->SetDigitalSignal(FIRST_USER_BIT + static_cast<int>(nID - IDC_BUTTON_DIGITAL_SIGNALS_ON0), true,
                               true, true, true);
}

void CDialogTessarelDigitalSignals::OnOutputOff(UINT nID)
{
    if (CPio* pPio = GetPio())
        pPio->SetDigitalSignal(FIRST_USER_BIT + static_cast<int>(nID - IDC_BUTTON_DIGITAL_SIGNALS_OFF0),
                               false, true, true, true);
}

void CDialogTessarelDigitalSignals::Hide()
{
    // Posted: the frame deletes this panel, which must not happen inside its own handler.
    CMainDAFrame* pFrame = GetMainDAFrame();
    const HWND hFrame = pFrame ? pFrame->GetSafeHwnd() : nullptr;
    if (!hFrame || !::PostMessage(hFrame, WM_COMMAND, ID_VIEW_TESSAREL_DIGITAL_SIGNALS, 0))
        ShowWindow(SW_HIDE);
}

void CDialogTessarelDigitalSignals::OnOK()
{
    Hide();
}

void CDialogTessarelDigitalSignals::OnCancel()
{
    Hide();
}

void CDialogTessarelDigitalSignals::OnClose()
{
    Hide();
}
