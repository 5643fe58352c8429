#include "acquisition/ViewerSettings.h"

#include "acquisition/AcquisitionFace.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/ChannelsViewerSettings.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/LiveWindow.h"
#include "foundation/IniFile.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ParametersFile.h"
#include "foundation/SystemHelpers.h"

namespace
{
constexpr const char* MESSAGE_NO_CLIPBOARD = "Error when opening clipboard!";
// CopyTextToClipboard's and PasteTextFromClipboard's code for a clipboard that did not open.
constexpr int CLIPBOARD_NOT_OPENED = -3;
constexpr const char* DIRECTION_LETTERS[] = {"F", "B", "FB"};
} // namespace

CViewerSettings::CViewerSettings(int iWindow, int iView) : m_iWindow(iWindow), m_iView(iView)
{
    m_tpChannels[1].SetShown(false);
}

CViewerChannelSettings* CViewerSettings::GetChannelSettings(int iSlot)
{
    return iSlot >= 0 && iSlot < CHANNEL_SLOTS ? &m_tpChannels[iSlot] : nullptr;
}

const CViewerChannelSettings* CViewerSettings::GetChannelSettings(int iSlot) const
{
    return iSlot >= 0 && iSlot < CHANNEL_SLOTS ? &m_tpChannels[iSlot] : nullptr;
}

void CViewerSettings::SetOsci(bool bOsci)
{
    const bool bChanged = m_bOsci.exchange(bOsci) != bOsci;
    if (!bChanged)
        return;
    if (!bOsci)
        LeaveOsciMode();
    RedrawView();
}

void CViewerSettings::Set3DRepresentation(bool b3D)
{
    const bool bOn = b3D && m_iWindow == 0;
    if (m_b3DRepresentation.exchange(bOn) != bOn)
        RedrawView();
}

void CViewerSettings::LeaveOsciMode()
{
    m_bXY.store(false);
    m_tpChannels[1].SetShown(false);
    for (CViewerChannelSettings& slot : m_tpChannels)
        if (slot.GetDirection() == VIEWER_DIRECTION_BOTH)
            slot.SetDirection(VIEWER_DIRECTION_FORWARD);
}

void CViewerSettings::SwapChannels()
{
    m_tpChannels[0].SwapWith(m_tpChannels[1]);
}

void CViewerSettings::UpdateFactors()
{
    for (CViewerChannelSettings& slot : m_tpChannels)
        slot.UpdateFactor();
}

bool CViewerSettings::IsShownInFastMode() const
{
    const CFastAcqModeSettings* pFast = GetFastAcqModeSettings();
    if (!pFast || !pFast->IsActive())
        return true;
    if (IsOsci())
        return false;
    const CChannelInput* pChannel = m_tpChannels[0].GetChannel();
    return pChannel && pFast->IsAllowedChannel(pChannel->GetMainDataIndex());
}

void CViewerSettings::ValidateChannels()
{
    for (CViewerChannelSettings& slot : m_tpChannels)
        slot.ValidateChannel();
}

void CViewerSettings::RedrawView() const
{
    const CAcquisitionFace* pFace = GetAcquisitionFace();
    CLiveWindow* pViewer = pFace ? pFace->GetLiveWindow(m_iWindow) : nullptr;
    const CChannelsViewerManager* pManager = GetChannelsViewerManager();
    const CChannelsViewerSettings* pLayout = pManager ? pManager->GetSettings(m_iWindow) : nullptr;
    if (!pViewer || !pLayout || m_iView >= pLayout->GetNumberOfViews())
        return;
    pViewer->RedrawLiveView(m_iView);
}

void CViewerSettings::CopyFrom(const CViewerSettings& other)
{
    for (int i = 0; i < CHANNEL_SLOTS; ++i)
        m_tpChannels[i].CopyFrom(other.m_tpChannels[i]);
    SetOsci(other.IsOsci());
    SetSave(other.IsSave());
    SetXY(other.IsXY());
    m_3DParam = other.m_3DParam;
}

