#include "console/DialogMinichiller.h"

#include "acquisition/GlobalAccessors.h"
#include "console/ConsoleAccessors.h"
#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "controls/ZoltComboBox.h"
#include "devices/Minichiller.h"
#include "devices/MinichillerRegulator.h"
#include "devices/SerialDeviceManager.h"
#include "devices/TemperatureController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "platform/win/Rect.h"

BEGIN_MESSAGE_MAP(CDialogMinichiller, CDialogBarResizing)
ON_MESSAGE(WM_TEMPERATURE_VALUES_UPDATED, &CDialogMinichiller::OnValuesUpdated)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogMinichiller::OnEditEnter)
ON_COMMAND(IDC_BUTTON_UPDATE, &CDialogMinichiller::OnUpdate)
ON_COMMAND(IDC_BUTTON_MINICHILLER_FEEDBACK, &CDialogMinichiller::OnFeedback)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_MINICHILLER_SOURCE, &CDialogMinichiller::OnSourceChanged)
ON_UPDATE_COMMAND_UI(IDC_EDIT_MINICHILLER_SET_POINT, &CDialogMinichiller::OnUpdateSetPoint)
ON_UPDATE_COMMAND_UI(IDC_SCROLLBAR_MINICHILLER_SET_POINT, &CDialogMinichiller::OnUpdateSetPointScrollBar)
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{
constexpr char TITLE[] = "Minichiller";
constexpr char MODEL_LABEL[] = "Minichiller model:";
constexpr int INTEGER_DIGITS = 4;
constexpr int NO_SCROLL_BAR = -1;

std::unique_ptr<CNumericColorEdit> MakeEdit(CWnd* pParent)
{
    return std::make_unique<CNumericColorEdit>(
        pParent, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR,
        CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR, RGB(0, 0, 0));
}

// The bar's labels, groups and buttons: id, window class, style, text, place in dialog units.
struct Control_t
{
    UINT nID;
    bool bButton;
    DWORD dwStyle;
    const char* pszText;
    int x, y, cx, cy;
};
constexpr Control_t CONTROLS[] = {
    {IDC_STATIC_MINICHILLER_MODEL, false, SS_LEFT, MODEL_LABEL, 4, 4, 148, 10},
    {IDC_STATIC, true, BS_GROUPBOX, "Sample Temperature", 2, 16, 152, 58},
    {IDC_STATIC, false, SS_LEFT, "Read value from:", 8, 28, 60, 10},
    {IDC_STATIC, false, SS_LEFT, "Desired value (*C):", 8, 44, 62, 10},
    {IDC_STATIC, false, SS_LEFT, "Current value (*C):", 8, 60, 62, 10},
    {IDC_GROUP_MINICHILLER_FEEDBACK, true, BS_GROUPBOX, "Feedback Settings", 2, 78, 152, 100},
    {IDC_STATIC, false, SS_LEFT, "Minichiller Set Point (*C):", 8, 92, 86, 10},
    {IDC_BUTTON_MINICHILLER_FEEDBACK, true, BS_PUSHBUTTON, "Feedback", 8, 112, 40, 24},
    {IDC_STATIC, false, SS_LEFT, "P :", 56, 112, 14, 10},
    {IDC_STATIC, false, SS_LEFT, "I :", 56, 130, 14, 10},
    {IDC_STATIC, false, SS_LEFT, "D :", 56, 148, 14, 10},
    {IDC_BUTTON_UPDATE, true, BS_PUSHBUTTON, "Update", 54, 182, 48, 14},
};
} // namespace

// The six number fields: where each sits, how it shows its value, what it shows and where an
// entered value goes. The sample temperature is read-only and goes nowhere.
struct CDialogMinichiller::EditRow_t
{
    std::unique_ptr<CNumericColorEdit> CDialogMinichiller::*pEdit;
    UINT nID;
    int nScrollBarID;
    const char* pszName;
    bool bTemperature;
    int x, y;
    double (*pfnValue)(const CMinichiller&);
    void (*pfnApply)(CMinichiller&, double);
};

