#pragma once

#include <memory>
#include <vector>

#include "controls/ZoltComboBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CCmdUI;
class CCustomTabCtrl;
class CDialogSpectroscopyImagingGeneral;
class CDialogSpectroscopyImagingSettingsPage;
class CDialogSpectroscopyImagingSpectroscopy;
class CDialogSpectroscopyImagingTopography;

// The acquisition frame's "Spectroscopy Imaging" bar: the Active button that switches the mode on
// the board, the mode list, the "General", "Topo" and "Spectroscopy" pages, and the time of one
// forward scan line with Update. While the mode is active the scan bar's points and line
// frequency follow the pages, and the frame shows the live views of the map. GUI thread only.
class CDialogSpectroscopyImagingSettings : public CZoltDialogBar
{
public:
    static constexpr const char* CAPTION = "Spectroscopy Imaging";
    static constexpr const char* SLOW_QUESTION =
        "The chosen configuration is going to be really slow.\nWould you like to continue?";
    static constexpr const char* JUMPING_PLUS_QUESTION =
        "Warning\nJumping mode plus will be turned off.\nDo you want to continue?";
    static constexpr const char* NO_BOARD_ANSWER_TEXT =
        "The DSP board did not answer the change of scanning mode.\nSpectroscopy imaging stays %s.";
    // A forward and a backward line longer than this (s) is asked about.
    static constexpr double SLOW_LINE_PAIR_S = 30.0;
    // The pause between the board's tries while it takes the change of mode.
    static constexpr int BOARD_TRY_MS = 5;
    // DSP parameter 0 of the change of scanning mode.
    static constexpr int SCANNING_MODE_SPECTROSCOPY_IMAGING = 3;
    static constexpr int SCANNING_MODE_NORMAL = 0;

    CDialogSpectroscopyImagingSettings();
    ~CDialogSpectroscopyImagingSettings() override;
    CDialogSpectroscopyImagingSettings(const CDialogSpectroscopyImagingSettings&) = delete;
    CDialogSpectroscopyImagingSettings& operator=(const CDialogSpectroscopyImagingSettings&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogSpectroscopyImagingSettings"; }
    // The pages, the time, the mode list and the Active button once the window exists.
    void InitToolTips() override;
    // The bar's controls and its pages' follow their update handlers.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // The time of one forward line (ms) from the pages' edits, shown with its tooltip; with
    // bApplyFrequency, while active, the scan bar's frequency takes the line pair's, unapplied.
    void UpdateTotalTime(bool bApplyFrequency);
    double GetTotalTime(bool bApplyFrequency);
    // The text of the line time: "%.0f ms" below 1000 ms, else the clock form.
    static CString FormatTotalTime(double lfMilliseconds);
    // The frequency of a forward and backward line pair of that time; 0 when it is not finite.
    static double LineFrequency(double lfMilliseconds);
    // A forward and a backward line of that time take longer than SLOW_LINE_PAIR_S.
    static bool IsSlowLinePair(double lfMilliseconds);
    // Every page applies; while active the new line frequency is applied (asking when slow), and
    // the pages then commit, or revert and the reverted frequency is applied.
    void ApplyPages(bool bSwitchingOn);
    // False when a slow line pair was refused, the pages reverted with bRevertOnRefusal; true at
    // once while inactive unless bEvenWhenInactive.
    bool ConfirmSlowConfiguration(bool bRevertOnRefusal, bool bEvenWhenInactive);
    void OnUpdateButton();
    // Switches spectroscopy imaging on or off, telling the board; a board that does not answer
    // leaves the state as it was, with a message.
    void OnActive();
    void FillScanningModeCombo();
    void UpdatePagesFromSettings();
    void CheckPagesModeRules();
    void RefreshPagesIfModeSelected(const CString& mode);
    // In CITS mode the CITS bar shows the settings.
    void SyncCITSBar();
    // The message to every page that has its window, sent or posted.
    void SendToPages(bool bSend, UINT message, WPARAM wParam, LPARAM lParam);
    CDialogSpectroscopyImagingGeneral* GetGeneralPage() const;
    CDialogSpectroscopyImagingTopography* GetTopographyPage() const;
    CDialogSpectroscopyImagingSpectroscopy* GetSpectroscopyPage() const;
    // The scan and the data sets of a scan direction (1 forward, 2 backward) prepared, its live view
    // opened (shown with bFull, which also sets the scan bar's points and frequency).
    void PrepareAcquisition(int iDirection, bool bFull, bool bAskSlow);
    void CloseAcquisitionViews();
    CZoltComboBox& GetModeCombo() { return m_comboScanningMode; }
    CCustomTabCtrl* GetTabs() const { return m_pTabs.get(); }
    CString GetTotalTimeText() const;
    CString GetTotalTimeToolTip() const { return m_strTotalTimeToolTip; }

protected:
    BOOL OnInitDialog() override;
    void OnScanningModeChange();
    void OnUpdateActive(CCmdUI* pCmdUI);
    void OnUpdateUpdate(CCmdUI* pCmdUI);
    LRESULT OnTopoBarApplied(WPARAM wParam, LPARAM lParam);
    LRESULT OnScanModeChanged(WPARAM wParam, LPARAM lParam);
    // The scan options switched CITS on or off: the live views follow the active flag.
    LRESULT OnThreadUpdate(WPARAM wParam, LPARAM lParam);
    // A broadcast for the pages: passed on to them.
    LRESULT OnPassToPages(WPARAM wParam, LPARAM lParam);
    void UpdateActiveButtonIcon();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // Tells the board the scanning mode; FALSE when it did not take it within its bound.
    static BOOL TellBoard(bool bActive);
    // Jumping mode off before the switch; false when the user keeps jumping mode plus.
    bool LeaveJumpingMode();
    void RevertPagesAndFrequency();
    // Switched on, the first input channel is the one shown and the live views open; switched
    // off, they close.
    void ShowAcquisitionViews(bool bActive);

    std::unique_ptr<CCustomTabCtrl> m_pTabs;
    std::vector<CDialogSpectroscopyImagingSettingsPage*> m_arrPages;
    std::vector<UINT> m_arrPageIds;
    std::vector<CString> m_arrPageNames;
    double m_lfTotalTime = 0.0;
    bool m_bRefreshing = false;
    CZoltComboBox m_comboScanningMode;
    CString m_strTotalTimeToolTip;
    // The answer to the jumping mode plus question, remembered for the run once not to be asked.
    bool m_bDontAskJumping = false;
    int m_iJumpingAnswer = IDYES;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};

// The frame's bar, or null.
CDialogSpectroscopyImagingSettings* GetDialogSpectroscopyImagingSettings();
