#pragma once

#include <array>
#include <memory>

#include "controls/DialogResizing.h"

class CNumericColorEdit;

inline constexpr UINT IDD_DIALOG_DSP_INPUTS_AND_OUTPUTS = 7200;
inline constexpr int DSP_CALIBRATION_CHANNELS = 16;
// Channel i's (0-based) controls of each side are these ids + i.
inline constexpr int IDC_STATIC_DSP_INPUT1 = 7201;
inline constexpr int IDC_EDIT_DSP_INPUT1 = 7221;
inline constexpr int IDC_SCROLL_DSP_INPUT1 = 7241;
inline constexpr int IDC_CHECK_DSP_INPUT1 = 7261;
inline constexpr int IDC_STATIC_DSP_OUTPUT1 = 7281;
inline constexpr int IDC_EDIT_DSP_OUTPUT1 = 7501;
inline constexpr int IDC_SCROLL_DSP_OUTPUT1 = 7521;
inline constexpr int IDC_CHECK_DSP_OUTPUT1 = 7541;
inline constexpr int IDC_BUTTON_DSP_AUTOTUNE_INPUTS = 7561;
inline constexpr int IDC_BUTTON_DSP_AUTOTUNE_OUTPUTS = 7562;
inline constexpr int IDC_BUTTON_DSP_SELECT_ALL_INPUTS = 7563;
inline constexpr int IDC_BUTTON_DSP_SELECT_NONE_INPUTS = 7564;
inline constexpr int IDC_BUTTON_DSP_SELECT_ALL_OUTPUTS = 7565;
inline constexpr int IDC_BUTTON_DSP_SELECT_NONE_OUTPUTS = 7566;
inline constexpr int IDC_BUTTON_DSP_UPDATE = 7567;

// The board's offset (mode 1, in mV) or gain (mode 2) corrections of its 16 inputs and 16
// outputs, kept in its flash: every change goes to the board and its flash at once, and the
// offsets can be tuned from a measurement of the inputs. GUI thread only.
class CDialogDSPCalibration : public CDialogResizing
{
public:
    static constexpr int MODE_OFFSETS = 1;
    static constexpr int MODE_GAINS = 2;

    CDialogDSPCalibration(int iMode, CWnd* pParent = nullptr);
    ~CDialogDSPCalibration() override;
    const char* GetRuntimeClassName() const override { return "CDialogDSPCalibration"; }

    BOOL OnInitDialog() override;
    void SetChannelLabels();
    // FALSE when the board gave no reading (the edits then keep their values).
    BOOL LoadValues();
    void OnUpdate();
    void OnAutotuneInputs();
    void OnAutotuneOutputs();
    CNumericColorEdit* GetInputEdit(int i) const
    {
        return m_arrInputEdits[static_cast<std::size_t>(i)].get();
    }
    CNumericColorEdit* GetOutputEdit(int i) const
    {
        return m_arrOutputEdits[static_cast<std::size_t>(i)].get();
    }

protected:
    void OnClose();
    LRESULT OnEditChanged(WPARAM wParam, LPARAM lParam);
    void OnSelectAllInputs();
    void OnSelectNoneInputs();
    void OnSelectAllOutputs();
    void OnSelectNoneOutputs();
    DECLARE_MESSAGE_MAP()

private:
    void CheckSide(int nFirstID, UINT nCheck);
    bool IsAnyChecked(int nFirstID) const;
    // The offset readings of the inputs, in mV with the channels' digital offsets; FALSE when the
    // board gave no full reading.
    BOOL MeasureInputs(double* plfReadings);
    // The readings, once at least one box of the group starting at nCheckID is ticked; else the
    // message and FALSE.
    BOOL MeasureForChecked(int nCheckID, const char* pszNoneChecked, double* plfReadings);
    double GetMinGain() const;
    double GetMaxGain() const;

    std::array<std::unique_ptr<CNumericColorEdit>, DSP_CALIBRATION_CHANNELS> m_arrInputEdits;
    std::array<std::unique_ptr<CNumericColorEdit>, DSP_CALIBRATION_CHANNELS> m_arrOutputEdits;
    int m_iMode;
    // The edits hold what the board reported: before that nothing is sent to its flash.
    bool m_bValuesRead = false;
};