const CDialogMinichiller::EditRow_t CDialogMinichiller::EDIT_ROWS[] = {
    {&CDialogMinichiller::m_pMeasuredTemperature, IDC_EDIT_MINICHILLER_MEASURED, NO_SCROLL_BAR,
     "Current sample temperature", true, 72, 58,
     [](const CMinichiller& chiller) { return chiller.GetSampleTemperature(); }, nullptr},
    {&CDialogMinichiller::m_pDesiredTemperature, IDC_EDIT_MINICHILLER_DESIRED,
     static_cast<int>(IDC_SCROLLBAR_MINICHILLER_DESIRED), "Desired sample temperature", true, 72, 42,
     [](const CMinichiller& chiller) { return chiller.GetRegulator()->GetDesiredTemperature(); },
     [](CMinichiller& chiller, double lfValue) { chiller.GetRegulator()->SetDesiredTemperature(lfValue); }},
    {&CDialogMinichiller::m_pChillerSetPoint, IDC_EDIT_MINICHILLER_SET_POINT,
     static_cast<int>(IDC_SCROLLBAR_MINICHILLER_SET_POINT), "Minichiller Set Point", true, 96, 90,
     [](const CMinichiller& chiller) { return chiller.GetStoredSetPoint(); },
     [](CMinichiller& chiller, double lfValue) { chiller.SetSetPoint(lfValue); }},
    {&CDialogMinichiller::m_pFeedbackP, IDC_EDIT_MINICHILLER_P, static_cast<int>(IDC_SCROLLBAR_MINICHILLER_P),
     "Feedback P", false, 72, 110, [](const CMinichiller& chiller) { return chiller.GetRegulator()->GetP(); },
     [](CMinichiller& chiller, double lfValue) { chiller.GetRegulator()->SetP(lfValue); }},
    {&CDialogMinichiller::m_pFeedbackI, IDC_EDIT_MINICHILLER_I, static_cast<int>(IDC_SCROLLBAR_MINICHILLER_I),
     "Feedback I", false, 72, 128, [](const CMinichiller& chiller) { return chiller.GetRegulator()->GetI(); },
     [](CMinichiller& chiller, double lfValue) { chiller.GetRegulator()->SetI(lfValue); }},
    {&CDialogMinichiller::m_pFeedbackD, IDC_EDIT_MINICHILLER_D, static_cast<int>(IDC_SCROLLBAR_MINICHILLER_D),
     "Feedback D", false, 72, 146, [](const CMinichiller& chiller) { return chiller.GetRegulator()->GetD(); },
     [](CMinichiller& chiller, double lfValue) { chiller.GetRegulator()->SetD(lfValue); }},
};

CDialogMinichiller::CDialogMinichiller()
    : m_comboSource(std::make_unique<CZoltComboBox>()), m_pMeasuredTemperature(MakeEdit(this)),
      m_pDesiredTemperature(MakeEdit(this)), m_pChillerSetPoint(MakeEdit(this)), m_pFeedbackP(MakeEdit(this)),
      m_pFeedbackI(MakeEdit(this)), m_pFeedbackD(MakeEdit(this)),
      m_pFeedbackButton(std::make_unique<CButton>())
{
}

CDialogMinichiller::~CDialogMinichiller()
{
    CMinichiller::PanelWindow().Unregister(m_hPanelWindow);
    ClearRegistration(this, &GetDialogMinichiller, &SetDialogMinichiller);
}

