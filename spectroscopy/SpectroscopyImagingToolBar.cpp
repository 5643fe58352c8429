#include "spectroscopy/SpectroscopyImagingToolBar.h"

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/ControlHelpers.h"
#include "platform/ui/Font.h"
#include "resources/Resource.h"
#include "spectroscopy/SpectroscopyImagingAcquisitionView.h"
#include "spectroscopy/SpectroscopyImagingMessages.h"

namespace
{
constexpr int COMBO_FONT_HEIGHT = -10;
constexpr int COMBO_DROP_HEIGHT = 200;

CSpectroscopyImagingAcquisitionView* ViewOf(int iDirection)
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? dynamic_cast<CSpectroscopyImagingAcquisitionView*>(
                        pFrame->GetSpectroscopyImagingAcquisitionView(iDirection))
                  : nullptr;
}
} // namespace

CSpectroscopyImagingToolBar::CSpectroscopyImagingToolBar()
    : CZoltToolBar(IDR_SPECTROSCOPY_IMAGING_ACQUISITION)
{
}

CSpectroscopyImagingToolBar::~CSpectroscopyImagingToolBar() = default;

BOOL CSpectroscopyImagingToolBar::LoadToolBar(UINT nIDResource)
{
    if (!CZoltToolBar::LoadToolBar(nIDResource))
        return FALSE;
    if (GetCount() <= COMBO_BUTTON_INDEX)
        return FALSE;
    SetButtonInfo(COMBO_BUTTON_INDEX, IDR_SPECTROSCOPY_IMAGING_ACQUISITION, TBBS_SEPARATOR, COMBO_WIDTH);
    CRect rect;
    GetItemRect(COMBO_BUTTON_INDEX, &rect);
    rect.top += 1;
    rect.bottom = rect.top + COMBO_DROP_HEIGHT;
    if (!m_comboChannel.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, rect, this,
                               IDC_COMBO_SPECTROSCOPY_CHANNEL_IN_TOOLBAR))
        return FALSE;
    m_pComboFont.reset(SetControlFont(&m_comboChannel, COMBO_FONT_HEIGHT, FW_NORMAL, "MS Sans Serif"));
    FillChannelCombo("");
    return TRUE;
}

void CSpectroscopyImagingToolBar::FillChannelCombo(CString strName)
{
    CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    if (!pSettings || !m_comboChannel.GetSafeHwnd())
        return;
    if (m_comboChannel.GetCount() > 0)
        m_comboChannel.ResetContent();
    for (int i = 0; i < CSpectroscopyImagingSettings::INPUT_SLOTS; ++i)
        if (const CChannel* pChannel =
                pSettings->IsInputChannelEnabled(i) ? pSettings->GetInputChannel(i) : nullptr)
            m_comboChannel.AddString(pChannel->GetName());
    if (strName.IsEmpty())
    {
        if (CSpectroscopyImagingAcquisitionView* pForward = ViewOf(1))
            strName = pForward->GetToolBar().GetChannelName();
        if (strName.IsEmpty())
            if (const CChannel* pFirst = pSettings->GetInputChannel(0))
                strName = pFirst->GetName();
    }
    m_strChannel = strName;
    const int iIndex = m_comboChannel.SelectString(-1, strName);
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    CChannel* pChannel = pInputs ? pInputs->FindChannel(strName) : nullptr;
    if (CDADoc* pDoc = GetDADoc())
        pDoc->WriteSpectroscopyImagingSettings([pChannel, iIndex](CSpectroscopyImagingSettings& settings)
                                               { settings.SetCurrentChannel(pChannel, iIndex); });
}

void CSpectroscopyImagingToolBar::SelectChannelInViews(int iIndex, const CString& strName)
{
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    if (!pSettings)
        return;
    const bool bForward = pSettings->m_bForwardScanShown;
    if (CSpectroscopyImagingAcquisitionView* pShown = ViewOf(bForward ? 1 : 2))
        pShown->PostMessage(WM_SPECTROSCOPY_INPUT_CHANNEL_SELECTED, static_cast<WPARAM>(iIndex), 0);
    if (CSpectroscopyImagingAcquisitionView* pOther = ViewOf(bForward ? 2 : 1))
    {
        CSpectroscopyImagingToolBar& other = pOther->GetToolBar();
        if (other.m_comboChannel.GetSafeHwnd())
            other.m_comboChannel.SetCurSel(iIndex);
        other.m_strChannel = strName;
    }
}

void CSpectroscopyImagingToolBar::OnChannelChange()
{
    const CString strName = m_comboChannel.GetSelectedText();
    if (strName == m_strChannel)
        return;
    m_strChannel = strName;
    SelectChannelInViews(m_comboChannel.GetCurSel(), strName);
}

BOOL CSpectroscopyImagingToolBar::OnCmdMsg(UINT nID, int nCode, void* pExtra,
                                           AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nID == IDC_COMBO_SPECTROSCOPY_CHANNEL_IN_TOOLBAR && nCode == static_cast<int>(CBN_SELCHANGE))
    {
        OnChannelChange();
        return TRUE;
    }
    return CZoltToolBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
