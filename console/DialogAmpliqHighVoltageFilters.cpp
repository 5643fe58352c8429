#include "console/DialogAmpliqHighVoltageFilters.h"

#include "acquisition/GlobalAccessors.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/DialogLayout.h"
#include "devices/Electronics.h"
#include "devices/Vaxi.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Static.h"
#include "platform/win/Rect.h"

BEGIN_MESSAGE_MAP(CDialogAmpliqHighVoltageFilters, CZoltDialogBar)
ON_COMMAND_RANGE(IDC_RADIO_AMPLIQ_XY_HIGH_BANDWIDTH, IDC_RADIO_AMPLIQ_EXTRA_LOW_NOISE,
                 &CDialogAmpliqHighVoltageFilters::OnFilterRadio)
END_MESSAGE_MAP()

namespace
{
struct FilterRow_t
{
    const char* pszLabel;
    int (*pfnGet)(const CElectronics& unit);
    void (*pfnSet)(CElectronics& unit, int iValue);
};
constexpr FilterRow_t ROWS[] = {
    {"XY:", [](const CElectronics& unit) { return unit.GetXYFilter(); },
     [](CElectronics& unit, int iValue) { unit.SetXYFilter(iValue, true); }},
    {"Z:", [](const CElectronics& unit) { return unit.GetZFilter(); },
     [](CElectronics& unit, int iValue) { unit.SetZFilter(iValue, true); }},
    {"Bias:", [](const CElectronics& unit) { return unit.GetBiasFilter(); },
     [](CElectronics& unit, int iValue) { unit.SetBiasFilter(iValue, true); }},
    {"Extra:", [](const CElectronics& unit) { return unit.GetExtraFilter(); },
     [](CElectronics& unit, int iValue) { unit.SetExtraFilter(iValue, true); }},
};
constexpr int HIGH_BANDWIDTH = 1;
constexpr int LOW_NOISE = 0;

// The row's radio of the value: "High bandwidth" first, "Low noise" after it.
UINT RadioOf(int iRow, int iValue)
{
    return IDC_RADIO_AMPLIQ_XY_HIGH_BANDWIDTH + static_cast<UINT>(iRow) * 2 + (iValue != 0 ? 0 : 1);
}

CVaxi* GetAmpliqUnit()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? pFrame->GetAmpliq() : nullptr;
}
} // namespace

CDialogAmpliqHighVoltageFilters::CDialogAmpliqHighVoltageFilters() = default;

CDialogAmpliqHighVoltageFilters::~CDialogAmpliqHighVoltageFilters() = default;

BOOL CDialogAmpliqHighVoltageFilters::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 190, 70);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    for (int iRow = 0; iRow < static_cast<int>(std::size(ROWS)); ++iRow)
    {
        const int y = 4 + iRow * 16;
        auto pLabel = std::make_unique<CStatic>();
        auto pHigh = std::make_unique<CButton>();
        auto pLow = std::make_unique<CButton>();
        if (!pLabel->Create(ROWS[iRow].pszLabel, WS_CHILD | WS_VISIBLE | SS_LEFT,
                            DialogUnitRect(4, y + 2, 26, 10), this, IDC_STATIC) ||
            !pHigh->Create("High bandwidth", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON,
                           DialogUnitRect(32, y, 72, 12), this, RadioOf(iRow, HIGH_BANDWIDTH)) ||
            !pLow->Create("Low noise", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON,
                          DialogUnitRect(108, y, 72, 12), this, RadioOf(iRow, LOW_NOISE)))
            return FALSE;
        m_arrControls.push_back(std::move(pLabel));
        m_arrControls.push_back(std::move(pHigh));
        m_arrControls.push_back(std::move(pLow));
    }
    return TRUE;
}

void CDialogAmpliqHighVoltageFilters::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    SetWindowText("High voltage filters");
    const CElectronics* pUnit = GetElectronics();
    for (int iRow = 0; iRow < static_cast<int>(std::size(ROWS)); ++iRow)
        ApplyRow(iRow, pUnit && ROWS[iRow].pfnGet(*pUnit) != 0 ? HIGH_BANDWIDTH : LOW_NOISE);
}

void CDialogAmpliqHighVoltageFilters::OnFilterRadio(UINT nID)
{
    const UINT nOffset = nID - IDC_RADIO_AMPLIQ_XY_HIGH_BANDWIDTH;
    ApplyRow(static_cast<int>(nOffset / 2), nOffset % 2 == 0 ? HIGH_BANDWIDTH : LOW_NOISE);
}

void CDialogAmpliqHighVoltageFilters::ApplyRow(int iRow, int iValue)
{
    if (iRow < 0 || iRow >= static_cast<int>(std::size(ROWS)))
        return;
    const auto pfnSet = ROWS[iRow].pfnSet;
    CheckDlgButton(static_cast<int>(RadioOf(iRow, HIGH_BANDWIDTH)),
                   iValue != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(static_cast<int>(RadioOf(iRow, LOW_NOISE)), iValue != 0 ? BST_UNCHECKED : BST_CHECKED);
    if (CVaxi* pUnit = GetAmpliqUnit())
        pfnSet(*pUnit, iValue);
}
