#include "console/DialogTessarelMonitors.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "platform/win/CRuntime.h"

namespace
{
// Group D crosses its dynamic codes: "X Dynamic 2" is 3, "Y Dynamic 2" 2.
constexpr CDialogTessarelMonitors::Routing_t ROUTINGS[] = {
    {0, 0, 3202, "X Scan"},
    {0, 1, 3206, "Y Scan"},
    {0, 2, 3210, "Z"},
    {0, 3, 3213, "Total X"},
    {0, 4, 3216, "Total Y"},
    {0, 5, 3219, "Total Z"},
    {0, 6, 3225, "Bias"},
    {1, 0, 3233, "Sum"},
    {1, 1, 3238, "Motor Voltage"},
    {1, 2, 3241, "Y Dynamic 1"},
    {1, 3, 3244, "X Dynamic 1"},
    {1, 4, 3246, "Normal force"},
    {1, 5, 2636, "Z"},
    {1, 6, 3251, "Y Scan"},
    {1, 7, 3254, "X Scan"},
    {2, 0, 3256, "Z Correction"},
    {2, 1, 3259, "Y Correction"},
    {2, 2, 3263, "X Correction"},
    {2, 4, 3269, "Ch 4"},
    {2, 5, 3271, "Sum"},
    {2, 6, 3273, "Lateral force"},
    {2, 7, 3275, "Normal force"},
    {3, 0, 2785, "X Dynamic 1"},
    {3, 1, 2786, "Y Dynamic 1"},
    {3, 3, 2787, "X Dynamic 2"},
    {3, 2, 2788, "Y Dynamic 2"},
    {3, 4, 2789, "PLL Out"},
    {3, 5, 2790, "Oscillation"},
    {3, 6, 2791, "Y Correction"},
    {3, 7, 2792, "X Correction"},
};
constexpr UINT FIRST_ROUTING_ID = 2636;
constexpr UINT LAST_ROUTING_ID = 3275;
const char* const GROUP_TEXTS[] = {"A (50 KHz Filter)", "B (50 KHz Filter)", "C (800 KHz Filter)",
                                   "D (800 KHz Filter)"};
constexpr UINT GROUP_IDS[] = {3201, 3232, 3255, CDialogTessarelMonitors::IDC_GROUP_D};
// The bias code when the unit routes the bias monitor through its alternate line.
constexpr int BIAS_CODE = 6;
constexpr int BIAS_ALTERNATE_CODE = 7;
// Output D of units up to this hardware version carries only the oscillation.
constexpr double OLD_OUTPUT_D_VERSION = 1.0;
// The buttons each lock-in board feeds.
constexpr UINT LOCK_IN_0_BUTTONS[] = {2785, 2786, 3244, 3241};
constexpr UINT LOCK_IN_1_BUTTONS[] = {2787, 2788};
constexpr UINT ANY_LOCK_IN_BUTTONS[] = {2789, 2790};
constexpr int GROUP_WIDTH = 66;
constexpr int ROW_HEIGHT = 16;

std::vector<CDialog::UnitItem_t> MakeTemplate()
{
    std::vector<CDialog::UnitItem_t> arrItems;
    for (int iOutput = 0; iOutput < 4; ++iOutput)
    {
        const int x = 5 + iOutput * (GROUP_WIDTH + 4);
        arrItems.push_back({"Button", GROUP_TEXTS[iOutput], BS_GROUPBOX, x, 5, GROUP_WIDTH,
                            8 * ROW_HEIGHT + 16, GROUP_IDS[iOutput]});
        int iRow = 0;
        for (const CDialogTessarelMonitors::Routing_t& routing : ROUTINGS)
            if (routing.iOutput == iOutput)
            {
                const DWORD dwStyle = BS_AUTORADIOBUTTON | (iRow == 0 ? WS_GROUP | WS_TABSTOP : 0);
                arrItems.push_back({"Button", routing.pszText, dwStyle, x + 5, 17 + iRow++ * ROW_HEIGHT,
                                    GROUP_WIDTH - 8, 10, routing.nID});
            }
    }
    arrItems.push_back({"Button", "OK", WS_TABSTOP | WS_GROUP, 283 - 55, 177 - 20, 50, 14, IDOK});
    return arrItems;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogTessarelMonitors, CZoltDialog)
ON_COMMAND_RANGE(FIRST_ROUTING_ID, LAST_ROUTING_ID, &CDialogTessarelMonitors::OnRouting)
END_MESSAGE_MAP()

CDialogTessarelMonitors::CDialogTessarelMonitors(bool bFrameUnit, CWnd* pParent)
    : CZoltDialog(IDD, pParent), m_bFrameUnit(bFrameUnit)
{
    if (!bFrameUnit)
        m_pOwnUnit = std::make_unique<CTessarel>();
    SetTemplateInDialogUnits(283, 177, MakeTemplate());
}

CDialogTessarelMonitors::~CDialogTessarelMonitors()
{
    if (m_pOwnUnit)
        m_pOwnUnit->SaveBNCSelection();
}

CTessarel* CDialogTessarelMonitors::GetUnit() const
{
    return m_pOwnUnit ? m_pOwnUnit.get() : dynamic_cast<CTessarel*>(GetElectronics());
}

const CDialogTessarelMonitors::Routing_t* CDialogTessarelMonitors::FindRouting(int iOutput, int iCode)
{
    // Both bias codes show as "Bias".
    if (iOutput == 0 && iCode == BIAS_ALTERNATE_CODE)
        iCode = BIAS_CODE;
    const auto it = std::find_if(std::begin(ROUTINGS), std::end(ROUTINGS),
                                 [&](const Routing_t& routing)
                                 { return routing.iOutput == iOutput && routing.iCode == iCode; });
    return it != std::end(ROUTINGS) ? &*it : nullptr;
}

BOOL CDialogTessarelMonitors::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText("Tessarel BNC Monitor");
    if (const CTessarel* pUnit = GetUnit())
    {
        CheckStoredCodes(*pUnit);
        if (m_bFrameUnit)
            AdaptToFrameUnit(*pUnit);
    }
    CHeadSettings head;
    if (CopyActiveHead(&head) && head.GetType() == "NC-AFM Interface")
        SetDlgItemText(static_cast<int>(IDC_BIAS), "Fiber voltage");
    return TRUE;
}

