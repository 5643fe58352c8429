#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CCmdUI;
class CComboBox;
class CNumericColorEdit;
class CScrollBar;

inline constexpr UINT IDD_DIALOG_DRIFT_CORRECTION_SETTINGS = 633;
// The panel's own controls lie in one range of numbers, which its state rules cover.
inline constexpr UINT IDC_DRIFT_CORRECTION_FIRST = 28000;
inline constexpr UINT IDC_DRIFT_CORRECTION_LAST = 28026;

// "Offsets": the scan offsets with their Update, and the three drift corrections of the
// acquisition document: the discrete XY correction (reference image, channel, image
// synchronisation, maximum drift), the continuous XY correction (mode and rates) and the
// continuous Z correction (rate), each with its ON switch, and the automatic Z-offset correction.
// Every value lives in the drift correction settings; the panel keeps none. Switching the
// continuous XY correction or applying while atom tracking runs restarts the tracking's record.
// The acquisition frame owns it. GUI thread, except SetContinuousDriftSpeeds.
class CDialogDriftCorrectionSettings : public CZoltDialogBar
{
public:
    static constexpr const char* CAPTION = "Offsets";

    enum eEdit
    {
        EDIT_X_OFFSET,
        EDIT_Y_OFFSET,
        EDIT_Z_OFFSET,
        EDIT_MAX_DRIFT,
        EDIT_SPEED_X,
        EDIT_SPEED_Y,
        EDIT_SPEED_Z,
        EDITS
    };

    CDialogDriftCorrectionSettings();
    ~CDialogDriftCorrectionSettings() override;
    CDialogDriftCorrectionSettings(const CDialogDriftCorrectionSettings&) = delete;
    CDialogDriftCorrectionSettings& operator=(const CDialogDriftCorrectionSettings&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogDriftCorrectionSettings"; }
    void InitToolTips() override;

    CNumericColorEdit* GetEdit(int iEdit) const { return m_tpEdits[static_cast<std::size_t>(iEdit)].get(); }

    // Any thread: the rates (nm/s) are posted to the X and Y rate fields; they reach the drift
    // correction only with Update.
    void SetContinuousDriftSpeeds(double lfVx, double lfVy);
    // Every field, list and switch shows the settings again.
    void RefreshFromSettings();
    // Update: the drift fields are stored, the offsets applied (X and Y not while the discrete
    // correction owns them) and the board takes its drift limits and words.
    void ApplyEdits();
    // Center Z (bAsk from the scan bar, which asks before it centres a running correction): the
    // Z offset fields of this panel and the scan bar show the proposed offset, unapplied, unless
    // the continuous Z correction took it.
    static void CenterZ(bool bAsk);

protected:
    BOOL OnInitDialog() override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnCenterZ();
    void OnZOffsetHardware();
    void OnUpdateScanBarControl(CCmdUI* pCmdUI);
    void OnContinuousXY();
    void OnContinuousZ();
    void OnDiscrete();
    void OnAutoZOffsetCorrection();
    void OnResetReference();
    void OnReferenceChannelAuto();
    void OnFlags();
    void OnMode(UINT nID);
    void OnSyncChanged();
    void OnReferenceModeChanged();
    void OnReferenceChannelChanged();
    LRESULT OnEditEnter(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    LRESULT OnScanParametersApplied(WPARAM wParam, LPARAM lParam);
    LRESULT OnDriftOffsets(WPARAM wParam, LPARAM lParam);
    LRESULT OnXOffsetChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnYOffsetChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnXYOffsetsChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnZOffsetChanged(WPARAM wParam, LPARAM lParam);
    void OnUpdateControl(CCmdUI* pCmdUI);
    // The offsets' labels, edits and arrows, held by their conditions as the scan bar's are.
    void OnUpdateOffset(CCmdUI* pCmdUI);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CComboBox* Combo(UINT nID) const;
    void UpdateSwitches();
    void UpdateResetButton();
    void FillReferenceChannels();
    // The offset fields show the scanning offsets as applied.
    void ShowOffsets(bool bX, bool bY, bool bZ);
    // The atom-tracking panel, when tracking runs, applies its drift and restarts its record
    // (wParam 0 from the track, 1 from the scan bar's offsets).
    static void ResetAtomTracking(WPARAM wParam);

    std::array<std::unique_ptr<CNumericColorEdit>, EDITS> m_tpEdits;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
    // The picture the Z-offset switch shows (0 before the first).
    UINT m_nZOffsetIcon = 0;
    // The lamps the four ON switches show: continuous XY, discrete XY, continuous Z, Z offset.
    static constexpr std::size_t SWITCHES = 4;
    std::array<int, SWITCHES> m_tiSwitchLamps{};
};
