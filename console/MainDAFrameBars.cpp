#include <new>

#include "console/DialogAmpliqHighVoltageFilters.h"
#include "console/DialogCAL9500.h"
#include "console/DialogDigitalGainsAndOffsets.h"
#include "console/DialogElectrochemistry.h"
#include "console/DialogEnvironment.h"
#include "console/DialogFanControl.h"
#include "console/DialogGenericTestParameters.h"
#include "console/DialogHighVoltageFilters.h"
#include "console/DialogInputChannels.h"
#include "console/DialogMinichiller.h"
#include "console/DialogRetrace.h"
#include "console/DialogScanOptions.h"
#include "console/DialogScanningGains.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "devices/CAL9500.h"
#include "devices/SerialDeviceManager.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/MessageBox.h"
#include "remote/DialogNanoManipulator.h"
#include "remote/DialogRemoteControlSettings.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* BAR_FAILED_TEXT = "Fatal error: Failed create dialog bar";
} // namespace

BOOL CMainDAFrame::CreateAndDockDialogBar(CZoltDialogBar* pBar, UINT nIDTemplate)
{
    if (!pBar)
        return FALSE;
    if (!pBar->Create(this, nIDTemplate, CBRS_LEFT | CBRS_FLYBY, nIDTemplate))
    {
        LogMessage("[CMainDAFrame::CreateAndDockDialogBar] The bar of template %u was not made", nIDTemplate);
        delete pBar;
        ShowMessageBox(BAR_FAILED_TEXT, MB_ICONERROR);
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> lock(m_mxDialogBars);
        m_arrayDialogBar.Add(pBar);
    }
    pBar->InitToolTips();
    pBar->EnableDocking(CBRS_ALIGN_LEFT);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(pBar);
    pBar->ShowBar(FALSE, false);
    return TRUE;
}

template <typename T> BOOL CMainDAFrame::CreateDialogBar(T*& pMember, UINT nIDTemplate)
{
    if (pMember)
        return FALSE;
    T* pBar = new (std::nothrow) T;
    if (!CreateAndDockDialogBar(pBar, nIDTemplate))
        return FALSE;
    pMember = pBar;
    return TRUE;
}

template <typename T> void CMainDAFrame::CreateFiltersBar(UINT nIDTemplate)
{
    T* pBar = nullptr;
    if (!m_pDialogHighVoltageFilters && CreateDialogBar(pBar, nIDTemplate))
        m_pDialogHighVoltageFilters = pBar;
}

BOOL CMainDAFrame::CreateControlBars()
{
    // Bars dock in the frame's window: a frame without one has none to make.
    if (!GetSafeHwnd())
        return TRUE;
    if (!CreateDialogBar(m_pTopoDlgBar, IDD_DIALOG_TOPO) ||
        !CreateDialogBar(m_pDialogScanningGains, IDD_DIALOG_SCANNING_GAINS) ||
        !CreateDialogBar(m_pDialogRetrace, IDD_DIALOG_RETRACE) ||
        !CreateDialogBar(m_pDialogScanOptions, CDialogScanOptions::GetTemplateForHead()) ||
        !CreateDialogBar(m_pDialogRemoteControlSettings, IDD_DIALOG_REMOTE_CONTROL_SETTINGS))
        return FALSE;
    if (!m_pDialogGenericTestParameters &&
        !CreateDialogBar(m_pDialogGenericTestParameters, IDD_DIALOG_GENERIC_TEST_PARAMETERS))
        return FALSE;
    CreateLithographyBar();
    // Without its bar the server cannot be started; the acquisition does without.
    CreateDialogBar(m_pDialogNanoManipulator, IDD_DIALOG_NANOMANIPULATOR);
    // The controller's bar only when the controller was found; a bar that is not made does not
    // stop the start.
    if (CCAL9500* pController = GetCAL9500())
    {
        CreateDialogBar(m_pDialogCAL9500, IDD_DIALOG_CAL9500);
        if (!m_pDialogEnvironment)
        {
            auto* pBar = new (std::nothrow) CDialogEnvironment(pController);
            if (CreateAndDockDialogBar(pBar, IDD_DIALOG_ENVIRONMENT))
                m_pDialogEnvironment = pBar;
        }
    }
    if (GetMinichiller())
        CreateDialogBar(m_pDialogMinichiller, IDD_DIALOG_MINICHILLER);
    if (GetAmpliq())
    {
        CreateFiltersBar<CDialogAmpliqHighVoltageFilters>(IDD_DIALOG_AMPLIQ_HIGH_VOLTAGE_FILTERS);
        CreateDialogBar(m_pDialogFanControl, IDD_DIALOG_FAN_CONTROL);
    }
    else if (GetElectronicsUnit())
        CreateFiltersBar<CDialogHighVoltageFilters>(IDD_DIALOG_HIGH_VOLTAGE_FILTERS);
    CreateDialogBar(m_pDialogElectrochemistry, IDD_DIALOG_ELECTROCHEMISTRY);
    CreateDialogBar(m_pDialogDigitalGainsAndOffsets, IDD_DIALOG_DIGITAL_GAINS_AND_OFFSETS);
    // The Ampliq unit has no input gains or offsets.
    if (!GetAmpliq())
        CreateDialogBar(m_pDialogInputChannels, IDD_DIALOG_INPUTS);
    return TRUE;
}