void CDialogTessarelMonitors::CheckStoredCodes(const CTessarel& unit)
{
    for (int iOutput = 0; iOutput < 4; ++iOutput)
    {
        int iCode = unit.GetBNC(iOutput);
        // Output D shows its first signal for any code it does not know.
        if (iOutput == 3 && (iCode < 1 || iCode > 7))
            iCode = 0;
        if (const Routing_t* pRouting = FindRouting(iOutput, iCode))
            CheckDlgButton(static_cast<int>(pRouting->nID), 1);
    }
}

void CDialogTessarelMonitors::AdaptToFrameUnit(const CTessarel& unit)
{
    if (const CChannelsManagerInput* pInputs = GetChannelsManagerInput())
    {
        const struct
        {
            const char* pszChannel;
            std::vector<UINT> arrButtons;
        } names[] = {{"Channel 1", {3246, 3275}}, {"Channel 2", {3273}}, {"Channel 3", {3233, 3271}}};
        for (const auto& name : names)
            if (const CChannel* pChannel = pInputs->FindChannel(name.pszChannel))
                for (const UINT nID : name.arrButtons)
                    SetDlgItemText(static_cast<int>(nID), pChannel->GetName());
    }
    if (AtofC(unit.GetHardwareVersion()) > OLD_OUTPUT_D_VERSION)
    {
        EnableDynamicButtons(unit.IsLockInPresent(0), unit.IsLockInPresent(1));
        return;
    }
    // The old output D: only "Oscillation", in the place of the first button.
    CWnd* pFirst = GetDlgItem(static_cast<int>(IDC_D_X_DYNAMIC_1));
    CWnd* pLast = GetDlgItem(static_cast<int>(IDC_D_X_CORRECTION));
    CWnd* pOscillation = GetDlgItem(static_cast<int>(IDC_D_OSCILLATION));
    CWnd* pGroup = GetDlgItem(static_cast<int>(IDC_GROUP_D));
    if (!pFirst || !pLast || !pOscillation || !pGroup)
        return;
    RECT first = {};
    RECT last = {};
    RECT oscillation = {};
    RECT group = {};
    pFirst->GetWindowRect(&first);
    pLast->GetWindowRect(&last);
    pOscillation->GetWindowRect(&oscillation);
    pGroup->GetWindowRect(&group);
    for (RECT* pRect : {&first, &oscillation, &group})
        ScreenToClient(pRect);
    const int iShrink = last.top - first.top;
    pGroup->MoveWindow(group.left, group.top, group.right - group.left, group.bottom - group.top - iShrink);
    pOscillation->MoveWindow(first.left, first.top, oscillation.right - oscillation.left,
                             oscillation.bottom - oscillation.top);
    for (const Routing_t& routing : ROUTINGS)
        if (routing.iOutput == 3 && routing.nID != IDC_D_OSCILLATION)
            if (CWnd* pButton = GetDlgItem(static_cast<int>(routing.nID)))
                pButton->ShowWindow(SW_HIDE);
    for (const Routing_t& routing : ROUTINGS)
        if (routing.iOutput == 3)
            CheckDlgButton(static_cast<int>(routing.nID), routing.nID == IDC_D_OSCILLATION ? 1 : 0);
}

void CDialogTessarelMonitors::EnableDynamicButtons(bool bLockIn0, bool bLockIn1)
{
    const auto enable = [this](const auto& arrButtons, bool bEnable)
    {
        for (const UINT nID : arrButtons)
            if (CWnd* pButton = GetDlgItem(static_cast<int>(nID)))
                pButton->EnableWindow(bEnable ? TRUE : FALSE);
    };
    enable(LOCK_IN_0_BUTTONS, bLockIn0);
    enable(LOCK_IN_1_BUTTONS, bLockIn1);
    enable(ANY_LOCK_IN_BUTTONS, bLockIn0 || bLockIn1);
}

void CDialogTessarelMonitors::OnRouting(UINT nID)
{
    CTessarel* pUnit = GetUnit();
    const auto it = std::find_if(std::begin(ROUTINGS), std::end(ROUTINGS),
                                 [nID](const Routing_t& routing) { return routing.nID == nID; });
    if (!pUnit || it == std::end(ROUTINGS))
        return;
    int iCode = it->iCode;
    if (nID == IDC_BIAS && pUnit->IsBiasMonitorAlternate())
        iCode = BIAS_ALTERNATE_CODE;
    switch (it->iOutput)
    {
    case 0:
        pUnit->SetBNCA(iCode, true);
        break;
    case 1:
        pUnit->SetBNCB(iCode, true);
        break;
    case 2:
        pUnit->SetBNCC(iCode, true);
        break;
    default:
        pUnit->SetBNCD(iCode, true);
        break;
    }
}
