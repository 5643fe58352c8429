#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/IVVariableGainSettings.h"
#include "console/MainDAFrame.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "dsp/Dsp.h"
#include "platform/ui/Menu.h"
#include "resources/Resource.h"
#include "shell/ZoltToolBar.h"

namespace
{
constexpr const char* APPROACH_NONE = "None";
constexpr const char* APPROACH_OMICRON_NC_AFM = "Omicron NC-AFM";

// An item the head or the hardware may not use, and when it applies.
struct Availability_t
{
    UINT nID;
    bool (*pfnApplies)(const HeadHardwareFacts_t& facts);
};

bool IsSTM(const HeadHardwareFacts_t& facts)
{
    return facts.strType == HEAD_TYPE_STM;
}

bool HasVariableGainConverter(const HeadHardwareFacts_t& facts)
{
    return facts.bHead && facts.bLockIn0 && facts.strPreamplifier != PREAMPLIFIER_FIXED;
}

bool HasElectrochemistry(const HeadHardwareFacts_t& facts)
{
    return facts.bHead && facts.bElectrochemistryMode && facts.bMolecularImagingApproach;
}

bool IsNotAmpliq(const HeadHardwareFacts_t& facts)
{
    return facts.strUnitModel != ELECTRONICS_NAME_AMPLIQ;
}

constexpr Availability_t AVAILABILITY[] = {
    {IDD_DIALOG_LONG_TIME_Z_STABILIZATION,
     [](const HeadHardwareFacts_t& facts) { return facts.strApproach != APPROACH_NONE; }},
    {IDD_DIALOG_OMICRON_GAINS, [](const HeadHardwareFacts_t& facts)
     { return facts.strApproach == APPROACH_OMICRON_NC_AFM && facts.bLockIn0; }},
    {ID_OMICRON_GAINS_DLG, [](const HeadHardwareFacts_t& facts)
     { return facts.strApproach == APPROACH_OMICRON_NC_AFM && facts.bLockIn0; }},
    {IDD_DIALOG_IV_VARIABLE_GAIN_KORVANE,
     [](const HeadHardwareFacts_t& facts)
     {
         return HasVariableGainConverter(facts) && (facts.strPreamplifier == PREAMPLIFIER_IV_CONVERTER ||
                                                    facts.strPreamplifier == PREAMPLIFIER_TUNA);
     }},
    {IDD_DIALOG_IV_VARIABLE_GAIN_DLPCA_200, [](const HeadHardwareFacts_t& facts)
     { return HasVariableGainConverter(facts) && facts.strPreamplifier == PREAMPLIFIER_DLPCA200; }},
    {IDD_DIALOG_IV_VARIABLE_GAIN_TOLVEX, [](const HeadHardwareFacts_t& facts)
     { return HasVariableGainConverter(facts) && facts.strPreamplifier == PREAMPLIFIER_TOLVEX; }},
    {ID_IV_VARIABLE_GAINS_DLG, HasVariableGainConverter},
    {ID_DIALOG_INPUT_CHANNELS, IsNotAmpliq},
    {ID_DIALOG_INPUT_GAINS_AND_OFFSETS, IsNotAmpliq},
    {IDD_DIALOG_VIRTUAL_CHANNELS, [](const HeadHardwareFacts_t& facts) { return facts.bLockIn0; }},
    {IDD_DIALOG_TESSAREL_REAR_BNC, [](const HeadHardwareFacts_t& facts) { return facts.bLockIn0; }},
    {ID_GENERIC_PARAMETERS, [](const HeadHardwareFacts_t&) { return false; }},
    {ID_VIEW_ELECTROCHEMISTRY, HasElectrochemistry},
    {ID_PIEZORESPONSE, [](const HeadHardwareFacts_t& facts) { return !IsSTM(facts) && facts.bLockIn0; }},
    {ID_SCANNING_JUMPING, [](const HeadHardwareFacts_t& facts) { return !IsSTM(facts); }},
    {ID_VIEW_FZ, [](const HeadHardwareFacts_t& facts) { return !IsSTM(facts); }},
    {ID_ACQUISITION_LEVER_SETTINGS, [](const HeadHardwareFacts_t& facts) { return !IsSTM(facts); }},
    {ID_ADQUISITION_FORCE_CALI, [](const HeadHardwareFacts_t& facts) { return !IsSTM(facts); }},
    {ID_DYNAMIC_SETTINGS_IM, [](const HeadHardwareFacts_t& facts) { return !IsSTM(facts); }},
    {ID_ACQUISITION_PHOTODIODE, [](const HeadHardwareFacts_t& facts) { return !IsSTM(facts); }},
    {ID_VIEW_EFM, [](const HeadHardwareFacts_t& facts) { return !IsSTM(facts); }},
    {ID_VIEW_FORCE_CLAMP, [](const HeadHardwareFacts_t& facts) { return !IsSTM(facts); }},
    {ID_VIEW_IZ, IsSTM},
    {ID_VIEW_ZV, IsSTM},
    {ID_VIEW_FASTSTMSETTINGS, IsSTM},
    {ID_ACQUISITION_PHOTODIODE_2ND, [](const HeadHardwareFacts_t&) { return false; }},
    {ID_NANOMANIPULATOR, [](const HeadHardwareFacts_t& facts)
     { return facts.strType == HEAD_TYPE_AFM || facts.strType == HEAD_TYPE_MFM; }},
    {ID_MFM_SETTINGS, [](const HeadHardwareFacts_t& facts) { return facts.strType == HEAD_TYPE_MFM; }},
    {ID_XY_COARSE_MOTION, [](const HeadHardwareFacts_t& facts)
     { return facts.strType != HEAD_TYPE_INTERFEROMETER && facts.strType != HEAD_TYPE_SNOM; }},
    {ID_STREAMER_ACQUISITION,
     [](const HeadHardwareFacts_t& facts) { return facts.bC6678 && facts.nLockInBoards > 0; }},
};

// The variable-gain converter's item names the head's amplifier.
struct Caption_t
{
    const char* pszPreamplifier;
    const char* pszText;
};
constexpr Caption_t IV_CONVERTER_CAPTIONS[] = {{PREAMPLIFIER_IV_CONVERTER, "&IV Converter Gains"},
                                               {PREAMPLIFIER_TUNA, "&TUNA Gains"},
                                               {PREAMPLIFIER_DLPCA200, "&DLPCA-200 Settings"},
                                               {PREAMPLIFIER_TOLVEX, "&Tolvex Settings"}};

// The menus that follow the head, and the head-type submenus that only their type keeps.
constexpr const char* ADAPTED_MENUS[] = {"&Acquisition", "&View", "&Scanning"};
struct TypeMenu_t
{
    const char* pszTitle;
    const char* pszType;
};
constexpr TypeMenu_t TYPE_MENUS[] = {{"S&nom", HEAD_TYPE_SNOM},
                                     {"&Interferometer", HEAD_TYPE_INTERFEROMETER}};

// The buttons of the general toolbar that a head's microscope type does not use.
struct HeadButtons_t
{
    UINT nHeadResource;
    std::vector<UINT> arrHidden;
};
const HeadButtons_t GENERAL_BUTTONS_HIDDEN[] = {
    {IDR_DAFRAME_AFM,
     {ID_MFM_SETTINGS, ID_ACQUISITION_INTERFEROMETER_SETTINGS, ID_ACQUISITION_INTERFEROMETER_CALIBRATION,
      ID_ACQUISITION_SNOM_SETTINGS, ID_SNOM_OPTICAL_FIBER_ETCHING, ID_BUTTON_SECOND_HEAD_SETTINGS,
      ID_ACQUISITION_PHOTODIODE_2ND}},
    {IDR_DAFRAME_STM,
     {ID_ACQUISITION_LEVER_SETTINGS, ID_MFM_SETTINGS, ID_ACQUISITION_SNOM_SETTINGS,
      ID_SNOM_OPTICAL_FIBER_ETCHING, ID_ACQUISITION_INTERFEROMETER_SETTINGS,
      ID_ACQUISITION_INTERFEROMETER_CALIBRATION, ID_ACQUISITION_PHOTODIODE, ID_XY_COARSE_MOTION,
      ID_ADQUISITION_FORCE_CALI, ID_VIEW_DIGITAL_GAINS_AND_OFFSETS, ID_BUTTON_SECOND_HEAD_SETTINGS,
      ID_ACQUISITION_PHOTODIODE_2ND}},
    {IDR_DAFRAME_MFM,
     {ID_ACQUISITION_INTERFEROMETER_SETTINGS, ID_ACQUISITION_INTERFEROMETER_CALIBRATION,
      ID_ACQUISITION_SNOM_SETTINGS, ID_SNOM_OPTICAL_FIBER_ETCHING, ID_BUTTON_SECOND_HEAD_SETTINGS,
      ID_ACQUISITION_PHOTODIODE_2ND}},
    {IDR_DAFRAME_SNOM,
     {ID_MFM_SETTINGS, ID_ACQUISITION_INTERFEROMETER_SETTINGS, ID_ACQUISITION_INTERFEROMETER_CALIBRATION,
      ID_XY_COARSE_MOTION, ID_BUTTON_SECOND_HEAD_SETTINGS, ID_ACQUISITION_PHOTODIODE_2ND}},
    {IDR_DAFRAME_INTERFEROMETER,
     {ID_MFM_SETTINGS, ID_ACQUISITION_SNOM_SETTINGS, ID_SNOM_OPTICAL_FIBER_ETCHING, ID_XY_COARSE_MOTION,
      ID_BUTTON_SECOND_HEAD_SETTINGS, ID_ACQUISITION_PHOTODIODE_2ND}},
    {IDR_DAFRAME_TUNING_FORK,
     {ID_MFM_SETTINGS, ID_ACQUISITION_SNOM_SETTINGS, ID_SNOM_OPTICAL_FIBER_ETCHING,
      ID_ACQUISITION_INTERFEROMETER_SETTINGS, ID_ACQUISITION_INTERFEROMETER_CALIBRATION,
      ID_ACQUISITION_PHOTODIODE, ID_BUTTON_SECOND_HEAD_SETTINGS, ID_ACQUISITION_PHOTODIODE_2ND}},
};
// The processes toolbar's curves and modes of the other kind of head.
constexpr UINT STM_PROCESSES_HIDDEN[] = {ID_SCANNING_JUMPING, ID_DYNAMIC_SETTINGS_IM, ID_VIEW_FZ,
                                         ID_VIEW_FORCE_CLAMP, ID_VIEW_EFM};
constexpr UINT FORCE_PROCESSES_HIDDEN[] = {ID_VIEW_FASTSTMSETTINGS, ID_VIEW_IZ, ID_VIEW_ZV};

// Shows the item when the head and hardware use it and hides it otherwise; a nested submenu's
// items are walked instead of the submenu itself, one level deep.
void AdaptItems(CMenu* pMenu, const HeadHardwareFacts_t& facts, bool bNested)
{
    for (int i = 0; i < pMenu->GetMenuItemCount(); ++i)
    {
        if (CMenu* pSub = pMenu->GetSubMenu(i))
        {
            if (!bNested)
                AdaptItems(pSub, facts, true);
            continue;
        }
        const UINT nID = pMenu->GetMenuItemID(i);
        if (nID == 0)
            continue;
        CString strText;
        const bool bAvailable = CMainDAFrame::IsBarAvailable(nID, &strText, facts);
        pMenu->ShowMenuItem(static_cast<UINT>(i), MF_BYPOSITION, bAvailable ? TRUE : FALSE);
        // The new name keeps the check and the greying the item's update has just given it.
        if (bAvailable && !strText.IsEmpty())
            pMenu->ModifyMenu(
                static_cast<UINT>(i),
                MF_BYPOSITION | MF_STRING |
                    (pMenu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED)),
                nID, strText);
    }
}
} // namespace