CString CViewerSettings::GetSectionName() const
{
    CString strSection;
    if (m_iWindow == 0)
        strSection = "Image 0";
    else if (m_iWindow == 1 || m_iWindow == 2)
        strSection.Format(m_iWindow == 1 ? "Image %i" : "Second Image %i", m_iView + 1);
    return strSection;
}

CString CViewerSettings::GetTitle() const
{
    const CViewerChannelSettings& slot = m_tpChannels[0];
    CString strTitle;
    if (!slot.IsShown())
        strTitle.Format("%d.Nothing", m_iView);
    else
    {
        if (m_iWindow != 0)
            strTitle.Format("%d.", m_iView + 1);
        strTitle += slot.GetChannelName() + "(" + slot.m_strUnit + ")";
        const int iDirection = slot.GetDirection();
        if (iDirection >= VIEWER_DIRECTION_FORWARD && iDirection <= VIEWER_DIRECTION_BOTH)
            strTitle += DIRECTION_LETTERS[iDirection];
    }
    return strTitle + "-" + slot.m_strFilter;
}

void CViewerSettings::Write(CParametersFile& file) const
{
    const CString strSection = GetSectionName();
    file.SetBool(strSection, "Osci", IsOsci());
    file.SetBool(strSection, "Save", IsSave());
    file.SetBool(strSection, "XY", IsXY());
    for (int i = 0; i < CHANNEL_SLOTS; ++i)
        m_tpChannels[i].Write(file, strSection, i + 1);
    if (m_iWindow == 0)
    {
        m_3DParam.SaveDefaults(GetIniFile(), C3DParam::KIND_ACQUISITION);
        file.SetBool(strSection, "3D Representation", Is3DRepresentation());
    }
}

void CViewerSettings::Read(CParametersFile& file)
{
    const CString strSection = GetSectionName();
    SetOsci(file.GetBool(strSection, "Osci"));
    SetSave(file.GetBool(strSection, "Save"));
    SetXY(file.GetBool(strSection, "XY"));
    for (int i = 0; i < CHANNEL_SLOTS; ++i)
    {
        m_tpChannels[i].Read(file, strSection, i + 1);
        if (IsOsci())
            continue;
        if (m_tpChannels[0].GetDirection() == VIEWER_DIRECTION_BOTH)
            m_tpChannels[0].SetDirection(VIEWER_DIRECTION_FORWARD);
        m_tpChannels[1].SetShown(false);
    }
    if (m_iWindow == 0)
    {
        m_3DParam.LoadDefaults(GetIniFile(), false, C3DParam::KIND_ACQUISITION);
        Set3DRepresentation(file.GetBool(strSection, "3D Representation"));
    }
    m_tpChannels[0].SetShown(true);
}

bool CViewerSettings::CopyToClipboard() const
{
    CParametersFile file;
    Write(file);
    CString strText;
    file.BuildText(&strText);
    const int iResult = CopyTextToClipboard(strText);
    if (iResult == CLIPBOARD_NOT_OPENED)
        ShowMessage(MESSAGE_NO_CLIPBOARD);
    return iResult == 0;
}

bool CViewerSettings::PasteFromClipboard()
{
    CString strText;
    const int iResult = PasteTextFromClipboard(strText);
    if (iResult == CLIPBOARD_NOT_OPENED)
        ShowMessage(MESSAGE_NO_CLIPBOARD);
    if (iResult != 0 || strText.IsEmpty() || strText[0] != '[')
        return false;
    CParametersFile file;
    if (!file.ReadFromText(strText))
        return false;
    // A view copied from any window or view number pastes into this one.
    file.SetSectionOfAllEntries(GetSectionName());
    Read(file);
    if (const CAcquisitionFace* pFace = GetAcquisitionFace())
        if (CLiveWindow* pViewer = pFace->GetLiveWindow(m_iWindow))
            pViewer->Enable3DImageLayer(true);
    RedrawView();
    return true;
}
