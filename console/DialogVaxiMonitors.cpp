#include "console/DialogVaxiMonitors.h"

#include <algorithm>

#include "acquisition/GlobalAccessors.h"
#include "devices/Vaxi.h"
#include "foundation/StringsArray.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/win/Rect.h"

namespace
{
constexpr int MONITOR_IDS[VAXI_MONITORS] = {IDC_COMBO_VAXI_MON_A, IDC_COMBO_VAXI_MON_B, IDC_COMBO_VAXI_MON_C,
                                            IDC_COMBO_VAXI_MON_D};
constexpr const char* MONITOR_NAMES[VAXI_MONITORS] = {"A", "B", "C", "D"};
// Per internal signal: its "Signal:" and "Lock-in index:" combos.
constexpr struct
{
    int nSignalID;
    int nIndexID;
} INTERNAL_IDS[VAXI_INTERNAL_SIGNALS] = {{IDC_COMBO_VAXI_INTERNAL1_SIGNAL, IDC_COMBO_VAXI_INTERNAL1_INDEX},
                                         {IDC_COMBO_VAXI_INTERNAL2_SIGNAL, IDC_COMBO_VAXI_INTERNAL2_INDEX}};
// Without the live unit the panel offers both lock-in boards.
constexpr int OFFLINE_LOCK_INS = 2;

int InternalSignalOf(UINT nID, bool bSignal)
{
    for (int i = 0; i < VAXI_INTERNAL_SIGNALS; ++i)
        if (static_cast<int>(nID) == (bSignal ? INTERNAL_IDS[i].nSignalID : INTERNAL_IDS[i].nIndexID))
            return i;
    return -1;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogVaxiMonitors, CZoltDialog)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_COMBO_VAXI_MON_A, IDC_COMBO_VAXI_MON_D,
                 &CDialogVaxiMonitors::OnMonitorChanged)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_COMBO_VAXI_INTERNAL1_SIGNAL, IDC_COMBO_VAXI_INTERNAL1_SIGNAL,
                 &CDialogVaxiMonitors::OnSignalChanged)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_COMBO_VAXI_INTERNAL2_SIGNAL, IDC_COMBO_VAXI_INTERNAL2_SIGNAL,
                 &CDialogVaxiMonitors::OnSignalChanged)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_COMBO_VAXI_INTERNAL1_INDEX, IDC_COMBO_VAXI_INTERNAL1_INDEX,
                 &CDialogVaxiMonitors::OnIndexChanged)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_COMBO_VAXI_INTERNAL2_INDEX, IDC_COMBO_VAXI_INTERNAL2_INDEX,
                 &CDialogVaxiMonitors::OnIndexChanged)
END_MESSAGE_MAP()

