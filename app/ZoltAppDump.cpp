#include <initializer_list>

#include "app/InstanceRegistry.h"
#include "app/MainFrame.h"
#include "app/ZoltApp.h"
#include "console/MainDAFrame.h"
#include "foundation/CommonThread.h"
#include "foundation/CxImageCollection.h"
#include "foundation/Dump.h"
#include "foundation/ExceptionState.h"
#include "foundation/IniFile.h"
#include "foundation/ThreadManager.h"

namespace
{
// A pointer to an object whose members the dump does not write: "name (class)", icon of an object.
void DumpObjectNode(CDump* pDump, const CString& strParent, int iIndex, const CString& strName,
                    const char* pszClassName, const void* pObject)
{
    CString label;
    label.Format("%s (%s)", strName.GetString(), pszClassName);
    pDump->DumpPointer(strParent, iIndex, label, pObject, nullptr, TRUE, DUMP_ICON_OBJECT,
                       pObject ? 0 : DUMP_COLOR_NULL);
}
} // namespace

// The members in the order the dumps have always listed them; members of parts the program does
// not have yet are left out, and the shared-memory registry writes its own four in their place.
void CZoltApp::DumpState(const CString& strParent, CDump* pDump)
{
    if (!pDump)
        return;
    int index = 1;
    const auto Object = [&](const char* pszName, const char* pszClassName, const void* pObject)
    {
        pDump->WriteMember(strParent, index, pszName,
                           [&]
                           { DumpObjectNode(pDump, strParent, index++, pszName, pszClassName, pObject); });
    };
    const auto Pointer = [&](const char* pszName, const void* pPointer)
    {
        pDump->WriteMember(strParent, index, pszName,
                           [&] { pDump->DumpPointerValue(strParent, index++, pszName, pPointer); });
    };
    const auto Bool = [&](const char* pszName, bool bValue)
    {
        pDump->WriteMember(strParent, index, pszName,
                           [&] { pDump->DumpBool(strParent, index++, pszName, bValue); });
    };
    const auto Int = [&](const char* pszName, int iValue)
    {
        pDump->WriteMember(strParent, index, pszName,
                           [&] { pDump->DumpInt(strParent, index++, pszName, iValue); });
    };
    const auto String = [&](const char* pszName, const CString& strValue)
    {
        pDump->WriteMember(strParent, index, pszName,
                           [&] { pDump->DumpString(strParent, index++, pszName, strValue); });
    };

    CMainFrame* pMainFrame = m_pMainFrame;
    pDump->WriteMember(strParent, index, "m_pMainFrame",
                       [&]
                       { pDump->DumpObject(strParent, index, "m_pMainFrame", "CMainFrame", pMainFrame); });
    CMainDAFrame* pMainDAFrame = m_pMainDAFrame;
    pDump->WriteMember(
        strParent, index, "m_pMainDAFrame",
        [&] { pDump->DumpObject(strParent, index, "m_pMainDAFrame", "CMainDAFrame", pMainDAFrame); });
    Object("m_pMainLithoFrame", "CMainLithoFrame", m_pMainLithoFrame.load());
    Int("m_iElectronicsDetected", m_iElectronicsDetected);
    if (m_pInstanceRegistry)
        m_pInstanceRegistry->DumpMembers(pDump, strParent, index);
    Pointer("m_pFontManager", m_pFontManager);
    Pointer("m_pSoundManager", m_pSoundManager);
    CThreadManager* pThreadManager = m_pThreadManager;
    pDump->WriteMember(
        strParent, index, "m_pThreadManager",
        [&] { pDump->DumpObject(strParent, index, "m_pThreadManager", "CThreadManager", pThreadManager); });
    Pointer("m_pSerialPortManager", m_pSerialPortManager);
    Pointer("m_pLithoCompiler", m_pLithoCompiler.get());
    Pointer("m_pCxImageCollection", m_pCxImageCollection);
    Pointer("m_pLogger", m_pLogger.load());
    Pointer("m_pTFTPThread", m_pTFTPThread.load());
    Pointer("m_pResourceInfo", m_pResourceInfo.load());
    const CExceptionState* pState = GetExceptionState();
    Bool("m_bExceptionCaptured", pState->IsExceptionCaptured());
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
    Bool("m_bWSAInitialized", m_bWSAInitialized);

    pDump->WriteMember(
        strParent, index, "m_tpDocTemplateDA",
        [&]
        {
            CString id;
            CString label;
            label.Format("m_tpDocTemplateDA [ size: %d ]", 3);
            pDump->DumpPointer(strParent, index++, label, m_tpDocTemplateDA, &id, TRUE, DUMP_ICON_ARRAY, 0);
            for (int i = 0; i < 3; ++i)
            {
                CString element;
                element.Format("m_tpDocTemplateDA[%d]", i);
                DumpObjectNode(pDump, id, index++, element, "CZoltMultiDocTemplate", m_tpDocTemplateDA[i]);
            }
        });
    struct Template_t
    {
        const char* pszName;
        CZoltMultiDocTemplate* CZoltApp::*pMember;
    };
    static const Template_t TEMPLATES[] = {
        {"m_pDocTemplatePosition", &CZoltApp::m_pDocTemplatePosition},
        {"m_pDocTemplateZoomPreview", &CZoltApp::m_pDocTemplateZoomPreview},
        {"m_pDocTemplateSpectroscopyImagingAcquisition",
         &CZoltApp::m_pDocTemplateSpectroscopyImagingAcquisition},
        {"m_pDocTemplateRampInSpectroscopyImagingAcquisition",
         &CZoltApp::m_pDocTemplateRampInSpectroscopyImagingAcquisition},
        {"m_pDocTemplateSTM", &CZoltApp::m_pDocTemplateSTM},
        {"m_pDocTemplateSpectroscopyImaging", &CZoltApp::m_pDocTemplateSpectroscopyImaging},
        {"m_pDocTemplateCitm", &CZoltApp::m_pDocTemplateCitm},
        {"m_pDocTemplateMov", &CZoltApp::m_pDocTemplateMov},
        {"m_pDocTemplateBrowser", &CZoltApp::m_pDocTemplateBrowser},
        {"m_pDocTemplateIsoSurface", &CZoltApp::m_pDocTemplateIsoSurface},
        {"m_pDocTemplateLithoCurves", &CZoltApp::m_pDocTemplateLithoCurves},
        {"m_pDocTemplateCurve", &CZoltApp::m_pDocTemplateCurve},
        {"m_pDocTemplateCurveFZ", &CZoltApp::m_pDocTemplateCurveFZ},
        {"m_pDocTemplateCurveHistogram", &CZoltApp::m_pDocTemplateCurveHistogram},
        {"m_pDocTemplateCurveIV", &CZoltApp::m_pDocTemplateCurveIV},
        {"m_pDocTemplateCurveIZ", &CZoltApp::m_pDocTemplateCurveIZ},
        {"m_pDocTemplateCurveProfile", &CZoltApp::m_pDocTemplateCurveProfile},
        {"m_pDocTemplateCurveZV", &CZoltApp::m_pDocTemplateCurveZV},
        {"m_pDocTemplateLithoDesign", &CZoltApp::m_pDocTemplateLithoDesign},
        {"m_pDocTemplateLithoCode", &CZoltApp::m_pDocTemplateLithoCode},
        {"m_pDocTemplateMainLitho", &CZoltApp::m_pDocTemplateMainLitho},
        {"m_pDocTemplateLithoConfig", &CZoltApp::m_pDocTemplateLithoConfig},
        {"m_pDocTemplateComments", &CZoltApp::m_pDocTemplateComments},
        {"m_pDocTemplateWebCam", &CZoltApp::m_pDocTemplateWebCam},
        {"m_pDocTemplateManipulation", &CZoltApp::m_pDocTemplateManipulation},
        {"m_pDocTemplateGraphGroup", &CZoltApp::m_pDocTemplateGraphGroup},
    };
    for (const Template_t& row : TEMPLATES)
        Pointer(row.pszName, this->*row.pMember);
    Int("m_iTipoMainFrame", m_iTipoMainFrame);

    struct Text_t
    {
        const char* pszName;
        CString CZoltApp::*pMember;
    };
    static const Text_t TEXTS[] = {
        {"m_strLutPath", &CZoltApp::m_strLutPath},
        {"m_strDefaultPaletteName", &CZoltApp::m_strDefaultPaletteName},
        {"m_strLithoPath", &CZoltApp::m_strLithoPath},
        {"m_strFloodingPaletteNameForHills", &CZoltApp::m_strFloodingPaletteNameForHills},
        {"m_strFloodingPaletteNameForHoles", &CZoltApp::m_strFloodingPaletteNameForHoles},
        {"m_strFloodingPaletteNameForInterval", &CZoltApp::m_strFloodingPaletteNameForInterval},
        {"m_strIniPath", &CZoltApp::m_strIniPath},
        {"m_strTmpPath", &CZoltApp::m_strTmpPath},
        {"m_strDspPath", &CZoltApp::m_strDspPath},
        {"m_strDllPath", &CZoltApp::m_strDllPath},
        {"m_strDefaultDataPath", &CZoltApp::m_strDefaultDataPath},
        {"m_strSaveAsPath", &CZoltApp::m_strSaveAsPath},
        {"m_strSoundPath", &CZoltApp::m_strSoundPath},
    };
    for (const Text_t& row : TEXTS)
        String(row.pszName, this->*row.pMember);

    struct Settings_t
    {
        const char* pszName;
        CIniFile* CZoltApp::*pMember;
    };
    static const Settings_t SETTINGS[] = {
        {"m_pIniFile", &CZoltApp::m_pIniFile},
        {"m_pToolbarIniFile", &CZoltApp::m_pToolbarIniFile},
        {"m_pControlBarsIniFile", &CZoltApp::m_pControlBarsIniFile},
        {"m_pPiezoSettingsIniFile", &CZoltApp::m_pPiezoSettingsIniFile},
        {"m_pLeverFile", &CZoltApp::m_pLeverFile},
        {"m_pFZIniFile", &CZoltApp::m_pFZIniFile},
        {"m_pIZIniFile", &CZoltApp::m_pIZIniFile},
        {"m_pIVIniFile", &CZoltApp::m_pIVIniFile},
        {"m_pZVIniFile", &CZoltApp::m_pZVIniFile},
        {"m_pGCIniFile", &CZoltApp::m_pGCIniFile},
    };
    for (const Settings_t& row : SETTINGS)
        Pointer(row.pszName, this->*row.pMember);

    Int("m_bShowDialogMessageCalibrateCurve", m_bShowDialogMessageCalibrateCurve ? 1 : 0);
    Bool("m_bLoadingFilesFromBrowser", m_bLoadingFilesFromBrowser);
    Bool("m_bWindowMaximized", m_bWindowMaximized);
    Bool("m_bClosingZolt", m_bClosingZolt);
    Bool("m_bIsLoadingSession", m_bIsLoadingSession);
    Bool("m_bIsSavingSession", m_bIsSavingSession);
    Bool("m_bCanApplyBrowserFilters", m_bCanApplyBrowserFilters);
    String("m_strFavoritePathSelected", m_strFavoritePathSelected);
    Pointer("m_prflFavorites", m_prflFavorites);
    Int("m_dwMainThreadID", static_cast<int>(m_dwMainThreadID));
    Pointer("m_pComboBoxChannelsList", m_pComboBoxChannelsList);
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
