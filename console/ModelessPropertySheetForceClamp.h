#pragma once

#include <memory>

#include "controls/PropertySheetResizing.h"

class CPageForceClampProcess;
class CPageForceClampSetPointEvolution;
class CPageForceClampSettings;
class CProgressInStatus;

// The modeless sheet of the force clamp inside its floating frame: the settings, set-point
// evolution and process pages, the settings page shown first; the initial stage's progress in the
// status bar. A Start of either editing page starts the run on the process page. GUI thread only.
class CModelessPropertySheetForceClamp : public CPropertySheetResizing
{
public:
    explicit CModelessPropertySheetForceClamp(CWnd* pParentFrame);
    ~CModelessPropertySheetForceClamp() override;

    const char* GetRuntimeClassName() const override { return "CModelessPropertySheetForceClamp"; }
    BOOL OnInitDialog() override;

    CPageForceClampSettings* GetSettingsPage() const { return m_pPageSettings.get(); }
    CPageForceClampSetPointEvolution* GetSetPointEvolutionPage() const
    {
        return m_pPageSetPointEvolution.get();
    }
    CPageForceClampProcess* GetProcessPage() const { return m_pPageProcess.get(); }
    CProgressInStatus* GetProgress() const { return m_pProgress.get(); }

protected:
    // The sheet lives inside its frame: no button ends it.
    void OnOK() override {}
    void OnCancel() override {}
    void OnDestroy();
    LRESULT OnForceClampStart(WPARAM wParam, LPARAM lParam);
    LRESULT OnBroadcastRefresh(WPARAM wParam, LPARAM lParam);
    LRESULT OnProgressInStatus(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CPageForceClampSettings> m_pPageSettings;
    std::unique_ptr<CPageForceClampSetPointEvolution> m_pPageSetPointEvolution;
    std::unique_ptr<CPageForceClampProcess> m_pPageProcess;
    std::unique_ptr<CProgressInStatus> m_pProgress;
};
