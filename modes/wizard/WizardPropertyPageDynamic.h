#pragma once

#include <memory>

#include "data/CurveButtonPreviewWithTools.h"
#include "modes/wizard/WizardPropertyPage.h"

class CCommonLockIn;
class CCurve;
class CCommonThread;

// The tune worker's notices to the page.
inline constexpr UINT WM_WIZARD_TUNE_STOPPED = WM_APP + 0x1A;
inline constexpr UINT WM_WIZARD_TUNE_FINISHED = WM_APP + 0x1B;

// The wizard's dynamic step (AFM): a frequency sweep of lock-in board 0 over the wizard's range
// finds the cantilever's resonance on the "Wizard Dynamic" worker; a plausible resonance allows
// the dynamic modes and sets the working set point. The worker reaches the page only by posted
// messages, and leaving the page stops and waits for it. GUI thread only.
class CWizardPropertyPageDynamic : public CWizardPropertyPage
{
public:
    CWizardPropertyPageDynamic();
    ~CWizardPropertyPageDynamic() override;

    const char* GetRuntimeClassName() const override { return "CWizardPropertyPageDynamic"; }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;
    BOOL OnQueryCancel() override;
    void PageDone() override;
    void StopProcess() override;
    void OnWizardProgress(int iKind, int iValue) override;

    // The resonance curve tells a damaged tip or another cantilever: its first or last point
    // above half its peak, or a resonance outside the wizard's range.
    static bool IsImplausibleResonance(double lfPeak, double lfFirst, double lfLast, double lfResonance);
    // The set point the wizard works at after the tune, in the sheet's unit.
    static double GetTunedSetPoint();

    bool IsTuning() const;
    // The resonance curve the preview shows, the page's copy of the lock-in's; null before a sweep.
    const CCurve* GetShownCurve() const { return m_pShownCurve.get(); }

protected:
    void OnTuneButton();
    LRESULT OnTuneFinished(WPARAM wParam, LPARAM lParam);
    LRESULT OnTuneStopped(WPARAM wParam, LPARAM lParam);
    // The lock-in's sweep progress, while the page follows it.
    LRESULT OnSweepProgress(WPARAM wParam, LPARAM lParam);
    void OnClose();

    DECLARE_MESSAGE_MAP()

private:
    static UINT TuneThread(CCommonThread* pThread);
    void UpdateButtons(bool bTuned);
    void PrepareTune();
    void StartTuneThread();
    void StopTuneThread();
    void ResetTuneControls(bool bTuned);
    void AcceptTune();
    // Copies the lock-in's resonance curve into the preview.
    void ShowLockInCurve();

    std::unique_ptr<CCommonThread> m_pTuneThread;
    CCurveButtonPreviewWithTools m_preview;
    std::unique_ptr<CCurve> m_pShownCurve;
    CCommonLockIn* m_pLockIn = nullptr;
    int m_iPasses = 0;
    bool m_bFirstActivation = true;
    bool m_bReady = false;
};
