#include "acquisition/DADoc.h"

#include <new>

#include "acquisition/ApproachMotor.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/MainDAFrame.h"
#include "data/ImageSTMAcquired.h"
#include "devices/CommonLockIn.h"
#include "devices/Electronics.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/MessageBoxes.h"

namespace
{
constexpr UINT MB_ERROR_ICON = 16;
} // namespace

CDADoc::CDADoc()
    : CObjectWithMutex("Zolt DADoc", 3), m_pChannelsManagerInput(std::make_unique<CChannelsManagerInput>()),
      m_pChannelsManagerOutput(std::make_unique<CChannelsManagerOutput>())
{
    if (const CHeadSettings* pHead = GetHeadSettings())
        m_pMotor = CApproachMotor::Create(pHead->GetApproach());
    if (m_pMotor)
        SetMotor(m_pMotor.get());
}

CDADoc::~CDADoc()
{
    // A motion of the engine stops before the engine and the control unit go.
    if (m_pMotor)
    {
        if (GetMotor() == m_pMotor.get())
            SetMotor(nullptr);
        m_pMotor.reset();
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

CImageSTMAcquired* CDADoc::GetAcquiredImage(bool bForward, int iIndex) const
{
    if (iIndex < 0 || iIndex >= DADOC_DATA_INDICES)
        return nullptr;
    return bForward ? m_ppDataFwd[iIndex] : m_ppDataBck[iIndex];
}

void CDADoc::ResizeDataMatrix(int iSize, bool bShowWaitText)
{
    for (int i = 0; i < DADOC_DATA_INDICES; ++i)
    {
        CImageSTMAcquired* pForward = m_ppDataFwd[i];
        if (bShowWaitText && pForward)
        {
            CString text;
            text.Format("Resizing %s data matrix.\nPlease wait...",
                        pForward->GetAcquisitionPrimaryChannel().GetString());
            // The frame frees the copy; a copy that cannot be posted is freed here.
            auto* pText = new (std::nothrow) CString(text);
            if (pText && !PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_SHOW_WAIT_TEXT,
                                          reinterpret_cast<WPARAM>(pText), 1))
                delete pText;
        }
        if (pForward && pForward->GetRows() > 0)
            pForward->ResizeSquare(iSize);
        if (CImageSTMAcquired* pBackward = m_ppDataBck[i]; pBackward && pBackward->GetRows() > 0)
            pBackward->ResizeSquare(iSize);
    }
    if (bShowWaitText)
        PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_HIDE_WAIT_TEXT, 0, 0);
}
