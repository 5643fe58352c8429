#include "app/ZoltApp.h"
#include "foundation/CommonThread.h"
#include "foundation/Dump.h"
#include "foundation/ExceptionState.h"
#include "foundation/IniFile.h"
#include "foundation/ThreadManager.h"

void CZoltApp::DumpState(const CString& strParent, CDump* pDump)
{
    if (!pDump)
        return;
    int index = 1;
    CThreadManager* pThreadManager = m_pThreadManager;
    pDump->WriteMember(
        strParent, index, "m_pThreadManager",
        [&] { pDump->DumpObject(strParent, index, "m_pThreadManager", "CThreadManager", pThreadManager); });
    pDump->WriteMember(strParent, index, "m_pLogger",
                       [&] { pDump->DumpPointerValue(strParent, index++, "m_pLogger", m_pLogger.load()); });
    const CExceptionState* pState = GetExceptionState();
    pDump->WriteMember(
        strParent, index, "m_bExceptionCaptured",
        [&] { pDump->DumpBool(strParent, index++, "m_bExceptionCaptured", pState->IsExceptionCaptured()); });
    // A worker object may be gone since it crashed: only one the registry still lists is read.
    CCommonThread* pThread = pState->GetExceptionThread();
    pDump->WriteMember(
        strParent, index, "m_pExceptionThread",
        [&]
        {
            if (!pThread || (pThreadManager && pThreadManager->Find(pThread, nullptr)))
                pDump->DumpObject(strParent, index, "m_pExceptionThread", "CCommonThread", pThread);
            else
                pDump->DumpPointerValue(strParent, index++, "m_pExceptionThread (CCommonThread)", pThread);
        });
}

void CZoltApp::GetSettingsFilesForDump(CArray<CIniFile*>* pFiles) const
{
    if (!pFiles)
        return;
    for (CIniFile* pFile : {m_pIniFile, m_pFZIniFile, m_pIZIniFile, m_pIVIniFile, m_pZVIniFile, m_pGCIniFile,
                            m_pToolbarIniFile, m_pControlBarsIniFile, m_pLeverFile, m_pPiezoSettingsIniFile})
        if (pFile)
            pFiles->Add(pFile);
}
