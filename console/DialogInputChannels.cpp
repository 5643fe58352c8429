#include "console/DialogInputChannels.h"

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogPageInputChannel.h"
#include "console/MainDAFrame.h"
#include "controls/CustomTabCtrl.h"
#include "controls/DialogLayout.h"
#include "dsp/DPRam.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/win/Rect.h"

BEGIN_MESSAGE_MAP(CDialogInputChannels, CZoltDialogBar)
ON_COMMAND(IDC_BUTTON_UPDATE_INPUT_PARAMETERS, &CDialogInputChannels::OnUpdate)
ON_MESSAGE(WM_INPUT_GAIN_CHANGED, &CDialogInputChannels::OnInputParametersChanged)
END_MESSAGE_MAP()

namespace
{
constexpr char TITLE[] = "Input channels";

CString InputName(int iPage)
{
    CString strName;
    strName.Format("Channel %i", iPage + 1);
    return strName;
}

CChannelInput* FindInputChannel(int iPage)
{
    const CChannelsManagerInput* pChannels = GetChannelsManagerInput();
    return pChannels ? dynamic_cast<CChannelInput*>(pChannels->FindChannel(InputName(iPage), false))
                     : nullptr;
}
} // namespace

CDialogInputChannels::CDialogInputChannels() : m_pTabs(std::make_unique<CCustomTabCtrl>()) {}

CDialogInputChannels::~CDialogInputChannels() = default;

BOOL CDialogInputChannels::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 160, 96);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    auto pUpdate = std::make_unique<CButton>();
    if (!m_pTabs->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, DialogUnitRect(4, 4, 152, 68), this,
                         IDC_TAB_INPUTS) ||
        !pUpdate->Create("Update", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                         DialogUnitRect(54, 76, 52, 14), this, IDC_BUTTON_UPDATE_INPUT_PARAMETERS))
        return FALSE;
    m_arrControls.push_back(std::move(pUpdate));
    return TRUE;
}

void CDialogInputChannels::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    // The channels' own names mean something only on a board that acquires them.
    const bool bBoard = CDPRam::IsDspBoardPresent() != FALSE;
    for (int i = 0; i < TESSAREL_INPUTS; ++i)
    {
        if (m_tpPages[i])
            continue;
        CChannelInput* pChannel = FindInputChannel(i);
        m_tpPages[i] = new CDialogPageInputChannel(pChannel, this);
        m_pTabs->AddPage(m_tpPages[i], IDD_DIALOG_PAGE_INPUT_CHANNEL,
                         bBoard && pChannel ? pChannel->GetPrimaryChannelName() : InputName(i));
    }
    SetWindowText(TITLE);
}

void CDialogInputChannels::SetPageChannels()
{
    for (int i = 0; i < TESSAREL_INPUTS; ++i)
        if (m_tpPages[i])
            m_tpPages[i]->SetChannel(FindInputChannel(i));
}

void CDialogInputChannels::OnUpdate()
{
    for (CDialogPageInputChannel* pPage : m_tpPages)
        if (pPage)
            pPage->WriteToUnit();
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->BroadcastMessage(WM_INPUT_GAIN_CHANGED, 0, 0, true);
}

LRESULT CDialogInputChannels::OnInputParametersChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    SetPageChannels();
    for (CDialogPageInputChannel* pPage : m_tpPages)
        if (pPage)
            pPage->RefreshFromUnit();
    return 0;
}