CDialogVaxiMonitors::CDialogVaxiMonitors(bool bLive, CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_VAXI_MONITORS, pParent)
{
    if (bLive)
        m_pUnit = dynamic_cast<CVaxi*>(GetElectronics());
    else
    {
        m_pOwnUnit = std::make_unique<CVaxi>();
        m_pUnit = m_pOwnUnit.get();
    }
    SetTemplateSize(260, 150);
    for (int i = 0; i < VAXI_MONITORS; ++i)
    {
        const int x = 5 + 63 * i;
        AddItem("Button", MONITOR_NAMES[i], BS_GROUPBOX, CRect(x, 5, x + 60, 40), 0);
        AddItem("ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, CRect(x + 3, 16, x + 57, 100),
                static_cast<UINT>(MONITOR_IDS[i]));
    }
    for (int i = 0; i < VAXI_INTERNAL_SIGNALS; ++i)
    {
        const int x = 5 + 127 * i;
        CString group;
        group.Format("Internal signal %d", i + 1);
        AddItem("Button", group, BS_GROUPBOX, CRect(x, 45, x + 123, 110), 0);
        AddItem("Static", "Lock-in index:", SS_LEFT, CRect(x + 5, 58, x + 60, 70), 0);
        AddItem("ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, CRect(x + 62, 56, x + 118, 120),
                static_cast<UINT>(INTERNAL_IDS[i].nIndexID));
        AddItem("Static", "Signal:", SS_LEFT, CRect(x + 5, 80, x + 60, 92), 0);
        AddItem("ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, CRect(x + 62, 78, x + 118, 160),
                static_cast<UINT>(INTERNAL_IDS[i].nSignalID));
    }
    AddItem("Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, CRect(200, 125, 255, 143), IDOK);
}

// Its own unit goes with the panel, and with it saves the choices.
CDialogVaxiMonitors::~CDialogVaxiMonitors() = default;

BOOL CDialogVaxiMonitors::OnInitDialog()
{
    const BOOL bResult = CZoltDialog::OnInitDialog();
    SetWindowText("Ampliq BNC Monitor");
    if (!m_pUnit)
        return bResult;
    const CElectronics* pElectronics = GetElectronics();
    const int iLockIns = m_pOwnUnit ? OFFLINE_LOCK_INS : (pElectronics ? pElectronics->GetLockInCount() : 0);
    CStringsArray arrMonitorNames;
    CVaxi::GetMonitorSignalNames(arrMonitorNames);
    for (int i = 0; i < VAXI_MONITORS; ++i)
    {
        auto* pCombo = static_cast<CComboBox*>(GetDlgItem(MONITOR_IDS[i]));
        if (!pCombo)
            continue;
        for (int k = 0; k < arrMonitorNames.GetSize(); ++k)
            pCombo->AddString(arrMonitorNames[k]);
        const int iSelected = m_pUnit->GetMonitor(i);
        pCombo->SetCurSel(iSelected >= 0 && iSelected < arrMonitorNames.GetSize() ? iSelected : -1);
    }
    CStringsArray arrSignalNames;
    CVaxi::GetInternalSignalNames(arrSignalNames);
    for (int i = 0; i < VAXI_INTERNAL_SIGNALS; ++i)
    {
        auto* pIndex = static_cast<CComboBox*>(GetDlgItem(INTERNAL_IDS[i].nIndexID));
        auto* pSignal = static_cast<CComboBox*>(GetDlgItem(INTERNAL_IDS[i].nSignalID));
        if (!pIndex || !pSignal)
            continue;
        for (int k = 1; k <= iLockIns; ++k)
        {
            CString text;
            text.Format("%i", k);
            pIndex->AddString(text);
        }
        for (int k = 0; k < arrSignalNames.GetSize(); ++k)
            pSignal->AddString(arrSignalNames[k]);
        // The last pair whose code is the signal's present one.
        int iRow = -1;
        int iLockIn = 0;
        for (int r = 0; r < arrSignalNames.GetSize(); ++r)
            for (int k = 0; k < iLockIns; ++k)
                if (m_pUnit->GetInternalSignalCodeOf(r, k) == m_pUnit->GetInternalSignalCode(i))
                {
                    iRow = r;
                    iLockIn = k;
                }
        pSignal->SetCurSel(iRow);
        pIndex->SetCurSel(iRow >= 0 ? iLockIn : 0);
    }
    return bResult;
}

void CDialogVaxiMonitors::OnMonitorChanged(UINT nID)
{
    const auto* pCombo = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(nID)));
    if (m_pUnit && pCombo)
        m_pUnit->SetMonitor(static_cast<int>(nID) - IDC_COMBO_VAXI_MON_A, pCombo->GetCurSel());
}

void CDialogVaxiMonitors::OnSignalChanged(UINT nID)
{
    const int iSignal = InternalSignalOf(nID, true);
    const auto* pCombo = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(nID)));
    if (m_pUnit && pCombo && iSignal >= 0)
        m_pUnit->SetInternalSignalSource(iSignal, std::max(pCombo->GetCurSel(), 0));
}

void CDialogVaxiMonitors::OnIndexChanged(UINT nID)
{
    const int iSignal = InternalSignalOf(nID, false);
    const auto* pCombo = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(nID)));
    if (m_pUnit && pCombo && iSignal >= 0)
        m_pUnit->SetInternalSignalLockIn(iSignal, std::max(pCombo->GetCurSel(), 0));
}
