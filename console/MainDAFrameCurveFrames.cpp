#include <mutex>
#include <new>

#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/FZDAData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ThreadDSP.h"
#include "console/MainDAFrame.h"
#include "console/ModelessPropertySheetFZ.h"
#include "console/PSFrameFZ.h"
#include "console/PSFrameForceClamp.h"
#include "foundation/CommonThread.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/CmdUI.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* KIND_NAMES[CURVE_KIND_COUNT] = {
    CURVE_KIND_NAME_FZ, CURVE_KIND_NAME_IZ, CURVE_KIND_NAME_IV, CURVE_KIND_NAME_ZV, CURVE_KIND_NAME_GC};
constexpr char TEXT_CANNOT_CLOSE[] = "Cannot close now. Press 'Stop' first";
} // namespace

bool CMainDAFrame::IsCurveKindRunning(int iKind)
{
    const CFZDAData* pData = GetCurveDAData(iKind);
    if (!pData)
        return false;
    for (CCurveAcqSettings* pSettings :
         {pData->m_pBasicSettings, pData->m_pSettings, pData->m_pExtraSettings})
        if (pSettings && pSettings->m_pThread && !pSettings->m_pThread->IsStopped())
            return true;
    return false;
}

CPSFrameFZ* CMainDAFrame::GetCurveFrame(int iKind) const
{
    return iKind >= 0 && iKind < CURVE_KIND_COUNT ? m_tpPSFrames[iKind] : nullptr;
}

CFloatingSheetFrame* CMainDAFrame::ToggleCurveFrame(CFloatingSheetFrame* pOpen, bool bBusy,
                                                    const CString& strTitle,
                                                    CFloatingSheetFrame* (*pfnMake)(const char*),
                                                    const char* pszKind)
{
    if (pOpen)
    {
        if (bBusy)
        {
            ShowMessageBox(TEXT_CANNOT_CLOSE, MB_OK | MB_ICONINFORMATION);
            // The frame that stays is the one the user asked for: it shows.
            if (!pOpen->IsWindowVisible())
                pOpen->ShowWindow(SW_SHOW);
            return pOpen;
        }
        // Its going forgets it in the slot and the relay list.
        pOpen->DestroyWindow();
        return nullptr;
    }
    if (!m_pDADoc)
        return nullptr;
    CFloatingSheetFrame* pFrame = pfnMake(pszKind);
    if (!pFrame)
        return nullptr;
    if (!pFrame->Create(nullptr, strTitle, WS_OVERLAPPEDWINDOW, rectDefault, this))
    {
        // A frame whose window failed deletes itself with it.
        LogMessage("[CMainDAFrame::ToggleCurveFrame] The frame \"%s\" could not be made",
                   static_cast<const char*>(strTitle));
        return nullptr;
    }
    {
        // The panels' relays reach the frame, which passes them to its sheet.
        std::lock_guard<std::mutex> lock(m_mxDialogBars);
        m_arrayCurveFrames.Add(pFrame);
    }
    pFrame->CenterWindow(this);
    pFrame->ShowWindow(SW_SHOW);
    return pFrame;
}

void CMainDAFrame::OnViewCurveFrame(UINT nID)
{
    const int iKind = static_cast<int>(nID - ID_VIEW_FZ);
    if (iKind < 0 || iKind >= CURVE_KIND_COUNT)
        return;
    CPSFrameFZ*& pSlot = m_tpPSFrames[iKind];
    pSlot = static_cast<CPSFrameFZ*>(ToggleCurveFrame(
        pSlot, pSlot && IsCurveKindRunning(iKind),
        CModelessPropertySheetFZ::GetKindCaption(KIND_NAMES[iKind]),
        [](const char* pszKind) -> CFloatingSheetFrame* { return new (std::nothrow) CPSFrameFZ(pszKind); },
        KIND_NAMES[iKind]));
}

void CMainDAFrame::OnUpdateViewCurveFrame(CCmdUI* pCmdUI)
{
    const int iKind = static_cast<int>(pCmdUI->m_nID - ID_VIEW_FZ);
    pCmdUI->Enable(m_pDADoc != nullptr);
    pCmdUI->SetCheck(GetCurveFrame(iKind) ? 1 : 0);
}

void CMainDAFrame::ForgetCurveFrame(const CPSFrameFZ* pFrame)
{
    for (CPSFrameFZ*& pEntry : m_tpPSFrames)
        if (pEntry == pFrame)
            pEntry = nullptr;
    RemoveCurveFrameEntry(pFrame);
}

void CMainDAFrame::RemoveCurveFrameEntry(const CWnd* pFrame)
{
    std::lock_guard<std::mutex> lock(m_mxDialogBars);
    for (int i = 0; i < m_arrayCurveFrames.GetSize(); ++i)
        if (m_arrayCurveFrames[i] == pFrame)
        {
            m_arrayCurveFrames.RemoveAt(i);
            return;
        }
}

void CMainDAFrame::OnViewForceClamp()
{
    const CThreadDSP* pThread = GetThreadDSP();
    const bool bClamping = pThread && pThread->GetAction() == THREAD_DO_FORCE_CLAMP;
    m_pPSFrameForceClamp = static_cast<CPSFrameForceClamp*>(ToggleCurveFrame(
        m_pPSFrameForceClamp, m_pPSFrameForceClamp && bClamping, "Force Clamp",
        [](const char*) -> CFloatingSheetFrame* { return new (std::nothrow) CPSFrameForceClamp(); },
        nullptr));
}

void CMainDAFrame::OnUpdateViewForceClamp(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pDADoc != nullptr);
    pCmdUI->SetCheck(m_pPSFrameForceClamp ? 1 : 0);
}

void CMainDAFrame::ForgetForceClampFrame(const CPSFrameForceClamp* pFrame)
{
    if (m_pPSFrameForceClamp == pFrame)
        m_pPSFrameForceClamp = nullptr;
    RemoveCurveFrameEntry(pFrame);
}

void CMainDAFrame::DestroyCurveFrames()
{
    if (CPSFrameForceClamp* pGoing = m_pPSFrameForceClamp)
    {
        m_pPSFrameForceClamp = nullptr;
        if (pGoing->GetSafeHwnd())
            pGoing->DestroyWindow();
    }
    for (CPSFrameFZ*& pFrame : m_tpPSFrames)
    {
        CPSFrameFZ* pGoing = pFrame;
        pFrame = nullptr;
        if (pGoing && pGoing->GetSafeHwnd())
            pGoing->DestroyWindow();
    }
}
