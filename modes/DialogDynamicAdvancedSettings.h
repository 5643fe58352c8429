#pragma once

#include <array>
#include <memory>

#include "controls/NumericEdit.h"
#include "shell/ZoltDialog.h"

class CCommonLockIn;

// The less frequent settings of one oscillation unit: high-Q sweeps, the DSP lock-in's extra
// oscillator outputs, the demodulator input, the crystal, the linear sweep's points, the
// amplitude range divisor, the second unit's frequency coupling, the gain-shift reference and the
// DSP offset correction. Divisor and input act at once and Cancel undoes them; OK stores the rest.
// Opened modally from the lock-in panel, which runs the offsets tune in its worker, or from a
// window of another kind, for which the tune runs here with the DSP thread stopped.
class CDialogDynamicAdvancedSettings : public CZoltDialog
{
public:
    enum eEdit
    {
        EDIT_CRYSTAL,
        EDIT_LINEAR_POINTS,
        EDIT_FACTOR,
        EDIT_OFFSETS_AMPLITUDE,
        EDIT_FREQUENCY_REFERENCE,
        EDITS
    };

    CDialogDynamicAdvancedSettings(CCommonLockIn* pLockIn, CWnd* pParent);

    const char* GetRuntimeClassName() const override { return "CDialogDynamicAdvancedSettings"; }
    BOOL OnInitDialog() override;
    CNumericEdit& Edit(int iEdit) { return *m_tpEdits[iEdit]; }

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnDivisor(UINT nID);
    void OnInput(UINT nID);
    void OnHighQ();
    void OnFactorLabel();
    void OnFitOffsets();
    void OnResetOffsets();
    LRESULT OnTaskDone(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The parent is the unit's lock-in panel, which runs the offsets tune in its worker.
    bool IsFromTuningPanel() const;
    void SetupInputRadios();

    CCommonLockIn* m_pLockIn;
    std::array<std::unique_ptr<CNumericEdit>, EDITS> m_tpEdits;
    int m_iDivisionAtOpening = 1;
    int m_iInputModeAtOpening = 0;
};
