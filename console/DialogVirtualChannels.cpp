#include "console/DialogVirtualChannels.h"

#include "acquisition/ChannelsVirtualData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialogVirtualChannels, CZoltDialogBar)
ON_COMMAND(IDC_UPDATE, &CDialogVirtualChannels::OnUpdateFactor)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogVirtualChannels::OnFactorEntered)
ON_COMMAND_RANGE(IDC_RADIO_PHASE_SHIFT_NORMALIZATION_TANGENT, IDC_RADIO_PHASE_SHIFT_NORMALIZATION_ARCCOSINE,
                 &CDialogVirtualChannels::OnNormalization)
ON_UPDATE_COMMAND_UI(IDC_UPDATE, &CDialogVirtualChannels::OnUpdateDecoupling)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_FACTOR, &CDialogVirtualChannels::OnUpdateDecoupling)
ON_UPDATE_COMMAND_UI(IDC_EDIT_FACTOR, &CDialogVirtualChannels::OnUpdateDecoupling)
ON_UPDATE_COMMAND_UI(IDC_STATIC_DECOUPLE, &CDialogVirtualChannels::OnUpdateDecoupling)
ON_UPDATE_COMMAND_UI(IDC_DECOUPLE_GROUP_BOX, &CDialogVirtualChannels::OnUpdateDecoupling)
ON_UPDATE_COMMAND_UI(IDC_RADIO_PHASE_SHIFT_NORMALIZATION_TANGENT,
                     &CDialogVirtualChannels::OnUpdateNormalization)
ON_UPDATE_COMMAND_UI(IDC_RADIO_PHASE_SHIFT_NORMALIZATION_ARCCOSINE,
                     &CDialogVirtualChannels::OnUpdateNormalization)
END_MESSAGE_MAP()

namespace
{
constexpr char TITLE[] = "Virtual Channels";
constexpr char NAME_FACTOR[] = "Factor";
constexpr int DECIMALS = 3;
constexpr int INTEGER_DIGITS = 3;
constexpr double PERCENT = 100.0;

// The buttons and group boxes, in dialog units.
constexpr DialogButtonRow_t BUTTONS[] = {
    {IDC_DECOUPLE_GROUP_BOX, "Decoupled Lateral force", BS_GROUPBOX, 4, 4, 148, 44},
    {IDC_UPDATE, "&Update", BS_PUSHBUTTON, 98, 30, 48, 12},
    {IDC_STATIC, "Phase Shift normalization", BS_GROUPBOX, 4, 52, 148, 26},
    {IDC_RADIO_PHASE_SHIFT_NORMALIZATION_TANGENT, "Arctangent", BS_AUTORADIOBUTTON, 10, 63, 60, 10},
    {IDC_RADIO_PHASE_SHIFT_NORMALIZATION_ARCCOSINE, "Arccosine", BS_AUTORADIOBUTTON, 80, 63, 60, 10},
};
} // namespace

CDialogVirtualChannels::CDialogVirtualChannels()
    : m_pEditFactor(std::make_unique<CNumericColorEdit>(this, RGB(255, 255, 255), RGB(200, 200, 200),
                                                        RGB(255, 255, 0), RGB(200, 255, 255), RGB(0, 0, 0)))
{
}

CDialogVirtualChannels::~CDialogVirtualChannels() = default;

BOOL CDialogVirtualChannels::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 156, 82);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    auto pLabel = std::make_unique<CStatic>();
    auto pScroll = std::make_unique<CScrollBar>();
    if (!pLabel->Create("Normal force factor (%):", WS_CHILD | WS_VISIBLE | SS_LEFT,
                        DialogUnitRect(10, 16, 82, 10), this, IDC_STATIC_DECOUPLE) ||
        !m_pEditFactor->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT,
                               DialogUnitRect(94, 14, 36, 12), this, IDC_EDIT_FACTOR) ||
        !pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(132, 14, 16, 12), this,
                         IDC_SCROLL_FACTOR))
        return FALSE;
    m_arrControls.push_back(std::move(pLabel));
    m_arrControls.push_back(std::move(pScroll));
    for (const DialogButtonRow_t& button : BUTTONS)
        if (!CreateDialogButton(button, this, m_arrControls))
            return FALSE;
    return TRUE;
}

void CDialogVirtualChannels::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    const CChannelsVirtualData* pData = GetChannelsVirtualData();
    m_pEditFactor->SubclassEdit(static_cast<int>(IDC_EDIT_FACTOR), this, true, INTEGER_DIGITS, DECIMALS, true,
                                pData ? pData->m_lfDecouplingFactor.load() * PERCENT : 0.0, NAME_FACTOR, -1,
                                static_cast<int>(IDC_SCROLL_FACTOR));
    m_pEditFactor->SetSteps(1, 0.05, 0.01, 0.001);
    m_pEditFactor->SetMinimum(-PERCENT, true);
    m_pEditFactor->SetMaximum(PERCENT, true);
    m_pEditFactor->RefreshColor(false, true);
    m_iSelection = pData && pData->m_bPhaseByArccosine.load() ? 1 : 0;
    ShowSelection();
    SetWindowText(TITLE);
}

void CDialogVirtualChannels::ShowSelection()
{
    CheckDlgButton(static_cast<int>(IDC_RADIO_PHASE_SHIFT_NORMALIZATION_TANGENT),
                   m_iSelection == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(static_cast<int>(IDC_RADIO_PHASE_SHIFT_NORMALIZATION_ARCCOSINE),
                   m_iSelection == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void CDialogVirtualChannels::OnUpdateFactor()
{
    if (CChannelsVirtualData* pData = GetChannelsVirtualData())
        pData->m_lfDecouplingFactor.store(m_pEditFactor->GetValue() / PERCENT);
    m_pEditFactor->RefreshColor(false, true);
}

LRESULT CDialogVirtualChannels::OnFactorEntered(WPARAM /*wParam*/, LPARAM lParam)
{
    if (lParam == reinterpret_cast<LPARAM>(static_cast<CWnd*>(m_pEditFactor.get())))
        OnUpdateFactor();
    return 0;
}

void CDialogVirtualChannels::OnNormalization(UINT nID)
{
    m_iSelection = nID == IDC_RADIO_PHASE_SHIFT_NORMALIZATION_ARCCOSINE ? 1 : 0;
    ShowSelection();
    if (CChannelsVirtualData* pData = GetChannelsVirtualData())
        pData->m_bPhaseByArccosine.store(m_iSelection == 1);
}

void CDialogVirtualChannels::OnUpdateDecoupling(CCmdUI* pCmdUI)
{
    const CHeadSettings* pHead = GetHeadSettings();
    pCmdUI->Enable(pHead && (pHead->IsAFM() || pHead->IsMFM()) ? TRUE : FALSE);
}

void CDialogVirtualChannels::OnUpdateNormalization(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    const CChannelsVirtualData* pData = GetChannelsVirtualData();
    const bool bArccosine = pData && pData->m_bPhaseByArccosine.load();
    const bool bTangentButton = pCmdUI->m_nID == IDC_RADIO_PHASE_SHIFT_NORMALIZATION_TANGENT;
    pCmdUI->SetCheck(bTangentButton != bArccosine ? 1 : 0);
}
