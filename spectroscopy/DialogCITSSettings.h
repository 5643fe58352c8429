#pragma once

#include <array>
#include <memory>
#include <vector>

#include "controls/StaticIconActive.h"
#include "controls/ZoltComboBox.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CCmdUI;
class CNumericColorEdit;
class CScrollBar;

// The acquisition frame's compact "CITS Settings" bar: the two ramp voltages in mV, the ramp and
// topography points and samples, the start overvoltage, the time of one forward line, the ramp
// plot's column and the recorded channel. Its Update writes them into the "CITS" mode of the
// spectroscopy-imaging settings whatever mode is current, and leaves the current mode as it was.
// It shows the "CITS" values when it is made. GUI thread only.
class CDialogCITSSettings : public CZoltDialogBar
{
public:
    static constexpr const char* CAPTION = "CITS Settings";
    enum eEdit
    {
        EDIT_RAMP_VOLTAGE_1,
        EDIT_RAMP_VOLTAGE_2,
        EDIT_START_ADD_ON,
        EDIT_RAMP_POINTS,
        EDIT_SAMPLES_PER_POINT,
        EDIT_STABILIZATION_OFF,
        EDIT_TOPOGRAPHY_POINTS,
        EDIT_SAMPLES_PER_TOPO_POINT,
        EDIT_STABILIZATION_ON,
        EDIT_PLOT_COLUMN,
        EDITS
    };

    CDialogCITSSettings();
    ~CDialogCITSSettings() override;
    CDialogCITSSettings(const CDialogCITSSettings&) = delete;
    CDialogCITSSettings& operator=(const CDialogCITSSettings&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogCITSSettings"; }
    void InitToolTips() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The edits into the "CITS" mode: of the two voltages the one nearer the scan's bias starts
    // the ramp (voltage 1 when both are as near).
    void OnUpdate();
    // The "CITS" values shown, with bValues all of them, else the channel and the plot switch.
    void UpdateFromSettings(bool bValues);
    void SetTopographyPointsEdit(int iPoints);
    void SetTopographyPointsAndUpdate(int iPoints);
    void UpdateTotalTime();
    // The time (ms) of one forward line of T points: T (P S + F + Q + N + A P S / 100) / f.
    static double ComputeTotalTime(int iRampPoints, int iSamples, int iStabilizationOff,
                                   int iSamplesPerTopoPoint, int iStabilizationOn, int iStartAddOn,
                                   int iTopographyPoints, double lfLoopFrequency);
    // Of the two voltages, the ramp's start and end for the bias.
    static void OrderRampVoltages(double lfVoltage1, double lfVoltage2, double lfBias, double* plfStart,
                                  double* plfEnd);
    CNumericColorEdit* GetEdit(int iEdit) const { return m_arrEdits[static_cast<std::size_t>(iEdit)].get(); }
    CString GetTotalTimeText() const { return m_strTotalTime; }
    double GetTotalTime() const { return m_lfTotalTime; }
    CZoltComboBox& GetChannelCombo() { return m_comboChannel; }

protected:
    BOOL OnInitDialog() override;
    void OnClose();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnShowPlot();
    void OnChannelChange();
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericEnter(WPARAM wParam, LPARAM lParam);
    LRESULT OnTopoBarApplied(WPARAM wParam, LPARAM lParam);
    void OnUpdateActive(CCmdUI* pCmdUI);
    void OnUpdatePlotColumn(CCmdUI* pCmdUI);
    void OnUpdateUpdate(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void FillChannelCombo();
    // The topography points shown go to the scan bar and the Topo page while CITS runs.
    static void MirrorPoints(int iPoints);

    std::array<std::unique_ptr<CNumericColorEdit>, EDITS> m_arrEdits;
    bool m_bInitializing = true;
    CString m_strTotalTime;
    bool m_bShowPlot = true;
    double m_lfTotalTime = 0.0;
    CZoltComboBox m_comboChannel;
    CStaticIconActive m_iconActive;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};

// The frame's bar, or null.
CDialogCITSSettings* GetDialogCITSSettings();