BOOL CDialogMinichiller::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 156, 200);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    for (const Control_t& control : CONTROLS)
    {
        const CRect rect = DialogUnitRect(control.x, control.y, control.cx, control.cy);
        const DWORD dwStyle = WS_CHILD | WS_VISIBLE | control.dwStyle;
        if (control.nID == IDC_BUTTON_MINICHILLER_FEEDBACK)
        {
            if (!m_pFeedbackButton->Create(control.pszText, dwStyle | WS_TABSTOP, rect, this, control.nID))
                return FALSE;
            continue;
        }
        std::unique_ptr<CWnd> pControl;
        if (control.bButton)
        {
            auto pButton = std::make_unique<CButton>();
            if (!pButton->Create(control.pszText, dwStyle | WS_TABSTOP, rect, this, control.nID))
                return FALSE;
            pControl = std::move(pButton);
        }
        else
        {
            auto pLabel = std::make_unique<CStatic>();
            if (!pLabel->Create(control.pszText, dwStyle, rect, this, control.nID))
                return FALSE;
            pControl = std::move(pLabel);
        }
        m_arrControls.push_back(std::move(pControl));
    }
    if (!m_comboSource->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
                               DialogUnitRect(72, 26, 78, 60), this, IDC_COMBO_MINICHILLER_SOURCE))
        return FALSE;
    constexpr DWORD EDIT_STYLE = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT;
    for (const EditRow_t& row : EDIT_ROWS)
    {
        const bool bReadOnly = row.nScrollBarID == NO_SCROLL_BAR;
        if (!(this->*row.pEdit)
                 ->Create(EDIT_STYLE | (bReadOnly ? ES_READONLY : 0), DialogUnitRect(row.x, row.y, 44, 12),
                          this, row.nID))
            return FALSE;
        if (bReadOnly)
            continue;
        auto pScroll = std::make_unique<CScrollBar>();
        if (!pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(row.x + 46, row.y, 12, 12),
                             this, static_cast<UINT>(row.nScrollBarID)))
            return FALSE;
        m_arrControls.push_back(std::move(pScroll));
    }
    return TRUE;
}

void CDialogMinichiller::InitToolTips()
{
    CDialogBarResizing::InitToolTips();
    SetDialogMinichiller(this);
    m_hPanelWindow = GetSafeHwnd();
    CMinichiller::PanelWindow().Register(m_hPanelWindow);
    const CMinichiller* pChiller = GetMinichiller();
    if (!pChiller)
        return;
    for (const EditRow_t& row : EDIT_ROWS)
    {
        CNumericColorEdit* pEdit = (this->*row.pEdit).get();
        const bool bEditable = row.pfnApply != nullptr;
        pEdit->SubclassEdit(static_cast<int>(row.nID), this, true, INTEGER_DIGITS, row.bTemperature ? 1 : 4,
                            bEditable, row.pfnValue(*pChiller), row.pszName, -1, row.nScrollBarID);
        if (row.bTemperature)
            pEdit->SetSteps(0, 1.0, 0.1, 0.1);
        else
            pEdit->SetSteps(1, 0.1, 0.01, 0.001);
    }
    double lfLower = 0.0;
    double lfUpper = 0.0;
    if (pChiller->GetSetPointRange(&lfLower, &lfUpper))
    {
        m_pChillerSetPoint->SetMinimum(lfLower, true);
        m_pChillerSetPoint->SetMaximum(lfUpper, true);
    }
    SetDlgItemText(static_cast<int>(IDC_STATIC_MINICHILLER_MODEL),
                   CString(MODEL_LABEL) + " " + pChiller->GetModelName());
    FillComboBox(m_comboSource.get(), pChiller->GetOfferedSampleSources());
    SelectComboStringExact(m_comboSource.get(), -1, pChiller->GetSampleSourceName());
    DrawFeedbackButton(*pChiller);
    SetWindowText(TITLE);
    AddPanel(static_cast<int>(IDC_GROUP_MINICHILLER_FEEDBACK), true, false);
}

void CDialogMinichiller::OnDestroy()
{
    DestroyButtonIcon(m_pFeedbackButton.get());
    CDialogBarResizing::OnDestroy();
}

