#include "remote/ManipulationToolBar.h"

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ManipulationSettings.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoDrawingConfig.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Font.h"
#include "platform/ui/Static.h"
#include "platform/win/LogSink.h"
#include "resources/Resource.h"

namespace
{
constexpr int CONTROL_FONT_HEIGHT = -10;
constexpr const char* CONTROL_FONT = "MS Sans Serif";
constexpr int COMBO_DROP_HEIGHT = 200;
} // namespace

CManipulationToolBar::CManipulationToolBar() : CZoltToolBar(IDR_MANIPULATION) {}

CManipulationToolBar::~CManipulationToolBar() = default;

CRect CManipulationToolBar::MakePlace(int iPlace, UINT nPlaceID, int iWidth)
{
    // The places follow the separator after the last button.
    const int iSettings = CommandToIndex(ID_MANIPULATION_SETTINGS);
    const int nIndex = iSettings < 0 ? -1 : iSettings + 2 + iPlace;
    CRect rect;
    if (nIndex < 0 || nIndex >= GetCount() || !(GetButtonStyle(nIndex) & TBBS_SEPARATOR))
    {
        LogMessage("[CManipulationToolBar::LoadToolBar] The toolbar has no place %d", iPlace);
        return rect;
    }
    SetButtonInfo(nIndex, nPlaceID, TBBS_SEPARATOR, iWidth);
    GetItemRect(nIndex, &rect);
    return rect;
}

BOOL CManipulationToolBar::LoadToolBar(UINT nIDResource)
{
    if (!CZoltToolBar::LoadToolBar(nIDResource))
        return FALSE;
    m_pLabelInputChannel = std::make_unique<CStatic>();
    m_pComboInputChannel = std::make_unique<CComboBox>();
    m_pLabelConfig = std::make_unique<CStatic>();
    m_pComboConfig = std::make_unique<CComboBox>();
    CRect rect = MakePlace(0, ID_MANIPULATION_LABEL_INPUT_CHANNEL, LABEL_WIDTH);
    m_pLabelInputChannel->Create(" Input channel: ", WS_CHILD | WS_VISIBLE | SS_LEFT, rect, this,
                                 ID_MANIPULATION_LABEL_INPUT_CHANNEL);
    rect = MakePlace(1, ID_MANIPULATION_COMBO_INPUT_CHANNEL, CHANNEL_COMBO_WIDTH);
    rect.bottom = rect.top + COMBO_DROP_HEIGHT;
    m_pComboInputChannel->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, rect, this,
                                 IDC_MANIPULATION_COMBO_INPUT_CHANNEL);
    rect = MakePlace(2, ID_MANIPULATION_LABEL_CONFIG, LABEL_WIDTH);
    m_pLabelConfig->Create(" Configuration: ", WS_CHILD | WS_VISIBLE | SS_LEFT, rect, this,
                           ID_MANIPULATION_LABEL_CONFIG);
    rect = MakePlace(3, ID_MANIPULATION_COMBO_CONFIG, CONFIG_COMBO_WIDTH);
    rect.bottom = rect.top + COMBO_DROP_HEIGHT;
    m_pComboConfig->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, rect, this,
                           IDC_MANIPULATION_COMBO_CONFIG);
    CWnd* arrControls[] = {m_pLabelInputChannel.get(), m_pComboInputChannel.get(), m_pLabelConfig.get(),
                           m_pComboConfig.get()};
    for (int i = 0; i < 4; ++i)
    {
        m_tpFonts[i] = std::make_unique<CFont>();
        if (m_tpFonts[i]->CreateFont(CONTROL_FONT_HEIGHT, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                     ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                     DEFAULT_PITCH | FF_SWISS, CONTROL_FONT))
            arrControls[i]->SetFont(m_tpFonts[i].get());
    }
    FillInputChannelCombo();
    FillConfigCombo();
    AddButtonToolTip(ID_MANIPULATION_ACTIVE, "Activates / deactivates Nanomanipulation mode.");
    AddControlToolTip(m_pComboInputChannel.get(), IDC_MANIPULATION_COMBO_INPUT_CHANNEL, "Input Channel");
    AddControlToolTip(m_pComboConfig.get(), IDC_MANIPULATION_COMBO_CONFIG,
                      "Lithography Drawing Configuration");
    // Scanning paused; no lithography, activation bit, retrace or 3D mode.
    AddEnableConditions(ID_MANIPULATION_ACTIVE, 206, 173, 170, 203, 3);
    AddCheckConditions(ID_MANIPULATION_ACTIVE, 181);
    return TRUE;
}

void CManipulationToolBar::FillInputChannelCombo()
{
    if (!m_pComboInputChannel)
        return;
    m_pComboInputChannel->ResetContent();
    const CChannelsManagerInput* pChannels = GetChannelsManagerInput();
    const CManipulationSettings* pSettings = GetManipulationSettings();
    if (!pChannels)
        return;
    for (int i = 0; i < pChannels->GetChannelCount(); ++i)
    {
        const CChannel* pChannel = pChannels->GetChannel(i);
        const int iItem = m_pComboInputChannel->AddString(pChannel ? pChannel->GetName() : CString());
        if (pChannel && pSettings && pSettings->m_pInputChannel &&
            pSettings->m_pInputChannel->GetName() == pChannel->GetName())
            m_pComboInputChannel->SetCurSel(iItem);
    }
}

void CManipulationToolBar::FillConfigCombo()
{
    if (!m_pComboConfig)
        return;
    m_pComboConfig->ResetContent();
    CLithoCodeManager* pManager = GetLithoCodeManager();
    CManipulationSettings* pSettings = GetManipulationSettings();
    if (!pManager)
        return;
    int iMatch = -1;
    for (int i = 0; i < pManager->GetDrawingConfigCount(); ++i)
    {
        const CLithoDrawingConfig* pConfig = pManager->GetDrawingConfig(i);
        const CString strName = pConfig ? pConfig->GetName() : CString();
        m_pComboConfig->AddString(strName);
        if (iMatch < 0 && pSettings && strName == pSettings->m_strDrawingConfig)
            iMatch = i;
    }
    if (iMatch < 0)
        return;
    m_pComboConfig->SetCurSel(iMatch);
    CString strText;
    m_pComboConfig->GetLBText(iMatch, strText);
    pSettings->m_strDrawingConfig = strText;
    pManager->SetManipulationDrawingConfig(strText, iMatch);
}

int CManipulationToolBar::GetSelectedConfig(CString* pName) const
{
    const int iSelected = m_pComboConfig ? m_pComboConfig->GetCurSel() : -1;
    if (iSelected >= 0 && pName)
        m_pComboConfig->GetLBText(iSelected, *pName);
    return iSelected;
}

CChannel* CManipulationToolBar::GetSelectedInputChannel() const
{
    const CChannelsManagerInput* pChannels = GetChannelsManagerInput();
    const int iSelected = m_pComboInputChannel ? m_pComboInputChannel->GetCurSel() : -1;
    return pChannels && iSelected >= 0 ? pChannels->GetChannel(iSelected) : nullptr;
}
