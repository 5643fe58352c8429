#include <array>
#include <utility>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "devices/Electronics.h"
#include "foundation/Dump.h"

void CMainDAFrame::Dump(CDump* pDump, const CString& strParent)
{
    if (!pDump)
        return;
    int index = 1;
    // The base frame has no members of its own to show yet.
    pDump->WriteMember(strParent, index, "CZoltMainFrame",
                       [&] { pDump->DumpGroup(strParent, index++, "CZoltMainFrame", nullptr); });
    index = 2;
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
    // "name (class)", and the object's own members under it when it has a dump of its own.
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
    // The count read once; the node shows the data block, or "NULL" when the array has none.
    const auto GrowableArray = [&](const char* pszName, const auto& array)
    {
        const int iSize = array.GetSize();
        pDump->DumpPointerArray(strParent, index, pszName, iSize > 0 ? array.GetData() : nullptr, iSize,
                                DUMP_ICON_GROWABLE_ARRAY, [&](int i) -> const void* { return array[i]; });
    };

    const CDADoc* pDoc = m_pDADoc.load();
    Object("m_pDADoc", "CDADoc", pDoc, [&](const CString& id) { pDoc->Dump(pDump, id); });
    Pointer("m_pTopoDlgBar", m_pTopoDlgBar);
    Pointer("m_pFeedbackDlgBar", m_pFeedbackDlgBar);
    Pointer("m_pValuesDlgBar", m_pValuesDlgBar);
    // The bars of the registered makers and the small dynamic-mode bars.
    const std::pair<const char*, const void*> barsOfMakers[] = {
        {"m_pDialogFeedbackAuxiliar", m_pDialogFeedbackAuxiliar},
        {"m_pDialogFeedbackXY", m_pDialogFeedbackXY},
        {"m_pDialogFeedbackZScanner", m_pDialogFeedbackZScanner},
        {"m_pDialogJumping", m_pDialogJumping},
        {"m_pDialogComments", m_pDialogComments},
        {"m_pDialogTipSafeSettings", m_pDialogTipSafeSettings},
        {"m_pDialogVirtualChannels", m_pDialogVirtualChannels},
        {"m_pDialogThermoVoltage", m_pDialogThermoVoltage},
        {"m_pWizardDialogDA", m_pWizardDialogDA},
        {"m_pDialogViewerSettings", m_pDialogViewerSettings},
        {"m_pDialogHighVoltageFilters", m_pDialogHighVoltageFilters},
        {"m_pDialogAmpliqHighVoltageFilters", m_pDialogAmpliqHighVoltageFilters}};
    for (const auto& [pszName, pBar] : barsOfMakers)
        Pointer(pszName, pBar);
    pDump->DumpPointerArray(strParent, index, "m_ppDialogDynamicSmall", m_ppDialogDynamicSmall,
                            LOCK_IN_PANELS, DUMP_ICON_GROWABLE_ARRAY,
                            [&](int i) -> const void* { return m_ppDialogDynamicSmall[i]; });
    // The board object writes no members of its own.
    Object("m_pDsp", "CDsp", m_pDsp, [](const CString&) {});
    Bool("m_bIsWizardDAFrame", m_bIsWizardDAFrame);
    Bool("m_bDAWInitialized", m_bDAWInitialized);
    String("m_strSelectedDSP", m_strSelectedDSP);
    String("m_strSelectedElectronics", m_strSelectedElectronics);
    Pointer("m_pThreadAntiNoise", m_pThreadAntiNoise);
    // The panels the frame has so far, registered where the acquisition finds them.
    Pointer("m_pDialogEFM", GetDialogEFM());
    Pointer("m_pDialogAtomTracking", GetDialogAtomTracking());
    Pointer("m_pDialogDriftCorrectionSettings", GetDialogDriftCorrectionSettings());
    Pointer("m_pDialogScanningGains", m_pDialogScanningGains);
    Pointer("m_pDialogRemoteControlSettings", m_pDialogRemoteControlSettings);
    Pointer("m_pDialogNanoManipulator", m_pDialogNanoManipulator);
    Pointer("m_pDialogRetrace", m_pDialogRetrace);
    Pointer("m_pDialogOmicronGains", m_pDialogOmicronGains);
    Pointer("m_pDialogRearBNC", m_pDialogRearBNC);
    Pointer("m_pDialogZoltSolutionsTM", m_pDialogZoltSolutionsTM);
    Pointer("m_pDialogOpticalFiberEtching", GetDialogOpticalFiberEtching());
    // The board's channel values: a fixed array, never null, one int node per word.
    const std::array<int, CHANNELS_DATA_WORDS> arrChannelsData = GetChannelsData();
    pDump->WriteMember(strParent, index, "m_tiChannelsData",
                       [&]
                       {
                           CString strLabel;
                           strLabel.Format("m_tiChannelsData [ size: %d ]", CHANNELS_DATA_WORDS);
                           CString strId;
                           pDump->DumpPointer(strParent, index++, strLabel, m_tiChannelsData.data(), &strId,
                                              TRUE, DUMP_ICON_ARRAY, 0);
                           for (int i = 0; i < CHANNELS_DATA_WORDS; ++i)
                           {
                               CString strElement;
                               strElement.Format("m_tiChannelsData[%d]", i);
                               pDump->DumpInt(strId, index++, strElement,
                                              arrChannelsData[static_cast<std::size_t>(i)]);
                           }
                       });
    GrowableArray("m_arrayDialogBar", m_arrayDialogBar);
    Int("m_iCreatingParentChannelsViewType", m_iCreatingParentChannelsViewType);
    Bool("m_bBarState", m_bBarState);
    Bool("m_bIsInAdvancedAcquisition", m_bIsInAdvancedAcquisition);
    Bool("m_bShowFinishFeedBack", m_bShowFinishFeedBack);
    Pointer("m_pJoystick", m_pJoystick);
    Bool("m_bWasJoystickStartPressed", m_bWasJoystickStartPressed);
    Pointer("m_pWebCamDoc", m_pWebCamDoc);
    Pointer("m_pHeadSettings", GetHeadSettings());
    Pointer("m_pPiezoSettingsManager", m_pPiezoSettingsManager);
    Pointer("m_pAcquisitionSettings", m_pAcquisitionSettings);
    const CElectronics* pElectronics = m_pElectronics;
    Object("m_pElectronics", "CElectronics", pElectronics,
           [&](const CString& id) { pElectronics->WriteDump(pDump, id); });
    pDump->WriteMember(strParent, index, "m_rpntXYOffsetBeforeApproach",
                       [&]
                       {
                           pDump->DumpDoublePair(strParent, index++, "m_rpntXYOffsetBeforeApproach",
                                                 m_rpntXYOffsetBeforeApproach.x,
                                                 m_rpntXYOffsetBeforeApproach.y);
                       });
}
