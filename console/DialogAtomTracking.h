#pragma once

#include <array>
#include <memory>

#include "controls/DialogResizing.h"
#include "data/ButtonPreviewWithTools.h"
#include "platform/win/String.h"

class CCmdUI;
class CCurve;
class CNumericEdit;

// "Atom Tracking ": the tracking path (spiral or circumference) with its radius, frequency,
// points, iterations, maximum step, search sign and power strength, the ON button that starts and
// stops the board's tracking, the three live curves of the track (XY, X over time, Y over time)
// and their saves. While tracking, a 500 ms timer re-sends the parameters, redraws the curves
// from at most 100 of the recorded steps and hands the fitted drift rate to the drift correction;
// a foreign mailbox action stops the tracking once. Every value lives in the acquisition
// document's tracking data, so a panel made again shows them as they were. Modeless, made and
// destroyed by the acquisition frame's ID_ATOM_TRACKING. GUI thread only.
class CDialogAtomTracking : public CDialogResizing
{
public:
    static constexpr const char* CAPTION = "Atom Tracking ";
    static constexpr const char* PLACEMENT_KEY = "Atom tracking dialog placement";
    static constexpr UINT_PTR TIMER_ID = 43522;
    static constexpr UINT TIMER_PERIOD_MS = 500;
    // The live curves show at most this many steps of the record.
    static constexpr int CURVE_POINTS = 100;
    static constexpr const char* STOPPED_BY_ANOTHER_ACTION =
        "The Atom Tracking has been stopped by another action.\nIf you would like to continue, activate "
        "again.";
    static constexpr const char* STOP_BEFORE_CLOSING = "The Scanning needs to be stopped before closing";

    // The six numeric edits.
    enum eEdit
    {
        EDIT_RADIUS,
        EDIT_FREQUENCY,
        EDIT_POINTS,
        EDIT_ITERATIONS,
        EDIT_STEP,
        EDIT_CIRCLE,
        EDITS
    };
    // The three live curves, in the order of their previews and saves.
    enum eCurve
    {
        CURVE_XY,
        CURVE_XT,
        CURVE_YT,
        CURVES
    };

    explicit CDialogAtomTracking(CWnd* pParent = nullptr);
    ~CDialogAtomTracking() override;
    CDialogAtomTracking(const CDialogAtomTracking&) = delete;
    CDialogAtomTracking& operator=(const CDialogAtomTracking&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogAtomTracking"; }

    // The ON button shows pressed while tracking is on or a curve acquisition holds the tracking,
    // and is enabled while the live acquisition is stopped; the panel takes the focus.
    void UpdateOnButton();
    // The ON button: nothing while curves hold the tracking; else tracking starts (the mailbox
    // action noted, the parameters sent, a new record from the scan offsets in force) or stops
    // (the noted action given back, the tracked displacement folded into the offsets, a continuous
    // XY drift correction that was on switched on again).
    void OnActive();
    // The timer's work while tracking with a record: parameters, curves, drift rate.
    void RefreshTrack();
    // The curve asks for a path and writes every recorded pair there; nothing on cancel.
    void SaveCurve(int iCurve);

    CNumericEdit* GetEdit(int iEdit) const;
    const CCurve* GetCurve(int iCurve) const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose();
    void OnDestroy();
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnEditChanged(WPARAM wParam, LPARAM lParam);
    // The drift correction asks: the drift so far applied (from the track with wParam 0, else from
    // the scan bar's offsets) and a new record from the offsets then in force.
    LRESULT OnReset(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnAlgorithm(UINT nID);
    void OnSearchSign(UINT nID);
    void OnSave(UINT nID);
    void OnUpdateActive(CCmdUI* pCmdUI);
    void OnUpdateParameter(CCmdUI* pCmdUI);
    void OnUpdatePath(CCmdUI* pCmdUI);
    void OnUpdateSave(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // The spiral's or the circumference's own controls shown.
    void ShowAlgorithmControls();
    void StoreEditValue(const CNumericEdit* pEdit);

    std::array<std::unique_ptr<CNumericEdit>, EDITS> m_tpEdits;
    std::array<CButtonPreviewWithTools, CURVES> m_tPreviews;
    std::array<std::unique_ptr<CCurve>, CURVES> m_tpCurves;
    bool m_bInitialising = true;
    bool m_bTrackedOnce = false;
    // The lamp the ON button shows.
    int m_iOnLamp = 0;
    int m_iSavedAction = 0;
    // The mailbox action once tracking started, which the watch expects to stay.
    int m_iTrackingAction = 0;
};