void CMainDAFrame::DestroyControlBars()
{
    // No poll posts to a bar that is going.
    StopTemperatureControllers();
    // The input gains and offsets dialog serves an acquisition's unit only.
    if (m_pDialogInputGainsAndOffsets)
        ToggleDialogInputGainsAndOffsets();
    DestroyBar(m_pDialogDigitalGainsAndOffsets);
    DestroyBar(m_pDialogScanningGains);
    DestroyBar(m_pTopoDlgBar);
    DestroyBar(m_pDialogRetrace);
    DestroyBar(m_pDialogScanOptions);
    DestroyBar(m_pDialogRemoteControlSettings);
    DestroyBar(m_pDialogGenericTestParameters);
    DestroyLithographyBar();
    DestroyBar(m_pDialogCAL9500);
    DestroyBar(m_pDialogMinichiller);
    DestroyBar(m_pDialogEnvironment);
    DestroyBar(m_pDialogHighVoltageFilters);
    DestroyBar(m_pDialogFanControl);
    DestroyBar(m_pDialogElectrochemistry);
    DestroyBar(m_pDialogInputChannels);
    DestroyBar(m_pDialogNanoManipulator);
}

void CMainDAFrame::ToggleBar(CZoltDialogBar* pBar)
{
    if (pBar && pBar->GetSafeHwnd())
        pBar->ShowBar(pBar->IsWindowVisible() ? FALSE : TRUE, true);
}

void CMainDAFrame::UpdateBarToggle(const CZoltDialogBar* pBar, CCmdUI* pCmdUI)
{
    const bool bBar = pBar && pBar->GetSafeHwnd();
    pCmdUI->Enable(bBar ? TRUE : FALSE);
    pCmdUI->SetCheck(bBar && pBar->IsWindowVisible() ? 1 : 0);
}

CZoltDialogBar* CMainDAFrame::GetViewBar(UINT nID) const
{
    // Each command shows and hides one bar of the frame.
    struct ViewBar_t
    {
        UINT nID;
        CZoltDialogBar* (*pBar)(const CMainDAFrame&);
    };
    static constexpr ViewBar_t VIEW_BARS[] = {
        {ID_SCANNING_RETRACE,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogRetrace; }},
        {ID_SCANNING_GENERAL_SETTINGS,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogScanOptions; }},
        {ID_DIALOG_SCANNING_GAINS,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogScanningGains; }},
        {ID_REMOTE_CONTROL_DLG,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogRemoteControlSettings; }},
        {ID_VIEW_DIGITAL_GAINS_AND_OFFSETS,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogDigitalGainsAndOffsets; }},
        {ID_DIALOG_INPUT_CHANNELS,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogInputChannels; }},
        {ID_VIEW_ELECTROCHEMISTRY,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogElectrochemistry; }},
        {ID_CAL9500, [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogCAL9500; }},
        {ID_MINICHILLER,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogMinichiller; }},
        {ID_NANOMANIPULATOR,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogNanoManipulator; }},
        {ID_ENVIRONMENT,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogEnvironment; }},
    };
    for (const ViewBar_t& row : VIEW_BARS)
        if (row.nID == nID)
            return row.pBar(*this);
    return nullptr;
}

void CMainDAFrame::OnViewBar(UINT nID)
{
    ToggleBar(GetViewBar(nID));
}

void CMainDAFrame::OnUpdateViewBar(CCmdUI* pCmdUI)
{
    UpdateBarToggle(GetViewBar(pCmdUI->m_nID), pCmdUI);
}

void CMainDAFrame::DestroyDialogBar(CZoltDialogBar* pBar)
{
    if (!pBar)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mxDialogBars);
        for (int i = m_arrayDialogBar.GetSize() - 1; i >= 0; --i)
            if (m_arrayDialogBar[i] == pBar)
                m_arrayDialogBar.RemoveAt(i);
    }
    if (pBar->GetSafeHwnd())
    {
        pBar->ShowBar(FALSE, false);
        pBar->DestroyWindow();
    }
    delete pBar;
}
