#pragma once

#include <vector>

#include "modes/wizard/WizardPropertyPage.h"
#include "platform/kits/IconListBox.h"

// The wizard's process list: a line a step with its done mark. "Image" runs every step not yet
// done, one after the other, each page carrying out its own step and reporting back; a step that
// fails stops the run with a box naming it, and Back then leads to its page. When every step is
// done the wizard closes and the first image starts. GUI thread only.
class CWizardPropertyPageAcquire : public CWizardPropertyPage
{
public:
    // The line marks.
    static constexpr int ICON_DONE = 0;
    static constexpr int ICON_STOPPED = 1;
    static constexpr int ICON_NOT_DONE = 2;
    static constexpr COLORREF RUNNING_COLOR = RGB(252, 40, 40);

    CWizardPropertyPageAcquire();

    const char* GetRuntimeClassName() const override { return "CWizardPropertyPageAcquire"; }
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    // "Image": the run, or the end when every step is done; "Stop" while running.
    BOOL OnWizardFinish() override;
    void PageDone() override;
    void OnWizardProgress(int iKind, int iValue) override;

    bool IsRunning() const { return m_bRunning; }
    int GetCurrentLine() const { return m_iCurrent; }
    // The line of the step of that sheet index.
    CString GetLineText(int iIndex) const;
    CIconListBox& GetList() { return m_list; }

protected:
    LRESULT OnPageDone(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void FillProcessList();
    void SetRunning(bool bRunning, bool bKeep);
    // The line becomes the current one and its step runs (or, when done already, is passed).
    void RunLine(int iIndex);
    void FinishAcquire();

    CIconListBox m_list;
    std::vector<int> m_arrIcons;
    bool m_bRunning = false;
    int m_iCurrent = -1;
};