bool CMainDAFrame::IsBarAvailable(UINT nID, CString* pText, const HeadHardwareFacts_t& facts)
{
    for (const Availability_t& row : AVAILABILITY)
        if (row.nID == nID && !row.pfnApplies(facts))
            return false;
    if (nID == ID_IV_VARIABLE_GAINS_DLG && pText)
        for (const Caption_t& caption : IV_CONVERTER_CAPTIONS)
            if (facts.strPreamplifier == caption.pszPreamplifier)
                *pText = caption.pszText;
    return true;
}

HeadHardwareFacts_t CMainDAFrame::GetHeadHardwareFacts(const CString& strType) const
{
    HeadHardwareFacts_t facts;
    const CHeadSettings* pHead = GetHeadSettings();
    facts.bHead = pHead != nullptr;
    facts.strType = !strType.IsEmpty() || !pHead ? strType : pHead->GetType();
    if (pHead)
    {
        facts.strApproach = pHead->GetApproach();
        facts.strPreamplifier = pHead->GetPreamplifier();
        facts.bElectrochemistryMode = pHead->m_bElectrochemistryMode;
        facts.bMolecularImagingApproach = pHead->IsMolecularImagingApproach();
    }
    facts.bLockIn0 = GetLockIn(0) != nullptr;
    if (m_pElectronics)
    {
        facts.strUnitModel = m_pElectronics->GetModelName();
        facts.nLockInBoards = m_pElectronics->GetLockInCount();
    }
    facts.bC6678 = m_pDsp && m_pDsp->GetBoardGeneration() == DSP_MODEL_C6678;
    return facts;
}

