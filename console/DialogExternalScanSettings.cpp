#include "console/DialogExternalScanSettings.h"

#include <algorithm>
#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/ExternalScanSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/ParentChannelsView.h"
#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "dsp/DspAccessors.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Static.h"

namespace
{
// A list of the bar with its label, the link it belongs to and the tooltip text of the displacement
// links (none for the custom ones).
struct ListRow_t
{
    UINT nLabelID;
    const char* pszLabel;
    UINT nListID;
    int iLink;
    const char* pszTip;
    int y;
};

// In the order of CDialogExternalScanSettings::eList.
constexpr ListRow_t LIST_ROWS[] = {
    {IDC_STATIC_EXTERNAL_SCAN_X_LABEL, "X displacement:", IDC_COMBO_EXTERNAL_SCAN_X,
     CExternalScanSettings::LINK_XY, "X scan will be incremented with ", 14},
    {IDC_STATIC_EXTERNAL_SCAN_Y_LABEL, "Y displacement:", IDC_COMBO_EXTERNAL_SCAN_Y,
     CExternalScanSettings::LINK_XY, "Y scan will be incremented with ", 30},
    {IDC_STATIC_EXTERNAL_SCAN_Z_LABEL, "Z displacement:", IDC_COMBO_EXTERNAL_SCAN_Z_INC,
     CExternalScanSettings::LINK_Z, "Z channel will be incremented with ", 50},
    {IDC_STATIC_EXTERNAL_SCAN_CUSTOM_INTPUT, "Input channel:", IDC_COMBO_EXTERNAL_SCAN_CUSTOM_INPUT,
     CExternalScanSettings::LINK_CUSTOM, nullptr, 82},
    {IDC_STATIC_EXTERNAL_SCAN_CUSTOM_OUTPUT, "Output channel:", IDC_COMBO_EXTERNAL_SCAN_CUSTOM_OUTPUT,
     CExternalScanSettings::LINK_CUSTOM, nullptr, 98},
};

// The link buttons, in the order of the links.
constexpr UINT LINK_BUTTONS[] = {IDC_BUTTON_ACTIVATE_EXTERNAL_SCAN, IDC_BUTTON_ACTIVATE_EXTERNAL_SCAN_Z_INC,
                                 IDC_BUTTON_ACTIVATE_EXTERNAL_SCAN_CUSTOM};

constexpr DWORD CHECK_PUSH = BS_AUTOCHECKBOX | BS_PUSHLIKE;
constexpr DialogButtonRow_t BUTTONS[] = {
    {IDC_STATIC_SEPARATOR_CUSTOM2, "Displacements", BS_GROUPBOX, 4, 4, 152, 64},
    {IDC_BUTTON_ACTIVATE_EXTERNAL_SCAN, "", CHECK_PUSH, 134, 22, 20, 14},
    {IDC_BUTTON_ACTIVATE_EXTERNAL_SCAN_Z_INC, "", CHECK_PUSH, 134, 50, 20, 14},
    {IDC_STATIC_SEPARATOR_CUSTOM, "Custom", BS_GROUPBOX, 4, 72, 152, 46},
    {IDC_BUTTON_ACTIVATE_EXTERNAL_SCAN_CUSTOM, "", CHECK_PUSH, 134, 90, 20, 14},
};

// The names a list offers: for the inputs, the acquired channels measured on a stream (any
// stream up to 16 on the networked board); for the output, those not driven by the scan and bias.
std::vector<CString> ChannelNames(int iList)
{
    std::vector<CString> arrNames;
    if (iList == CDialogExternalScanSettings::LIST_CUSTOM_OUTPUT)
    {
        const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
        for (int i = 0; pOutputs && i < pOutputs->GetChannelCount(); ++i)
            if (const CChannel* pChannel = pOutputs->GetChannel(i))
            {
                const int n = pChannel->GetPrimaryNumber();
                if (n != 1 && n != 2 && n != 3 && (n < 5 || n > 8))
                    arrNames.push_back(pChannel->GetName());
            }
        return arrNames;
    }
    const bool bAnyStream = IsDspC6678();
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    for (int i = 0; pInputs && i < pInputs->GetChannelCount(); ++i)
        if (const auto* pChannel = dynamic_cast<const CChannelInput*>(pInputs->GetChannel(i)))
        {
            const int n = pChannel->GetPrimaryNumber();
            if (bAnyStream ? n >= 0 && n <= 16 : pChannel->IsAcquired() && n != -1 && n != 0)
                arrNames.push_back(pChannel->GetName());
        }
    return arrNames;
}

int LinkOfButton(UINT nID)
{
    for (int i = 0; i < CExternalScanSettings::LINKS; ++i)
        if (LINK_BUTTONS[i] == nID)
            return i;
    return -1;
}

int ListOfID(UINT nID)
{
    for (int i = 0; i < CDialogExternalScanSettings::LISTS; ++i)
        if (LIST_ROWS[i].nListID == nID)
            return i;
    return -1;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogExternalScanSettings, CDialogBarResizing)
ON_WM_DESTROY()
ON_COMMAND_RANGE(IDC_BUTTON_ACTIVATE_EXTERNAL_SCAN, IDC_BUTTON_ACTIVATE_EXTERNAL_SCAN_CUSTOM,
                 &CDialogExternalScanSettings::OnLinkButton)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_COMBO_EXTERNAL_SCAN_X, IDC_COMBO_EXTERNAL_SCAN_CUSTOM_OUTPUT,
                 &CDialogExternalScanSettings::OnListChanged)
