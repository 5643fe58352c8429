#pragma once

#include <array>
#include <memory>
#include <vector>

#include "console/AcquiredLineReceiver.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CButtonMaxMinLevel;
class CChannel;
class CCmdUI;
class CFastAcqModeImageInfo;
class CNumericColorEdit;
class CScrollBar;
class CValues;
class CZoltComboBox;

// A Z position for the bar, wParam a heap double in nm that the bar frees.
inline constexpr UINT WM_SET_Z_POSITION = 0x807C;

inline constexpr UINT IDD_DIALOG_VALUES = 234;
inline constexpr UINT IDC_LABEL_Z_POS = 1700;
inline constexpr UINT IDC_EDIT_Z_POS = 1701;
inline constexpr UINT IDC_SCROLL_Z_POS = 1702;
inline constexpr UINT IDC_CHECK_Z_STEP = 1703;
inline constexpr UINT IDC_BUTTON_LEVEL_Z = 1704;
inline constexpr UINT IDC_LABEL_CH1 = 1705;
// Five of each, one a row.
inline constexpr UINT IDC_CHECK_INV_CH1 = 1706;
inline constexpr UINT IDC_COMBO_VALUE_1 = 1711;
inline constexpr UINT IDC_EDIT_CH1 = 1716;
inline constexpr UINT IDC_BUTTON_LEVEL_CH1 = 1721;

// The bar "Channels values and Z Position": the mean, minimum and maximum of five chosen input
// channels over the last acquired line, the Z position (typed while the feedback is off, it moves
// the tip when the acquisition is stopped) and the Z range of the last topography line; each
// row's Inv box reverses its channel on the board. The bar refreshes about twice a second of
// scanning. GUI thread only.
class CValuesDlgBar : public CZoltDialogBar, public CAcquiredLineReceiver
{
public:
    static constexpr int ROWS = 5;
    // The longest scan line.
    static constexpr int MAX_LINE_POINTS = 8192;
    static constexpr int Z_DAC_LIMIT = 32766;
    static constexpr const char* ROWS_SECTION = "Channels values and Z Position";
    static constexpr const char* Z_LEVEL_TIP =
        "Z Value: It represents the Z range with tilt (red),<br> and without tilt applied (pink).";

    CValuesDlgBar();
    // The rows' channels back to the settings.
    ~CValuesDlgBar() override;
    CValuesDlgBar(const CValuesDlgBar&) = delete;
    CValuesDlgBar& operator=(const CValuesDlgBar&) = delete;

    const char* GetRuntimeClassName() const override { return "CValuesDlgBar"; }
    // Once: the rows' channels from the settings, the edits, lists and level bars.
    void InitToolTips() override;
    // The Z level's two ranges while a tilt is set (none without it), a row list's channel.
    CString GetToolTipHeader(UINT nID) override;
    void OnLineAcquired(int iLine) override { UpdateValues(iLine, false); }

    // The statistics of the line; without force only when the refresh counter says so.
    void UpdateValues(int iLine, bool bForce);
    // UpdateValues at the frame's current line, forced.
    void Refresh();
    void UpdateZFromDSP();
    // In the fast acquisition mode: each row of one of the mode's two channels shows that
    // channel's extremes over the frame in its level bar and the frame's mean in volts.
    void UpdateFastModeLevels(const CFastAcqModeImageInfo& info);
    void SelectTopography();
    void UpdateRowsState();
    // 0 for a row that shows no value.
    void SetRowValue(int iRow, double lfVolts);
    bool IsRowShown(int iRow) const;
    // Adds the feedback's tilt plane at the line to the n values, in Z DAC units.
    static void AddTiltToLine(short* pValues, int iLine, int n);

    CNumericColorEdit* GetZEdit() const { return m_pZEdit.get(); }
    CNumericColorEdit* GetRowEdit(int iRow) const;
    CZoltComboBox* GetRowCombo(int iRow) const;
    CButtonMaxMinLevel* GetRowLevel(int iRow) const;
    CButtonMaxMinLevel* GetZLevel() const { return m_pZLevel.get(); }
    int GetLineCounter() const { return m_iLineCounter; }
    double GetLastAcceptedZ() const { return m_lfLastAcceptedZ; }

protected:
    BOOL OnInitDialog() override;
    void OnDestroy();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnCheckZStep();
    void OnInvert(UINT nID);
    void OnSelChangeValue(UINT nID);
    void OnUpdateInvert(CCmdUI* pCmdUI);
    void OnUpdateZScroll(CCmdUI* pCmdUI);
    LRESULT OnNumericKillFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericValueValidated(WPARAM wParam, LPARAM lParam);
    LRESULT OnFeedbackOn(WPARAM wParam, LPARAM lParam);
    LRESULT OnFeedbackOff(WPARAM wParam, LPARAM lParam);
    LRESULT OnZPositionChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetZPosition(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The value takes the Z position when its DAC code lies within the limit; else the edit shows
    // the last accepted Z again. False when refused.
    bool AcceptZ(double lfNanometers);
    // Moves the tip to the Z position on the board; false when the board did not take it.
    static bool MoveZ(const CValues& values);
    void UpdateRowColor(int iRow);
    void ZeroLevels();
    // What a row's list tells its owner through: the row.
    struct RowOwner_t
    {
        int iRow = 0;
    };
    static void OnRowChannelChosen(void* pData, const void* pArgument);

    std::unique_ptr<CNumericColorEdit> m_pZEdit;
    std::unique_ptr<CButtonMaxMinLevel> m_pZLevel;
    std::array<std::unique_ptr<CNumericColorEdit>, ROWS> m_tpEdits;
    std::array<std::unique_ptr<CZoltComboBox>, ROWS> m_tpCombos;
    std::array<std::unique_ptr<CButtonMaxMinLevel>, ROWS> m_tpLevels;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
    std::array<RowOwner_t, ROWS> m_tRowOwners{};
    double m_lfLastAcceptedZ = 0.0;
    int m_iLineCounter = 0;
    bool m_bFirstSetup = true;
    // The topography line, tilted when the tilt is on.
    std::array<short, MAX_LINE_POINTS> m_tiLine{};
};
