#include "acquisition/ExternalScanSettings.h"

#include <iterator>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "devices/AcquisitionAccessors.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "foundation/IniFile.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/MessageBox.h"

namespace
{
constexpr int DPRAM_WAIT_MS = 5;
constexpr const char* KEYS[CExternalScanSettings::NAMES] = {"X Channel", "Y Channel", "Z Inc Channel",
                                                            "Custom Input Channel", "Custom Output Channel"};
} // namespace

CExternalScanSettings::CExternalScanSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    for (int i = 0; i < NAMES; ++i)
        m_tstrNames[static_cast<std::size_t>(i)] = pIni->GetString(SECTION, KEYS[i]);
}

CExternalScanSettings::~CExternalScanSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    for (int i = 0; i < NAMES; ++i)
        pIni->SetString(SECTION, KEYS[i], m_tstrNames[static_cast<std::size_t>(i)]);
}

CString CExternalScanSettings::GetName(int iName) const
{
    return iName >= 0 && iName < NAMES ? m_tstrNames[static_cast<std::size_t>(iName)] : CString();
}

void CExternalScanSettings::SetName(int iName, const CString& strName)
{
    if (iName >= 0 && iName < NAMES)
        m_tstrNames[static_cast<std::size_t>(iName)] = strName;
}

bool CExternalScanSettings::IsActive(int iLink) const
{
    switch (iLink)
    {
    case LINK_XY:
        return m_bXYActive;
    case LINK_Z:
        return m_bZActive;
    case LINK_CUSTOM:
        return m_bCustomActive;
    default:
        return false;
    }
}

int CExternalScanSettings::InputChannelNumber(const CString& strName)
{
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (!pInputs || strName.IsEmpty())
        return -1;
    CChannel* pChannel = pInputs->FindChannel(strName, true);
    if (!pChannel)
        pChannel = pInputs->FindChannel(strName, false);
    const auto* pInput = dynamic_cast<const CChannelInput*>(pChannel);
    return pInput ? pInput->GetPrimaryChannelNumber() : -1;
}

int CExternalScanSettings::OutputChannelIndex(const CString& strName)
{
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    const CChannel* pChannel =
        pOutputs && !strName.IsEmpty() ? pOutputs->FindChannel(strName, true) : nullptr;
    return pChannel && pChannel->HasPrimaryNumber() ? pChannel->GetPrimaryNumber() - 1 : -1;
}

bool CExternalScanSettings::ToggleLink(int iLink)
{
    if (iLink < 0 || iLink >= LINKS || !GetChannelsManagerInput() || !GetChannelsManagerOutput())
        return false;
    const bool bOn = !IsActive(iLink);
    if (bOn)
    {
        // The link moves the tip by what its channels read: one that names none is not taken.
        bool bResolved = true;
        if (iLink == LINK_XY)
            bResolved = InputChannelNumber(GetXChannel()) >= 0 && InputChannelNumber(GetYChannel()) >= 0;
        else if (iLink == LINK_Z)
            bResolved = InputChannelNumber(GetZIncChannel()) >= 0;
        else
            bResolved = InputChannelNumber(GetCustomInputChannel()) >= 0 &&
                        OutputChannelIndex(GetCustomOutputChannel()) >= 0;
        if (!bResolved)
        {
            ShowMessageBox("The channels of this external scan link do not exist. Choose them again.",
                           MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    (iLink == LINK_XY ? m_bXYActive : iLink == LINK_Z ? m_bZActive : m_bCustomActive) = bOn;
    return SendToBoard();
}

bool CExternalScanSettings::SendToBoard() const
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return false;
    const int tiWords[] = {m_bXYActive ? 1 : 0,
                           m_bZActive ? 1 : 0,
                           m_bCustomActive ? 1 : 0,
                           InputChannelNumber(GetXChannel()),
                           InputChannelNumber(GetYChannel()),
                           InputChannelNumber(GetZIncChannel()),
                           InputChannelNumber(GetCustomInputChannel()),
                           OutputChannelIndex(GetCustomOutputChannel())};
    const bool bPaused = PauseAcquisitionThread();
    pDPRam->SetActionAndWait(DO_NOTHING, DPRAM_WAIT_MS);
    for (int i = 0; i < static_cast<int>(std::size(tiWords)); ++i)
        pDPRam->SetDPRamParameter(tiWords[i], i + 1, TRUE);
    const BOOL bDone = pDPRam->SetActionAndWait(DO_ACTIVATE_EXTERNAL_SCAN, DPRAM_WAIT_MS);
    if (bPaused)
        ResumeAcquisitionThread();
    return bDone != FALSE;
}
