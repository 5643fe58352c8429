#pragma once

#include <array>
#include <memory>

#include "controls/DialogLayout.h"
#include "controls/DialogResizing.h"
#include "devices/Tessarel.h"
#include "platform/win/Types.h"

class CNumericColorEdit;

inline constexpr UINT IDD_DIALOG_INPUT_GAINS_AND_OFFSETS = 472;
// Input i (1 to 8): gain edit IDC_EDIT_INPUT_GAIN1 + 4 (i - 1) with its scroll bar one above,
// offset edit two above with its scroll bar three above.
inline constexpr UINT IDC_EDIT_INPUT_GAIN1 = 3533;
inline constexpr UINT INPUT_CONTROLS_STRIDE = 4;
inline constexpr UINT IDC_BUTTON_CALCULATE_OFFSETS = 2753;
inline constexpr UINT IDC_BUTTON_DEFAULT = 2826;

// "Input gains and offsets": the text-command unit's eight input gains and offsets at once, with
// an automatic tune of the offsets. Everything is sent by "Update" (or Enter in an edit); the
// offsets always show the unit's nearest code. Without the unit the dialog does nothing. Closing
// it asks the acquisition frame to take it down. GUI thread only.
class CDialogInputGainsAndOffsets : public CDialogResizing
{
public:
    explicit CDialogInputGainsAndOffsets(CWnd* pParent = nullptr);
    ~CDialogInputGainsAndOffsets() override;
    const char* GetRuntimeClassName() const override { return "CDialogInputGainsAndOffsets"; }

    BOOL OnInitDialog() override;
    // The unit's values into the edits, as the applied ones.
    void RefreshFromUnit();
    // The edits to the unit, then the frame's panels told.
    void OnUpdate();
    // The unit's neutral gains and offsets; the edits keep what they show.
    void OnDefault();
    // Offsets that bring the present readings of the inputs to 0, proposed in the edits; nothing
    // is sent. Without a reading from the board nothing is proposed.
    void OnAutotuneOffsets();
    // Input 0 to 7.
    CNumericColorEdit* GetGainEdit(int iInput) const { return m_tpGainEdits[iInput].get(); }
    CNumericColorEdit* GetOffsetEdit(int iInput) const { return m_tpOffsetEdits[iInput].get(); }

    // The offset the tune proposes: the present one less the reading (DSP units, sign of the
    // channel applied), held within the largest gain's volts, at the unit's nearest code.
    static double ProposeOffset(double lfPresentVolts, double lfReading, bool bReversed);
    // Every input read once for a tune, averaged (the board's floats of DSP units; one that is no
    // number reads 0), with the DSP thread held and given back its action after; false, logged
    // under the caller's name, when fewer than the unit's inputs came.
    static bool ReadInputsForTune(double* plfReadings, const char* pszCaller);

protected:
    void OnCancel() override;
    // The edit's value at the unit's nearest offset code, for an offset edit.
    void QuantizeEdit(LPARAM lParam);
    LRESULT OnApplyValue(WPARAM wParam, LPARAM lParam);
    LRESULT OnEditChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnInputParametersChanged(WPARAM wParam, LPARAM lParam);
    // wParam 1 while the tune runs: input 1 and the two buttons that send wait for it.
    LRESULT OnPhotodiodeTune(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    std::array<std::unique_ptr<CNumericColorEdit>, TESSAREL_INPUTS> m_tpGainEdits;
    std::array<std::unique_ptr<CNumericColorEdit>, TESSAREL_INPUTS> m_tpOffsetEdits;
};