ON_UPDATE_COMMAND_UI(IDC_COMBO_EXTERNAL_SCAN_X, &CDialogExternalScanSettings::OnUpdateList)
ON_UPDATE_COMMAND_UI(IDC_COMBO_EXTERNAL_SCAN_Y, &CDialogExternalScanSettings::OnUpdateList)
ON_UPDATE_COMMAND_UI(IDC_COMBO_EXTERNAL_SCAN_Z_INC, &CDialogExternalScanSettings::OnUpdateList)
ON_UPDATE_COMMAND_UI(IDC_COMBO_EXTERNAL_SCAN_CUSTOM_INPUT, &CDialogExternalScanSettings::OnUpdateList)
ON_UPDATE_COMMAND_UI(IDC_COMBO_EXTERNAL_SCAN_CUSTOM_OUTPUT, &CDialogExternalScanSettings::OnUpdateList)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_ACTIVATE_EXTERNAL_SCAN, &CDialogExternalScanSettings::OnUpdateLinkButton)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_ACTIVATE_EXTERNAL_SCAN_Z_INC,
                     &CDialogExternalScanSettings::OnUpdateLinkButton)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_ACTIVATE_EXTERNAL_SCAN_CUSTOM,
                     &CDialogExternalScanSettings::OnUpdateLinkButton)
END_MESSAGE_MAP()

CDialogExternalScanSettings::CDialogExternalScanSettings()
{
    for (std::unique_ptr<CComboBox>& pList : m_tpLists)
        pList = std::make_unique<CComboBox>();
}

CDialogExternalScanSettings::~CDialogExternalScanSettings() = default;

CComboBox* CDialogExternalScanSettings::GetList(int iList) const
{
    return iList >= 0 && iList < LISTS ? m_tpLists[static_cast<std::size_t>(iList)].get() : nullptr;
}

BOOL CDialogExternalScanSettings::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 160, 122);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    for (const DialogButtonRow_t& button : BUTTONS)
        if (!CreateDialogButton(button, this, m_arrControls))
            return FALSE;
    for (int i = 0; i < LISTS; ++i)
    {
        const ListRow_t& row = LIST_ROWS[i];
        auto pLabel = std::make_unique<CStatic>();
        if (!pLabel->Create(row.pszLabel, WS_CHILD | WS_VISIBLE | SS_LEFT,
                            DialogUnitRect(8, row.y + 2, 56, 10), this, row.nLabelID) ||
            !GetList(i)->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                                DialogUnitRect(64, row.y, 68, 80), this, row.nListID))
            return FALSE;
        m_arrControls.push_back(std::move(pLabel));
    }
    return TRUE;
}