void CDialogMinichiller::DrawFeedbackButton(const CMinichiller& chiller)
{
    m_iFeedbackIcon = SetCheckButtonIcon(m_pFeedbackButton.get(), chiller.IsFeedbackOn(), true,
                                         IDI_ICON_MINICHILLER_FEEDBACK_ON, IDI_ICON_MINICHILLER_FEEDBACK_OFF,
                                         CHECK_BUTTON_ICON_DEFAULT_FRACTION);
}

void CDialogMinichiller::ApplyEdit(CMinichiller& chiller, const EditRow_t& row)
{
    if (!row.pfnApply)
        return;
    CNumericColorEdit* pEdit = (this->*row.pEdit).get();
    row.pfnApply(chiller, pEdit->GetValue());
    pEdit->RefreshColor(false, false);
}

void CDialogMinichiller::OnUpdate()
{
    CMinichiller* pChiller = GetMinichiller();
    if (!pChiller)
        return;
    // While the loop runs it owns the chiller's set point.
    const bool bLoopOn = pChiller->IsFeedbackOn();
    for (const EditRow_t& row : EDIT_ROWS)
        if (!(bLoopOn && row.pEdit == &CDialogMinichiller::m_pChillerSetPoint))
            ApplyEdit(*pChiller, row);
}

LRESULT CDialogMinichiller::OnEditEnter(WPARAM wParam, LPARAM lParam)
{
    const auto* pEdit = reinterpret_cast<const CNumericColorEdit*>(lParam);
    CMinichiller* pChiller = GetMinichiller();
    if (!pEdit || !pChiller)
        return 0;
    SendMessage(WM_NUMERIC_FOCUS_LOST, wParam, lParam);
    for (const EditRow_t& row : EDIT_ROWS)
        if ((this->*row.pEdit).get() == pEdit)
            ApplyEdit(*pChiller, row);
    return 0;
}

void CDialogMinichiller::OnFeedback()
{
    CMinichiller* pChiller = GetMinichiller();
    if (!pChiller)
        return;
    pChiller->SetFeedbackOn(!pChiller->IsFeedbackOn());
    DrawFeedbackButton(*pChiller);
}

void CDialogMinichiller::OnSourceChanged()
{
    CMinichiller* pChiller = GetMinichiller();
    const int iSelected = m_comboSource->GetCurSel();
    if (!pChiller || iSelected < 0)
        return;
    CString strName;
    m_comboSource->GetLBText(iSelected, strName);
    pChiller->SetSampleSource(strName);
}

void CDialogMinichiller::OnUpdateSetPoint(CCmdUI* /*pCmdUI*/)
{
    const CMinichiller* pChiller = GetMinichiller();
    if (!pChiller)
        return;
    if (!pChiller->IsFeedbackOn())
    {
        if (m_pChillerSetPoint->IsReadOnly())
            m_pChillerSetPoint->SetEditableMode();
        return;
    }
    if (m_pChillerSetPoint->GetValue() != pChiller->GetStoredSetPoint())
        m_pChillerSetPoint->SetValue(pChiller->GetStoredSetPoint());
    if (m_pChillerSetPoint->IsModified())
        m_pChillerSetPoint->RefreshColor(false, true);
    if (!m_pChillerSetPoint->IsReadOnly())
        m_pChillerSetPoint->SetReadOnlyMode();
}

void CDialogMinichiller::OnUpdateSetPointScrollBar(CCmdUI* pCmdUI)
{
    const CMinichiller* pChiller = GetMinichiller();
    pCmdUI->Enable(pChiller && !pChiller->IsFeedbackOn() ? TRUE : FALSE);
}

LRESULT CDialogMinichiller::OnValuesUpdated(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (CMinichiller* pChiller = GetMinichiller())
    {
        m_pMeasuredTemperature->SetValue(pChiller->GetSampleTemperature());
        pChiller->RunSampleFeedback();
    }
    return 0;
}
