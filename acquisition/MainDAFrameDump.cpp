#include "acquisition/MainDAFrame.h"
#include "devices/Electronics.h"
#include "foundation/CommonThread.h"
#include "foundation/Dump.h"

void CMainDAFrame::Dump(CDump* pDump, const CString& strParent)
{
    if (!pDump)
        return;
    int index = 1;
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
    const auto String = [&](const char* pszName, const CString& strValue)
    {
        pDump->WriteMember(strParent, index, pszName,
                           [&] { pDump->DumpString(strParent, index++, pszName, strValue); });
    };
    // An object whose members follow under its node.
    const auto Object =
        [&](const char* pszName, const char* pszClassName, const void* pObject, auto writeMembers)
    {
        pDump->WriteMember(strParent, index, pszName,
                           [&]
                           {
                               CString label;
                               label.Format("%s (%s)", pszName, pszClassName);
                               CString id;
                               if (pDump->DumpPointer(strParent, index++, label, pObject, &id, TRUE,
                                                      DUMP_ICON_OBJECT, pObject ? 0 : DUMP_COLOR_NULL))
                                   writeMembers(id);
                           });
    };

    pDump->WriteMember(strParent, index, "CZoltMainFrame",
                       [&] { pDump->DumpGroup(strParent, index++, "CZoltMainFrame", nullptr); });
    // The document's own members are written by the document once it can dump itself.
    Object("m_pDADoc", "CDADoc", m_pDADoc.load(), [](const CString&) {});
    Pointer("m_pTopoDlgBar", m_pTopoDlgBar);
    Pointer("m_pFeedbackDlgBar", m_pFeedbackDlgBar);
    Pointer("m_pValuesDlgBar", m_pValuesDlgBar);
    Pointer("m_pDsp", m_pDsp);
    Bool("m_bIsWizardDAFrame", m_bIsWizardDAFrame);
    String("m_strSelectedDSP", m_strSelectedDSP);
    String("m_strSelectedElectronics", m_strSelectedElectronics);
    CCommonThread* pAntiNoise = m_pThreadAntiNoise;
    Object("m_pThreadAntiNoise", "CCommonThread", pAntiNoise,
           [&](const CString& id) { pAntiNoise->Dump(pDump, id); });
    pDump->WriteMember(strParent, index, "m_arrayDialogBar",
                       [&]
                       {
                           CString label;
                           label.Format("%s [ size: %d ]", "m_arrayDialogBar", m_arrayDialogBar.GetSize());
                           CString id;
                           pDump->DumpGroup(strParent, index++, label, &id);
                           for (int i = 0; i < m_arrayDialogBar.GetSize(); ++i)
                           {
                               CString element;
                               element.Format("%s[%d]", "m_arrayDialogBar", i);
                               pDump->DumpPointerValue(id, i + 1, element, m_arrayDialogBar[i]);
                           }
                       });
    Bool("m_bBarState", m_bBarState);
    Bool("m_bIsInAdvancedAcquisition", m_bIsInAdvancedAcquisition);
    Bool("m_bShowFinishFeedBack", m_bShowFinishFeedBack);
    Pointer("m_pJoystick", m_pJoystick);
    Pointer("m_pWebCamDoc", m_pWebCamDoc);
    Pointer("m_pPiezoSettingsManager", m_pPiezoSettingsManager);
    Pointer("m_pAcquisitionSettings", m_pAcquisitionSettings);
    const CElectronics* pElectronics = m_pElectronics;
    Object("m_pElectronics", "CElectronics", pElectronics,
           [&](const CString& id) { pElectronics->WriteDump(pDump, id); });
}
