#include "acquisition/DADoc.h"

#include <new>

#include "acquisition/ApproachMotor.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/MainDAFrame.h"
#include "acquisition/Micro.h"
#include "acquisition/Pio.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/Topo.h"
#include "data/ImageSTMAcquired.h"
#include "devices/CommonLockIn.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFactory.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/ThreadDSP.h"
#include "foundation/CommonThread.h"
#include "foundation/Dump.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/SystemHelpers.h"
#include "platform/win/Files.h"
#include "platform/win/Time.h"

namespace
{
constexpr UINT MB_ERROR_ICON = 16;
constexpr char CRASH_DUMP_TRIGGER[] = "crash_dump.txt";
constexpr char CRASH_DUMP_PREFIX[] = "crash_dump";
constexpr DWORD TRIGGER_CHECK_GAP_MS = 1000;
constexpr int TRIGGER_CHECKS_PER_RUN = 20;
// How often the watcher looks at its stop flag.
constexpr DWORD WATCHER_POLL_MS = 100;

} // namespace

CDADoc::CDADoc()
    : CObjectWithMutex("Zolt DADoc", 3), m_pChannelsManagerInput(std::make_unique<CChannelsManagerInput>()),
      m_pChannelsManagerOutput(std::make_unique<CChannelsManagerOutput>())
{
    if (const CHeadSettings* pHead = GetHeadSettings())
        m_pMotor = CApproachMotor::Create(pHead->GetApproach());
    if (m_pMotor)
        SetMotor(m_pMotor.get());
    CreateSpectroscopyImagingObjects();
}

CDADoc::~CDADoc()
{
    // A motion of the engine stops before the engine and the control unit go.
    UnregisterAndDelete(m_pMotor, GetMotor, SetMotor);
    // Then the thread: nothing may use the mailbox or the outputs after this.
    if (m_pThreadDSP)
    {
        ClearRegistration(m_pThreadDSP.get(), GetThreadDSP, SetThreadDSP);
        CThreadDSP* pThread = m_pThreadDSP.release();
        if (pThread->IsStopped())
            delete pThread;
        else if (!CCommonThread::EndAndDelete(pThread))
            LogMessage("[CDADoc::~CDADoc] The DSP thread did not end; it is kept");
    }
    // The PLLs save their settings now; the lock-ins, deleted later with the control unit, find
    // theirs gone and do not write them again.
    for (int i = 0; i < ELECTRONICS_MAX_LOCK_INS; ++i)
        if (CCommonLockIn* pLockIn = GetLockIn(i))
            pLockIn->DeletePLL();
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->GetElectronicsUnit())
    {
        CElectronics* pUnit = pFrame->GetElectronicsUnit();
        pUnit->SetBiasSwitch(false);
        pUnit->SetLaser(false, false, false);
        pUnit->ShowShutdownText();
        pUnit->Close();
        pFrame->DeleteElectronics();
    }
    for (int i = 0; i < DADOC_DATA_INDICES; ++i)
    {
        delete m_ppDataFwd[i];
        delete m_ppDataBck[i];
    }
    RemoveAllSpectroscopyImagingSets();
    if (m_pPio)
    {
        m_pPio->ResetOutputs();
        ClearRegistration(m_pPio.get(), GetPio, SetPio);
    }
    ClearRegistration(m_pDPRam.get(), GetDPRam, SetDPRam);
    ClearRegistration(m_pSavingOptions.get(), GetSavingOptions, SetSavingOptions);
    ClearRegistration(m_pMicro.get(), GetMicro, SetMicro);
    ClearRegistration(m_pTopo.get(), GetTopo, SetTopo);
    ClearRegistration(this, GetDADoc, SetDADoc);
}

