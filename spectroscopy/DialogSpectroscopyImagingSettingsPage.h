#pragma once

#include <functional>
#include <memory>
#include <span>

#include "platform/win/Types.h"
#include "shell/ZoltDialog.h"

class CDialogSpectroscopyImagingSettings;
class CNumericColorEdit;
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
    // A long tooltip on one control or on a label and its edit (second 0 for none).
    struct ToolTip_t
    {
        UINT nFirst;
        UINT nSecond;
        const char* pszText;
    };
    void AddLongToolTips(std::span<const ToolTip_t> tips);
    // An edit of the pages' colours: white, grey while disabled, yellow while changed.
    static std::unique_ptr<CNumericColorEdit> MakeColorEdit(CWnd* pParent);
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
