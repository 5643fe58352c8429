#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/ui/ComboBox.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CCmdUI;
class CNumericColorEdit;
class CScrollBar;

// The 3D modes bar of the acquisition frame: the two axes of a 3D-mode acquisition, their ranges,
// the line frequency, the feedback "on top" (or the XY direction flag), the acquisition point,
// and the start and stop of the mode. It edits the document's 3D modes object. GUI thread only.
class CDialog3dModes : public CZoltDialogBar
{
public:
    static constexpr const char* CAPTION = "3D Modes";
    static constexpr const char* NOT_ALLOWED = " not allowed";
    static constexpr const char* JUMPING_QUESTION =
        "Warning\nJumping mode plus will be turned off.\nDo you want to continue?";
    static constexpr const char* FAST_CHANNEL_BUSY = "Fast Scan channel is being used by ";
    static constexpr const char* SLOW_CHANNEL_BUSY = "Slow Scan channel is being used by ";

    // The edits in the order of their array.
    enum eEdit
    {
        EDIT_FAST_AMPLITUDE,
        EDIT_FAST_OFFSET,
        EDIT_SLOW_AMPLITUDE,
        EDIT_SLOW_OFFSET,
        EDIT_FREQUENCY,
        EDIT_FEEDBACK_ON_TOP_TIME,
        EDIT_COLUMN,
        EDIT_LINE,
        EDITS
    };

    CDialog3dModes();
    ~CDialog3dModes() override;
    CDialog3dModes(const CDialog3dModes&) = delete;
    CDialog3dModes& operator=(const CDialog3dModes&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialog3dModes"; }
    void InitToolTips() override;
    CRemoteControlResponse* OnRemoteCommand(CRemoteControlCommandInfo* pCommand) override;

    CNumericColorEdit* GetEdit(int iEdit) const { return m_tpEdits[static_cast<std::size_t>(iEdit)].get(); }
    // Puts the value into the named field and returns true, or leaves the reason ("<name> not
    // allowed") in GetErrorText and returns false.
    bool ValidateValue(const CString& strName, double lfValue);
    CString GetErrorText() const { return m_strErrorText; }
    // "Frequency" joins both axis lists once lock-in 0 is there.
    void AddFrequencyItems();
    // The column and line fields that apply to the axes: the other is -1.
    int GetAcquisitionColumn() const;
    int GetAcquisitionLine() const;
    // The general screen marks the acquisition point (its column and line where they apply) and
    // redraws; after every change of the point, the axes or the mode.
    void UpdateAcquisitionPoint();
    // The start button may be pressed.
    bool IsStartEnabled() const;
    // The points per line changed: each field of the point that applies keeps its place in the
    // image (value x new / old, at most the last point).
    void RescaleAcquisitionPoint(int iOldPoints, int iNewPoints);

    void OnApply();
    void OnStartStop();
    // The mode was ended: the Start button, the feedback box and the acquisition point say so.
    void ShowModeEnded();

protected:
    BOOL OnInitDialog() override;
    void OnDestroy();
    void OnAxesChanged();
    void OnFeedbackCheck();
    void OnAuto();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnEditCommitted(WPARAM wParam, LPARAM lParam);
    LRESULT OnEditChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnEditEnter(WPARAM wParam, LPARAM lParam);
    // The Z gain changed: a Z axis's amplitude is held within the Z output's span.
    LRESULT OnZGainChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnScanParametersApplied(WPARAM wParam, LPARAM lParam);
    // A lock-in's output attenuation scales a frequency axis's volts.
    LRESULT OnLockInChanged(WPARAM wParam, LPARAM lParam);
    void OnUpdateStart(CCmdUI* pCmdUI);
    void OnUpdateColumn(CCmdUI* pCmdUI);
    void OnUpdateLine(CCmdUI* pCmdUI);
    void OnUpdateFastOffset(CCmdUI* pCmdUI);
    void OnUpdateSlowOffset(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void FillAxisLists();
    void SelectStoredAxes();
    // The labels, units and field names of both axes.
    void UpdateLabels();
    void UpdateFeedbackGroup(bool bActiveBefore);
    void UpdateValidRanges();
    // The two fields of an axis from the object: start and finish, or amplitude and centre.
    void ShowAxisFields(bool bFast);
    void RefreshStartButton();
    // After a new lock-in attenuation: a frequency amplitude beyond the outputs' span is replaced
    // in its field by the largest that fits.
    void HoldFrequencyAmplitude();
    bool ColumnApplies() const;
    bool LineApplies() const;
    int GetPoints() const;
    int EditOfName(const CString& strName) const;
    CComboBox& AxisList(bool bFast) { return bFast ? m_comboFastChannel : m_comboSlowChannel; }

    std::array<std::unique_ptr<CNumericColorEdit>, EDITS> m_tpEdits;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
    CComboBox m_comboFastChannel;
    CComboBox m_comboSlowChannel;
    CString m_strErrorText;
    bool m_bFirstInit = true;
    bool m_bAutoPosition = true;
    bool m_bFrequencyItemsAdded = false;
    // The points per line the acquisition point was chosen for.
    int m_iPoints = 0;
    // The lamp the start button shows.
    int m_iStartLamp = 0;
};

// The acquisition frame's 3D modes bar; null while the frame has none.
CDialog3dModes* GetDialog3dModes();
