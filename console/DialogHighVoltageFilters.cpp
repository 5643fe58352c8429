#include "console/DialogHighVoltageFilters.h"

#include <algorithm>
#include <cmath>

#include "acquisition/GlobalAccessors.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "devices/Electronics.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "platform/win/Rect.h"

BEGIN_MESSAGE_MAP(CDialogHighVoltageFilters, CZoltDialogBar)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogHighVoltageFilters::OnNumericValueChanged)
END_MESSAGE_MAP()

namespace
{
constexpr COLORREF NORMAL_COLOUR = 0xFFFFFF;
constexpr COLORREF READ_ONLY_COLOUR = 0xC8C8C8;

struct FilterRow_t
{
    const char* pszLabel;
    UINT nEditID;
    UINT nScrollID;
    const char* pszName;
    int (*pfnGet)(const CElectronics& unit);
    void (*pfnSet)(CElectronics& unit, int iValue);
};
constexpr FilterRow_t ROWS[] = {
    {"Filter XY:", IDC_EDIT_TESSAREL_XY_FILTER, IDC_SCROLLBAR_TESSAREL_X_FILTER, "XY Filter",
     [](const CElectronics& unit) { return unit.GetXYFilter(); },
     [](CElectronics& unit, int iValue) { unit.SetXYFilter(iValue, true); }},
    {"Filter Z:", IDC_EDIT_TESSAREL_Z_FILTER, IDC_SCROLLBAR_TESSAREL_Z_FILTER, "Z Filter",
     [](const CElectronics& unit) { return unit.GetZFilter(); },
     [](CElectronics& unit, int iValue) { unit.SetZFilter(iValue, true); }},
};

} // namespace

CDialogHighVoltageFilters::CDialogHighVoltageFilters()
{
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericColorEdit>(this, NORMAL_COLOUR, READ_ONLY_COLOUR, NORMAL_COLOUR,
                                                    READ_ONLY_COLOUR, RGB(0, 0, 0));
}

CDialogHighVoltageFilters::~CDialogHighVoltageFilters() = default;

BOOL CDialogHighVoltageFilters::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 120, 40);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    for (std::size_t i = 0; i < std::size(ROWS); ++i)
    {
        const FilterRow_t& row = ROWS[i];
        const int y = 6 + static_cast<int>(i) * 16;
        auto pLabel = std::make_unique<CStatic>();
        auto pScroll = std::make_unique<CScrollBar>();
        if (!pLabel->Create(row.pszLabel, WS_CHILD | WS_VISIBLE | SS_LEFT, DialogUnitRect(4, y + 2, 40, 10),
                            this, IDC_STATIC) ||
            !m_tpEdits[i]->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT,
                                  DialogUnitRect(48, y, 40, 12), this, row.nEditID) ||
            !pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(90, y, 16, 12), this,
                             row.nScrollID))
            return FALSE;
        m_arrControls.push_back(std::move(pLabel));
        m_arrControls.push_back(std::move(pScroll));
    }
    return TRUE;
}

void CDialogHighVoltageFilters::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    SetWindowText("High voltage filters");
    const CElectronics* pUnit = GetElectronics();
    for (std::size_t i = 0; i < std::size(ROWS); ++i)
    {
        const FilterRow_t& row = ROWS[i];
        CNumericColorEdit& edit = *m_tpEdits[i];
        edit.SubclassEdit(static_cast<int>(row.nEditID), this, false, 1, 0, true,
                          pUnit ? row.pfnGet(*pUnit) : 0, row.pszName, -1, static_cast<int>(row.nScrollID));
        edit.SetSteps(0, 1, 1, 1);
        edit.SetMinimum(0, true);
        edit.SetMaximum(HIGH_VOLTAGE_FILTER_MAXIMUM, true);
    }
}

LRESULT CDialogHighVoltageFilters::OnNumericValueChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    CElectronics* pUnit = GetElectronics();
    for (std::size_t i = 0; pUnit && i < std::size(ROWS); ++i)
    {
        CNumericColorEdit& edit = *m_tpEdits[i];
        if (reinterpret_cast<LPARAM>(&edit) != lParam)
            continue;
        // A typed level beyond the unit's goes out as the nearest one the unit has, and shows so.
        const int iLevel =
            static_cast<int>(std::clamp(std::lround(edit.GetValue()), 0L, long{HIGH_VOLTAGE_FILTER_MAXIMUM}));
        if (edit.GetValue() != iLevel)
            edit.SetValue(iLevel);
        ROWS[i].pfnSet(*pUnit, iLevel);
    }
    return 0;
}
