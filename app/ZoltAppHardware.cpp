#include "acquisition/GlobalAccessors.h"
#include "app/HardwareSummary.h"
#include "app/ZoltApp.h"
#include "devices/Tessarel.h"
#include "devices/Vaxi.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "foundation/IniFile.h"

namespace
{
// The control units are not part of the program yet: the acquisition has none, and so no
// lock-in board, and no detector finds one.
bool GetAcquisitionControlUnit(CString* /*pstrUnit*/, int* /*pnLockIns*/, int* /*piAmpliqModel*/)
{
    return false;
}

BOOL DetectAmpliq(BOOL* pbAtLeastOneLockIn, BOOL* pbTwoLockIns)
{
    bool bOne = false;
    bool bTwo = false;
    const bool bFound = DetectVaxi(nullptr, &bOne, &bTwo);
    if (pbAtLeastOneLockIn)
        *pbAtLeastOneLockIn = bOne ? TRUE : FALSE;
    if (pbTwoLockIns)
        *pbTwoLockIns = bTwo ? TRUE : FALSE;
    return bFound ? TRUE : FALSE;
}

DWORD DetectDspBoardsOfApp()
{
    CZoltApp* pApp = GetZoltApp();
    return pApp ? static_cast<DWORD>(pApp->DetectDspBoards()) : 0;
}

DWORD DetectElectronicsOfApp()
{
    const CZoltApp* pApp = GetZoltApp();
    return pApp ? pApp->DetectElectronics() : 0;
}
} // namespace

int CZoltApp::DetectDspBoards(int* piCheckResult)
{
    const CString strM6xIds =
        m_pIniFile ? m_pIniFile->GetString(PCI_DEVICES_SECTION, M6X_DSP_BOARD_DEVICE) : "";
    return DetectDspBoardBits(m_options.strPciDevicesRoot, strM6xIds, m_options.pfnC6678BoardCheck,
                              piCheckResult);
}

DWORD CZoltApp::DetectElectronics() const
{
    return CInstanceRegistry::DetectElectronics(m_options.bProbeControlUnit ? &CTessarel::Detect : nullptr,
                                                m_options.bProbeControlUnit ? &DetectAmpliq : nullptr);
}

AppSharedMemory_t* CZoltApp::GetHardwareSummary()
{
    return m_pInstanceRegistry
               ? m_pInstanceRegistry->DetectHardware(&DetectDspBoardsOfApp, &DetectElectronicsOfApp)
               : nullptr;
}

void CZoltApp::UpdateSharedHardwareInfo(BOOL bFinishing)
{
    if ((!bFinishing && !IsAcquisitionMode()) || !m_pInstanceRegistry)
        return;
    CString strUnit;
    int nLockIns = 0;
    int iAmpliqModel = 0;
    if (!GetDADoc() || !GetDPRam() || !GetAcquisitionControlUnit(&strUnit, &nLockIns, &iAmpliqModel))
    {
        m_pInstanceRegistry->UpdateSharedTimeStamp(bFinishing);
        return;
    }
    const CDsp* pDsp = GetDsp();
    const DWORD dwDsp =
        GetDspWord(CDPRam::IsDspBoardPresent() != FALSE, pDsp && pDsp->IsM6x(), pDsp && pDsp->IsC6678());
    const DWORD dwElectronics = GetControlUnitWord(strUnit, nLockIns, iAmpliqModel);
    m_pInstanceRegistry->UpdateSharedTimeStamp(bFinishing, &dwDsp, &dwElectronics);
}