void CDADoc::CreateAcquisitionObjects()
{
    SetDADoc(this);
    m_pTopo = std::make_unique<CTopo>();
    SetTopo(m_pTopo.get());
    m_pThreadDSP = std::make_unique<CThreadDSP>();
    SetThreadDSP(m_pThreadDSP.get());
    m_pSavingOptions = std::make_unique<CSavingOptions>();
    SetSavingOptions(m_pSavingOptions.get());
    m_pMicro = std::make_unique<CMicro>();
    SetMicro(m_pMicro.get());
    InitDsp();
    InitElectronics();
}

void CDADoc::InitDsp()
{
    CMainDAFrame* pFrame = GetMainDAFrame();
    const int iError = pFrame ? pFrame->CreateDsp() : 0;
    CDsp* pDsp = GetDsp();
    const int iGeneration = pDsp ? pDsp->GetBoardGeneration() : DSP_MODEL_SIMULATION;
    if (pDsp && m_pTopo)
        pDsp->m_iNumPoints = m_pTopo->m_iPoints;
    UnregisterAndDelete(m_pPio, GetPio, SetPio);
    m_pPio = std::make_unique<CPio>();
    SetPio(m_pPio.get());
    if (iGeneration == DSP_MODEL_SIMULATION && iError != 0)
    {
        const CString text =
            GetDspErrorText(iError) + "\nDSP not present. Acquisition will work on SIMULATION mode !!!";
        if (pFrame && pFrame->m_bIsWizardDAFrame)
            ShowMessageBoxCaption(text, MB_ERROR_ICON, "Acquisition Wizard - Warning");
        else
            ShowMessageBoxTimeout(text, MB_ERROR_ICON, -1);
    }
    UnregisterAndDelete(m_pDPRam, GetDPRam, SetDPRam);
    m_pDPRam = std::make_unique<CDPRam>();
    m_pDPRam->SetWorking("", iGeneration != DSP_MODEL_SIMULATION);
    SetDPRam(m_pDPRam.get());
}

void CDADoc::InitElectronics()
{
    CMainDAFrame* pFrame = GetMainDAFrame();
    if (!pFrame)
        return;
    const int iError = pFrame->CreateElectronics();
    CElectronics* pUnit = pFrame->GetElectronicsUnit();
    if (!pUnit)
        return;
    if (pUnit->IsSimulatedUnit())
    {
        CString strText =
            iError != ELECTRONICS_ERROR_NONE ? CElectronics::GetErrorText(iError) + "\n" : CString();
        strText += "Control Unit not present. Acquisition will work on SIMULATION mode !!!";
        if (pFrame->m_bIsWizardDAFrame)
            ShowMessageBoxCaption(strText, MB_ERROR_ICON, "Acquisition Wizard - Warning");
        else
            ShowMessageBoxTimeout(strText, MB_ERROR_ICON, -1);
    }
    pUnit->Initialize(GetActivePiezoSettings());
}

UINT CDADoc::CrashDumpWatcherProc(CCommonThread* pThread)
{
    if (!pThread)
        return 0;
    int iChecks = 0;
    ULONGLONG ulLastCheck = 0;
    while (!pThread->m_bStopThread)
    {
        pThread->KeepAlive();
        const ULONGLONG ulNow = GetTickCount64();
        if (iChecks < TRIGGER_CHECKS_PER_RUN && (iChecks == 0 || ulNow - ulLastCheck > TRIGGER_CHECK_GAP_MS))
        {
            ++iChecks;
            ulLastCheck = ulNow;
            const CString strTrigger = AppendPathName(CDump::GetDumpFolder(), CRASH_DUMP_TRIGGER);
            if (FileExists(strTrigger))
            {
                CDump dump;
                const CString strDump = dump.WriteDumpFile(true, CRASH_DUMP_PREFIX);
                LogMessage("[CDADoc::CrashDumpWatcherProc] The trigger asked for the dump %s",
                           strDump.GetString());
                if (!DeleteFileA(strTrigger))
                    LogMessage("[CDADoc::CrashDumpWatcherProc] The trigger %s could not be deleted",
                               strTrigger.GetString());
            }
        }
        Sleep(WATCHER_POLL_MS);
    }
    return 0;
}
