#include "console/DialogGenericTestParameters.h"

#include <cmath>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Static.h"
#include "platform/win/Rect.h"

namespace
{
constexpr COLORREF READ_ONLY_COLOUR = RGB(192, 192, 192);
constexpr COLORREF MODIFIED_COLOUR = RGB(255, 255, 0);
constexpr COLORREF MODIFIED_READ_ONLY_COLOUR = RGB(255, 255, 160);
constexpr int POLLING_MS = 5;

} // namespace

BEGIN_MESSAGE_MAP(CDialogGenericTestParameters, CZoltDialogBar)
ON_COMMAND(IDC_BUTTON_GENERIC_ACTION, &CDialogGenericTestParameters::OnAction)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogGenericTestParameters::OnEditChanged)
END_MESSAGE_MAP()

CDialogGenericTestParameters::CDialogGenericTestParameters()
    : m_astrParameterNames{"Parameter 1", "Parameter 2", "Parameter 3"},
      m_aiEditIds{IDC_EDIT_GENERIC_PARAM_0, IDC_EDIT_GENERIC_PARAM_1, IDC_EDIT_GENERIC_PARAM_2},
      m_aiLabelIds{IDC_STATIC_GENERIC_PARAM_0, IDC_STATIC_GENERIC_PARAM_1, IDC_STATIC_GENERIC_PARAM_2}
{
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_arrEdits)
        pEdit = std::make_unique<CNumericColorEdit>(this, CNumericColorEdit::BAR_COLOR, READ_ONLY_COLOUR,
                                                    MODIFIED_COLOUR, MODIFIED_READ_ONLY_COLOUR, RGB(0, 0, 0));
}

CDialogGenericTestParameters::~CDialogGenericTestParameters() = default;

BOOL CDialogGenericTestParameters::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 120, 4 + PARAMETERS * 16 + 18);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    for (int i = 0; i < PARAMETERS; ++i)
    {
        const int y = 4 + i * 16;
        CString label = m_astrParameterNames[static_cast<std::size_t>(i)] + ":";
        auto pLabel = std::make_unique<CStatic>();
        if (!pLabel->Create(label, WS_CHILD | WS_VISIBLE | SS_LEFT, DialogUnitRect(4, y + 2, 50, 10), this,
                            static_cast<UINT>(m_aiLabelIds[static_cast<std::size_t>(i)])))
            return FALSE;
        m_arrControls.push_back(std::move(pLabel));
        if (!GetEdit(i)->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT,
                                DialogUnitRect(58, y, 58, 12), this,
                                static_cast<UINT>(m_aiEditIds[static_cast<std::size_t>(i)])))
            return FALSE;
    }
    auto pButton = std::make_unique<CButton>();
    if (!pButton->Create("Action", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                         DialogUnitRect(4, 4 + PARAMETERS * 16, 50, 14), this, IDC_BUTTON_GENERIC_ACTION))
        return FALSE;
    m_arrControls.push_back(std::move(pButton));
    return TRUE;
}

void CDialogGenericTestParameters::InitToolTips()
{
    OnInitDialogBar();
}

void CDialogGenericTestParameters::OnInitDialogBar()
{
    CZoltDialogBar::InitToolTips();
    SetWindowText("Generic Parameters");
    for (int i = 0; i < PARAMETERS; ++i)
    {
        const std::size_t k = static_cast<std::size_t>(i);
        GetEdit(i)->SubclassEdit(m_aiEditIds[k], this, true, 7, 3, true, 0.0, m_astrParameterNames[k]);
        SetDlgItemText(m_aiLabelIds[k], m_astrParameterNames[k]);
        // Only the first parameter reaches the firmware.
        if (i > 0)
        {
            GetEdit(i)->ShowWindow(SW_HIDE);
            if (CWnd* pLabel = GetDlgItem(m_aiLabelIds[k]))
                pLabel->ShowWindow(SW_HIDE);
        }
        if (!m_astrToolTips[k].IsEmpty())
        {
            AddToolTip(static_cast<UINT>(m_aiEditIds[k]), m_astrToolTips[k]);
            AddToolTip(static_cast<UINT>(m_aiLabelIds[k]), m_astrToolTips[k]);
        }
    }
    SetDlgItemText(IDC_BUTTON_GENERIC_ACTION, "Action");
    if (!m_strButtonToolTip.IsEmpty())
        AddToolTip(IDC_BUTTON_GENERIC_ACTION, m_strButtonToolTip);
}

void CDialogGenericTestParameters::OnAction()
{
    for (const std::unique_ptr<CNumericColorEdit>& pEdit : m_arrEdits)
        if (pEdit->GetSafeHwnd())
            pEdit->RefreshColor(false, true);
    CMicro* pMicro = GetMicro();
    CDPRam* pDPRam = GetDPRam();
    if (!pMicro || !pDPRam)
        return;
    const bool bStopped = pMicro->StopThread(TRUE, TRUE, TRUE) != FALSE;
    pDPRam->SetActionAndWait(DO_NOTHING, POLLING_MS);
    pDPRam->SetDPRamParameter(static_cast<int>(std::trunc(GetEdit(0)->GetValue())), 0, TRUE);
    pDPRam->SetActionAndWait(DO_GENERIC_ACTION, POLLING_MS);
    if (bStopped && GetMicro())
        GetMicro()->RestartThread();
}

LRESULT CDialogGenericTestParameters::OnEditChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    SendMessage(WM_NUMERIC_FOCUS_LOST, 0, lParam);
    for (const std::unique_ptr<CNumericColorEdit>& pEdit : m_arrEdits)
        if (reinterpret_cast<LPARAM>(pEdit.get()) == lParam)
            pEdit->RefreshColor(false, true);
    OnAction();
    return 0;
}
