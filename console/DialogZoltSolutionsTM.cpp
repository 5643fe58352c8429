#include "console/DialogZoltSolutionsTM.h"

#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "devices/ZoltSolutionsTM.h"
#include "platform/ui/Button.h"
#include "platform/ui/Static.h"
#include "platform/win/Rect.h"

BEGIN_MESSAGE_MAP(CDialogZoltSolutionsTM, CZoltDialogBar)
ON_MESSAGE(WM_TEMPERATURE_VALUES_UPDATED, &CDialogZoltSolutionsTM::OnValuesUpdated)
END_MESSAGE_MAP()

namespace
{
constexpr char TITLE[] = "Zolt Solutions Temperature Monitor";
constexpr int INTEGER_DIGITS = 5;
constexpr int DECIMALS = 2;

struct Field_t
{
    UINT nID;
    const char* pszLabel;
    const char* pszTip;
    COLORREF crText;
    int x;
    int y;
};
constexpr COLORREF TEMPERATURE_COLOR = RGB(0, 255, 255);
// T1 to T4, the voltage, the current; the two groups side by side.
constexpr Field_t FIELD_ROWS[CDialogZoltSolutionsTM::FIELDS] = {
    {IDC_EDIT_MEASURED_TEMP1, "T1 (K):", "Temperature 1", TEMPERATURE_COLOR, 6, 14},
    {IDC_EDIT_MEASURED_TEMP2, "T2 (K):", "Temperature 2", TEMPERATURE_COLOR, 6, 28},
    {IDC_EDIT_MEASURED_TEMP3, "T3 (K):", "Temperature 3", TEMPERATURE_COLOR, 6, 42},
    {IDC_EDIT_MEASURED_TEMP4, "T4 (K):", "Temperature 4", TEMPERATURE_COLOR, 6, 56},
    {IDC_EDIT_PS_VOLTAGE, "V (V):", "Zener voltage", RGB(252, 41, 40), 84, 14},
    {IDC_EDIT_PS_CURRENT, "I (mA):", "Zener current", RGB(252, 253, 40), 84, 28},
};

double FieldValue(const CZoltSolutionsTM& monitor, int iField)
{
    if (iField < TEMPERATURE_CHANNELS)
        return monitor.GetStoredTemperature(iField);
    return iField == TEMPERATURE_CHANNELS ? monitor.GetPowerSourceVoltage().GetValue("V")
                                          : monitor.GetPowerSourceCurrent().GetValue("mA");
}
} // namespace

CDialogZoltSolutionsTM::CDialogZoltSolutionsTM()
{
    for (int i = 0; i < FIELDS; ++i)
    {
        const COLORREF crText = FIELD_ROWS[i].crText;
        m_tpFields[i] = std::make_unique<CNumericColorEdit>(this, RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0),
                                                            RGB(0, 0, 0), crText);
    }
}

CDialogZoltSolutionsTM::~CDialogZoltSolutionsTM()
{
    CZoltSolutionsTM::PanelWindow().Unregister(m_hPanelWindow);
}

CNumericColorEdit* CDialogZoltSolutionsTM::GetField(int iField) const
{
    return iField >= 0 && iField < FIELDS ? m_tpFields[iField].get() : nullptr;
}

BOOL CDialogZoltSolutionsTM::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 156, 81);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    struct Group_t
    {
        const char* pszText;
        int x;
        int width;
    };
    for (const Group_t& group :
         {Group_t{"Temperature monitor", 2, 76}, Group_t{"Power source controller", 80, 74}})
    {
        auto pGroup = std::make_unique<CButton>();
        if (!pGroup->Create(group.pszText, WS_CHILD | WS_VISIBLE | BS_GROUPBOX,
                            DialogUnitRect(group.x, 2, group.width, 74), this, static_cast<UINT>(-1)))
            return FALSE;
        m_arrControls.push_back(std::move(pGroup));
    }
    constexpr DWORD EDIT_STYLE = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_LEFT | ES_READONLY;
    for (int i = 0; i < FIELDS; ++i)
    {
        const Field_t& field = FIELD_ROWS[i];
        auto pLabel = std::make_unique<CStatic>();
        if (!pLabel->Create(field.pszLabel, WS_CHILD | WS_VISIBLE | SS_LEFT,
                            DialogUnitRect(field.x, field.y + 2, 28, 10), this, static_cast<UINT>(-1)) ||
            !m_tpFields[i]->Create(EDIT_STYLE, DialogUnitRect(field.x + 30, field.y, 38, 12), this,
                                   field.nID))
            return FALSE;
        m_arrControls.push_back(std::move(pLabel));
    }
    return TRUE;
}

void CDialogZoltSolutionsTM::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    m_hPanelWindow = GetSafeHwnd();
    CZoltSolutionsTM::PanelWindow().Register(m_hPanelWindow);
    const CZoltSolutionsTM* pMonitor = GetZoltSolutionsTM();
    if (!pMonitor)
        return;
    for (int i = 0; i < FIELDS; ++i)
        m_tpFields[i]->SubclassEdit(static_cast<int>(FIELD_ROWS[i].nID), this, true, INTEGER_DIGITS, DECIMALS,
                                    false, FieldValue(*pMonitor, i), FIELD_ROWS[i].pszTip);
    SetWindowText(TITLE);
}

LRESULT CDialogZoltSolutionsTM::OnValuesUpdated(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (const CZoltSolutionsTM* pMonitor = GetZoltSolutionsTM())
        for (int i = 0; i < FIELDS; ++i)
            m_tpFields[i]->SetValue(FieldValue(*pMonitor, i));
    return 0;
}

CDialogZoltSolutionsTM* GetDialogZoltSolutionsTM()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? dynamic_cast<CDialogZoltSolutionsTM*>(pFrame->m_pDialogZoltSolutionsTM) : nullptr;
}
