#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/ui/ComboBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CCmdUI;
class CNumericColorEdit;
class CScrollBar;

// The "Falx Scan" bar of the acquisition frame: the fast acquisition's initial speed, its two
// sampled channels and its switch. Switching on limits the points per line to the board's data
// block (asking first), has the board sample only the two channels and takes the initial speed;
// switching off leaves the scan at 1 line per second. GUI thread only.
class CDialogFastAcqMode : public CZoltDialogBar
{
public:
    static constexpr const char* CAPTION = "Falx Scan";
    static constexpr const char* TOO_MANY_POINTS =
        "Too many points for Falx Scan.\nNumber of points will be reduced to %d.\nDo you want to continue?";
    // The line frequency the scan keeps when the mode ends.
    static constexpr double FREQUENCY_AFTER = 1.0;
    // The slowest initial speed, the least the field's one decimal shows: a speed of 0 would
    // leave the scan crawling at the board's slowest line.
    static constexpr double MINIMUM_SPEED = 0.1;
    static constexpr const char* SPEED_NOT_ALLOWED = "Fast frequency not allowed";

    CDialogFastAcqMode();
    ~CDialogFastAcqMode() override;
    CDialogFastAcqMode(const CDialogFastAcqMode&) = delete;
    CDialogFastAcqMode& operator=(const CDialogFastAcqMode&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogFastAcqMode"; }
    void InitToolTips() override;

    CNumericColorEdit* GetFrequencyEdit() const { return m_pEditFrequency.get(); }
    // The switch: on or off as the mode is now. False when the mode stayed as it was.
    bool Activate();
    bool Deactivate();

protected:
    BOOL OnInitDialog() override;
    void OnDestroy();
    void OnActivateButton();
    void OnChannelChanged(UINT nID);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnEditEnter(WPARAM wParam, LPARAM lParam);
    void OnUpdateActivate(CCmdUI* pCmdUI);
    void OnUpdateFrequency(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void FillChannelLists();
    // The button, and the live viewers' scan-line arrows, show whether the mode runs.
    void RefreshButton();
    // The two channels sent again to a running mode.
    void Resend();

    std::unique_ptr<CNumericColorEdit> m_pEditFrequency;
    std::array<CComboBox, 2> m_tcomboChannels;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
    bool m_bDontAskPoints = false;
    int m_iPointsAnswer = IDYES;
    // The lamp the switch shows.
    int m_iActiveLamp = 0;
};

// The acquisition frame's Falx Scan bar; null while the frame has none.
CDialogFastAcqMode* GetDialogFastAcqMode();
