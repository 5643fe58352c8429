#pragma once

#include <functional>

#include "platform/win/Types.h"
#include "shell/ZoltDialog.h"

class CDialogSpectroscopyImagingSettings;
class CNumericEdit;
class CSpectroscopyImagingSettings;

// A page of the spectroscopy-imaging settings bar. Its edits are applied by the bar: Apply takes
// them into the settings (with bSwitchingOn while the mode is being switched on), Commit takes the
// values shown as the applied ones, Revert goes back to the applied ones. A changed value updates
// the bar's line time; Return in an edit acts as the bar's Update. GUI thread only.
class CDialogSpectroscopyImagingSettingsPage : public CZoltDialog
{
public:
    CDialogSpectroscopyImagingSettingsPage(UINT nIDTemplate, CDialogSpectroscopyImagingSettings* pBar);

    virtual void Apply(bool bSwitchingOn) = 0;
    virtual void Commit() {}
    virtual void Revert() = 0;
    virtual void UpdateFromSettings() = 0;
    virtual void CheckModeRules() = 0;
    // Unless the page is still being made, the bar's line time is computed again.
    virtual void OnNumericValueChanged(WPARAM wParam, CNumericEdit* pEdit);

    BOOL OnInitDialog() override;
    CDialogSpectroscopyImagingSettings* GetBar() const { return m_pBar; }

protected:
    // The settings the page edits; null without the acquisition.
    static CSpectroscopyImagingSettings* GetSettings();
    // The work on the settings, under the lock the DSP thread reads them with; nothing without the
    // acquisition.
    static void WriteSettings(const std::function<void(CSpectroscopyImagingSettings&)>& work);

    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericEnter(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

    bool m_bInitializing = true;
    CDialogSpectroscopyImagingSettings* m_pBar;
};