bool CMainDAFrame::IsBarAvailable(UINT nID, CString* pText, const CString& strType) const
{
    return IsBarAvailable(nID, pText, GetHeadHardwareFacts(strType));
}

void CMainDAFrame::AdaptAcquisitionMenus(CMenu* pMenu, const HeadHardwareFacts_t& facts)
{
    if (!pMenu || (!facts.bHead && facts.strType.IsEmpty()))
        return;
    for (int i = 0; i < pMenu->GetMenuItemCount(); ++i)
    {
        CMenu* pSub = pMenu->GetSubMenu(i);
        if (!pSub)
            continue;
        CString strTitle;
        pMenu->GetMenuString(static_cast<UINT>(i), strTitle, MF_BYPOSITION);
        for (const char* pszTitle : ADAPTED_MENUS)
            if (strTitle == pszTitle)
                AdaptItems(pSub, facts, false);
        for (const TypeMenu_t& typeMenu : TYPE_MENUS)
            if (strTitle == typeMenu.pszTitle)
                pMenu->ShowMenuItem(static_cast<UINT>(i), MF_BYPOSITION,
                                    facts.strType == typeMenu.pszType ? TRUE : FALSE);
    }
}

void CMainDAFrame::HideToolbarButtonsForHead(UINT nHeadResource, UINT nBar, CZoltToolBar* pBar)
{
    if (!pBar)
        return;
    if (nBar == IDR_DAFRAME_GENERAL)
    {
        for (const HeadButtons_t& row : GENERAL_BUTTONS_HIDDEN)
            if (row.nHeadResource == nHeadResource)
                pBar->HideButtons(row.arrHidden.data(),
                                  static_cast<int>(row.arrHidden.size() * sizeof(UINT)));
    }
    else if (nBar == IDR_DAFRAME_PROCESSES)
    {
        if (nHeadResource == IDR_DAFRAME_STM)
            pBar->HideButtons(STM_PROCESSES_HIDDEN, static_cast<int>(sizeof STM_PROCESSES_HIDDEN));
        else
            pBar->HideButtons(FORCE_PROCESSES_HIDDEN, static_cast<int>(sizeof FORCE_PROCESSES_HIDDEN));
    }
}