void CDialogExternalScanSettings::InitToolTips()
{
    CDialogBarResizing::InitToolTips();
    SetWindowText(CAPTION);
    CExternalScanSettings* pSettings = GetExternalScannerSettings();
    if (pSettings)
        pSettings->SetXYActive(false);
    FillLists();
    AddPanel(static_cast<int>(IDC_STATIC_SEPARATOR_CUSTOM), true, false);
    for (int i = LIST_X; i <= LIST_Z; ++i)
    {
        AddToolTipNoText(LIST_ROWS[i].nLabelID);
        AddToolTipNoText(LIST_ROWS[i].nListID);
    }
    UpdateLinkToolTips();
}

void CDialogExternalScanSettings::FillLists()
{
    CExternalScanSettings* pSettings = GetExternalScannerSettings();
    for (int i = 0; i < LISTS; ++i)
    {
        CComboBox* pList = GetList(i);
        pList->ResetContent();
        const std::vector<CString> arrNames = ChannelNames(i);
        for (const CString& strName : arrNames)
            pList->AddString(strName);
        if (!pSettings || arrNames.empty())
            continue;
        // A stored name no longer listed gives way to the first entry, which is stored.
        const auto it = std::find(arrNames.begin(), arrNames.end(), pSettings->GetName(i));
        const int iChosen = it != arrNames.end() ? static_cast<int>(it - arrNames.begin()) : 0;
        pList->SetCurSel(iChosen);
        pSettings->SetName(i, arrNames[static_cast<std::size_t>(iChosen)]);
    }
}

void CDialogExternalScanSettings::OnListChanged(UINT nID)
{
    CExternalScanSettings* pSettings = GetExternalScannerSettings();
    const int iList = ListOfID(nID);
    CComboBox* pList = GetList(iList);
    if (!pSettings || !pList || pList->GetCurSel() < 0)
        return;
    CString strName;
    pList->GetLBText(pList->GetCurSel(), strName);
    pSettings->SetName(iList, strName);
    UpdateLinkToolTips();
}

void CDialogExternalScanSettings::UpdateLinkToolTips()
{
    const CExternalScanSettings* pSettings = GetExternalScannerSettings();
    if (!pSettings)
        return;
    for (int i = LIST_X; i <= LIST_Z; ++i)
    {
        const CString strTip = LIST_ROWS[i].pszTip + pSettings->GetName(i);
        UpdateToolTip(LIST_ROWS[i].nLabelID, strTip);
        UpdateToolTip(LIST_ROWS[i].nListID, strTip);
    }
}

void CDialogExternalScanSettings::OnLinkButton(UINT nID)
{
    if (CExternalScanSettings* pSettings = GetExternalScannerSettings())
        pSettings->ToggleLink(LinkOfButton(nID));
    // The general screen shows the links' state.
    if (const CMainDAFrame* pFrame = GetMainDAFrame())
        if (CParentChannelsView* pViewer = pFrame->GetChannelViewer(0); pViewer && pViewer->GetSafeHwnd())
            pViewer->Invalidate();
    UpdateDialogControls(this, FALSE);
}

void CDialogExternalScanSettings::OnUpdateList(CCmdUI* pCmdUI)
{
    const CExternalScanSettings* pSettings = GetExternalScannerSettings();
    const int iList = ListOfID(pCmdUI->m_nID);
    pCmdUI->Enable(pSettings && iList >= 0 && !pSettings->IsActive(LIST_ROWS[iList].iLink));
}

void CDialogExternalScanSettings::OnUpdateLinkButton(CCmdUI* pCmdUI)
{
    const CExternalScanSettings* pSettings = GetExternalScannerSettings();
    pCmdUI->Enable(pSettings != nullptr);
    const int iLink = LinkOfButton(pCmdUI->m_nID);
    if (iLink >= 0)
        SetSwitch(dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(pCmdUI->m_nID))),
                  pSettings && pSettings->IsActive(iLink), true,
                  &m_tiLinkLamps[static_cast<std::size_t>(iLink)]);
}

void CDialogExternalScanSettings::OnDestroy()
{
    for (const UINT nID : LINK_BUTTONS)
        DestroyButtonIcon(dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(nID))));
    m_tiLinkLamps.fill(0);
    CDialogBarResizing::OnDestroy();
}
