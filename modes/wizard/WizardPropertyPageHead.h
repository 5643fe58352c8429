#pragma once

#include "modes/wizard/WizardPropertyPage.h"

class CMainDAFrame;

// The wizard's head step: AFM or STM, the scanner set, and whether the tip or the sample was
// changed since the last use; Next (or the process list) starts the acquisition hardware for that
// head, withdrawing the tip first for a changed tip or sample while the window stays live (Stop
// ends the withdrawal early, Cancel ends it with the wizard). Each choice shows its picture: the
// chosen head's on a green ground, a changed tip or sample in colour, and the scanner's kind.
// GUI thread only.
class CWizardPropertyPageHead : public CWizardPropertyPage
{
public:
    CWizardPropertyPageHead();

    const char* GetRuntimeClassName() const override { return "CWizardPropertyPageHead"; }
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;
    void PageDone() override;
    void OnWizardProgress(int iKind, int iValue) override;
    // Ends a withdrawal early; the step goes on from there as after the whole of it.
    void StopProcess() override;
    // Cancel during a withdrawal ends it with the wizard.
    BOOL OnQueryCancel() override;

    // Once per sheet: the head takes the type, the acquisition starts and the tip withdraws for
    // a changed tip or sample. 0 done (or done before), -1 when the acquisition did not start,
    // START_CANCELLED when the wizard was cancelled during the withdrawal (nothing more is done).
    int Start();
    static constexpr int START_CANCELLED = 1;
    bool IsWithdrawing() const { return m_bWithdrawing; }

    // The withdrawal for a changed tip (40 s) and sample (20 s), in ms.
    static int GetChangeWithdrawTime(bool bTipChanged, bool bSampleChanged);
    // The approach type the wizard leaves a head of that type: its own when the wizard drives it,
    // else "DC Motor" (always for an STM head).
    static CString GetWizardApproach(const CString& strApproach, const CString& strType);
    // The picture of a scanner set: by its name, else by its X calibration (nm/V).
    static UINT GetPiezoPicture(const CString& strName, double lfXCalibration);

    void OnImageAFM();
    void OnImageSTM();
    void OnImageTip();
    void OnImageSample();
    void OnSelectPiezo();

    bool m_bSTMChosen = false;
    bool m_bAFMChosen = false;
    bool m_bTipChanged = true;
    bool m_bSampleChanged = true;
    UINT m_nPiezoPicture = 0;

    // The pictures the head, tip, sample and scanner buttons show for the choices.
    UINT GetHeadPicture(bool bSTM) const;
    UINT GetChangePicture(bool bSample) const;

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The motor takes the tip away for iMs in WITHDRAW_STEPS steps, shown on the page and in the
    // frame's status bar, while the window answers: on this page Finish reads "Stop" meanwhile.
    void Withdraw(CMainDAFrame* pFrame, int iMs);
    void UpdateButtons(bool bChosen);
    // The head, tip, sample and scanner choices.
    void EnableChoices(bool bEnable);
    void ShowChoice();
    void ShowPictures();

    bool m_bWithdrawing = false;
    bool m_bStopWithdrawal = false;
    bool m_bCancelled = false;
};
