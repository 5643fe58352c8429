#pragma once

#include <array>
#include <memory>

#include "console/AcquiredLineReceiver.h"
#include "controls/DialogRestorable.h"
#include "controls/StaticBitmap.h"
#include "platform/win/Types.h"

class CButtonMaxMinLevel;
class CNumericColorEdit;
class COpticalFiberEtchingData;
class CScrollBar;
class CZoltComboBox;

// "Optical Fiber Etching": the Previous, Open and Close sets of the acquisition document's fibre
// etching side by side (the previous set only shown), each with its scan size, frequency, round
// scan, bias, feedback channel, set point, P and I, the Open and Close sets also with their light
// threshold and channel. "Start light detection" scans with the set until the board reports the
// light crossing the threshold; then the previous set comes back and the tip is withdrawn. A bar
// beside them shows the light the set being detected reads against its threshold, line by line.
// Modeless; the acquisition frame shows and hides it and it cannot close while a detection runs.
// GUI thread only.
class CDialogOpticalFiberEtching : public CDialogRestorable, public CAcquiredLineReceiver
{
public:
    static constexpr COLORREF BAR_COLOR = RGB(40, 252, 80);
    static constexpr COLORREF BAR_MARK_COLOR = RGB(140, 140, 140);
    // The intensity bar's ranges, levels of [-1, 1]: the filled one (empty when upper equals
    // lower) and the marked one.
    struct BarLevels_t
    {
        float fFillLower = -1.0f;
        float fFillUpper = -1.0f;
        bool bMark = false;
        float fMarkLower = -1.0f;
        float fMarkUpper = -1.0f;
    };
    // The Open set (1) fills from the bottom to the light level and marks the way up to the
    // threshold while below it; the Close set (2) marks the bottom to the threshold and fills from
    // the threshold to the level while above it. Levels and threshold in DAC units.
    static BarLevels_t ComputeBarLevels(int iSet, int iLevel, int iThreshold);

    static constexpr const char* CAPTION = "Optical Fiber Etching";
    static constexpr const char* PLACEMENT_KEY = "Optical Fiber Etching dialog placement";
    static constexpr const char* CANNOT_CLOSE =
        "Cannot close when detecting light. Press 'Stop detection' first";

    // The quantities of a set, one row of edits each.
    enum eQuantity
    {
        QUANTITY_SIZE,
        QUANTITY_FREQUENCY,
        QUANTITY_ROUND,
        QUANTITY_BIAS,
        QUANTITY_SET_POINT,
        QUANTITY_P,
        QUANTITY_I,
        QUANTITY_THRESHOLD,
        QUANTITIES
    };

    explicit CDialogOpticalFiberEtching(CWnd* pParent = nullptr);
    ~CDialogOpticalFiberEtching() override;
    CDialogOpticalFiberEtching(const CDialogOpticalFiberEtching&) = delete;
    CDialogOpticalFiberEtching& operator=(const CDialogOpticalFiberEtching&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogOpticalFiberEtching"; }

    // The edit of a quantity of a set; null for the previous set's threshold, which has none.
    CNumericColorEdit* GetEdit(int iQuantity, int iSet) const;
    // The edits of the set into the etching data (a size or bias the scan bar refuses is kept
    // out); a set whose detection runs is applied again with the scan restarted.
    void StoreSet(int iSet);
    // Start light detection of the Open (1) or Close (2) set, or stop it when it runs.
    void OnStart(int iSet);
    // After a Send of the scan bar: while the dialog is open, the set in force follows the scan
    // and feedback values, and its fields show them.
    static void FollowScanPanels();
    // True when a detection runs (the dialog then refuses to close).
    static bool IsDetecting();
    // After every acquired line: the bar shows that line's last light sample.
    void OnLineAcquired(int iLine) override;
    CButtonMaxMinLevel* GetIntensityBar() const { return m_pBar.get(); }
    // The picture of the detection's state.
    CStaticBitmap& GetPicture() { return m_picture; }
    int GetActiveSet() const { return m_iActiveSet; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnUpdateSet(UINT nID);
    void OnStartButton(UINT nID);
    void OnRestore();
    void OnChannelChanged(UINT nID);
    LRESULT OnEditEnter(WPARAM wParam, LPARAM lParam);
    // The board reported the light crossing the threshold.
    LRESULT OnLightFound(WPARAM wParam, LPARAM lParam);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()

private:
    void FillChannelLists();
    // The light level of the active set (the one found, else the last sample of the line as
    // acquired) against its threshold; nothing while the line is not acquired.
    void DrawIntensityBar();
    // The fields and lists of the set show the data's values.
    void ShowSet(int iSet);
    // The start buttons, the status and the picture: idle, opening, closing or light found.
    void ShowDetectionState(int iSet, bool bOn, const char* pszButton, const char* pszStatus, UINT nPicture);
    // The frame's command closes the dialog unless a detection runs.
    void Close();
    // The set's values into the scan bar, scan options and feedback; with bSend the scan bar
    // applies them.
    static bool ApplyToPanels(const COpticalFiberEtchingData& data, int iSet, bool bSend);

    std::array<std::unique_ptr<CNumericColorEdit>, QUANTITIES * 3> m_tpEdits;
    std::unique_ptr<CNumericColorEdit> m_pFilterPower;
    std::array<std::unique_ptr<CZoltComboBox>, 5> m_tpLists;
    // The answer to the feedback-channel warning, kept once it was Yes.
    bool m_bWithdrawBeforeStart = false;
    std::unique_ptr<CButtonMaxMinLevel> m_pBar;
    CStaticBitmap m_picture;
    // The set whose light the bar shows, the line last acquired and the level the board found
    // (DAC units, -1 when none).
    int m_iActiveSet = 1;
    int m_iLine = -1;
    int m_iDetectedLevel = -1;
};
