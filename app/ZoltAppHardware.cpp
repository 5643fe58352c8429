#include "acquisition/GlobalAccessors.h"
#include "app/HardwareSummary.h"
#include "app/ZoltApp.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "devices/Tessarel.h"
#include "devices/Vaxi.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "foundation/IniFile.h"

namespace
{
// The model an Ampliq unit reports of itself.
constexpr int AMPLIQ_REPORTED_MODEL = 2;

// The acquisition's control unit by its name, lock-in boards and model; false while there is no
// unit or its first lock-in board does not exist, which leaves the shared words as they were.
bool GetAcquisitionControlUnit(CString* pstrUnit, int* pnLockIns, int* piAmpliqModel)
{
    CElectronics* pElectronics = GetElectronics();
    if (!pElectronics || !GetLockIn(0))
        return false;
    *pstrUnit = pElectronics->GetModelName();
    *pnLockIns = pElectronics->GetLockInCount();
    *piAmpliqModel = AMPLIQ_REPORTED_MODEL;
    return true;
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
