#include "console/DialogCAL9500.h"

#include "acquisition/GlobalAccessors.h"
#include "console/ConsoleAccessors.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "devices/CAL9500.h"
#include "devices/SerialDeviceManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "platform/win/Rect.h"

BEGIN_MESSAGE_MAP(CDialogCAL9500, CZoltDialogBar)
ON_COMMAND(IDC_BUTTON_UPDATE, &CDialogCAL9500::OnUpdate)
ON_MESSAGE(WM_TEMPERATURE_VALUES_UPDATED, &CDialogCAL9500::OnValuesUpdated)
END_MESSAGE_MAP()

namespace
{
constexpr char TITLE[] = "CAL9500 Temperature Controller";
constexpr int INTEGER_DIGITS = 4;
constexpr int DECIMALS = 1;

} // namespace

CDialogCAL9500::CDialogCAL9500()
    : m_pMeasuredTemperature(std::make_unique<CNumericColorEdit>(
          this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR,
          CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR, RGB(0, 0, 0))),
      m_pSetPoint(std::make_unique<CNumericColorEdit>(
          this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR,
          CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR, RGB(0, 0, 0)))
{
}

CDialogCAL9500::~CDialogCAL9500()
{
    CCAL9500::PanelWindow().Unregister(m_hPanelWindow);
    ClearRegistration(this, &GetDialogCAL9500, &SetDialogCAL9500);
}

BOOL CDialogCAL9500::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 156, 50);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    struct Label_t
    {
        UINT nID;
        const char* pszText;
        int y;
    };
    for (const Label_t& label : {Label_t{IDC_STATIC_MEASURED_TEMP, "Temperature (*C):", 6},
                                 Label_t{IDC_STATIC_SETPOINT_TEMP, "Set Point (*C):", 22}})
    {
        auto pLabel = std::make_unique<CStatic>();
        if (!pLabel->Create(label.pszText, WS_CHILD | WS_VISIBLE | SS_LEFT,
                            DialogUnitRect(4, label.y + 2, 64, 10), this, label.nID))
            return FALSE;
        m_arrControls.push_back(std::move(pLabel));
    }
    constexpr DWORD EDIT_STYLE = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT;
    if (!m_pMeasuredTemperature->Create(EDIT_STYLE | ES_READONLY, DialogUnitRect(70, 6, 50, 12), this,
                                        IDC_EDIT_MEASURED_TEMP) ||
        !m_pSetPoint->Create(EDIT_STYLE, DialogUnitRect(70, 22, 50, 12), this, IDC_EDIT_SETPOINT_TEMP))
        return FALSE;
    auto pScroll = std::make_unique<CScrollBar>();
    if (!pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(122, 22, 16, 12), this,
                         IDC_SCROLLBAR_SETPOINT_TEMP))
        return FALSE;
    m_arrControls.push_back(std::move(pScroll));
    auto pButton = std::make_unique<CButton>();
    if (!pButton->Create("Update", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                         DialogUnitRect(70, 36, 50, 12), this, IDC_BUTTON_UPDATE))
        return FALSE;
    m_arrControls.push_back(std::move(pButton));
    return TRUE;
}

void CDialogCAL9500::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    SetDialogCAL9500(this);
    m_hPanelWindow = GetSafeHwnd();
    CCAL9500::PanelWindow().Register(m_hPanelWindow);
    const CCAL9500* pController = GetCAL9500();
    if (!pController)
        return;
    m_pSetPoint->SubclassEdit(static_cast<int>(IDC_EDIT_SETPOINT_TEMP), this, true, INTEGER_DIGITS, DECIMALS,
                              true, pController->GetStoredSetPoint(), "Set Point", -1,
                              static_cast<int>(IDC_SCROLLBAR_SETPOINT_TEMP));
    m_pSetPoint->SetSteps(0, 1.0, 0.1, 0.1);
    m_pMeasuredTemperature->SubclassEdit(static_cast<int>(IDC_EDIT_MEASURED_TEMP), this, true, INTEGER_DIGITS,
                                         DECIMALS, false, pController->GetStoredTemperature(),
                                         "Measured Temperature");
    SetWindowText(TITLE);
}

void CDialogCAL9500::OnUpdate()
{
    CCAL9500* pController = GetCAL9500();
    if (!pController)
        return;
    pController->SetSetPoint(m_pSetPoint->GetValue());
    m_pSetPoint->RefreshColor(false, false);
}

LRESULT CDialogCAL9500::OnValuesUpdated(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (const CCAL9500* pController = GetCAL9500())
        m_pMeasuredTemperature->SetValue(pController->GetStoredTemperature());
    return 0;
}
