#pragma once

#include <array>
#include <memory>

#include "console/CurveFZPropertyPage.h"

class CGCSettings;
class CNumericColorEdit;

// The "Voltage Spectroscopy PFM" tab of the generic-curves sheet: in-field loops, remanent loops
// or d/V curves of the level's generic-curves settings, with their biases, times, curves and
// points; an edit of a loop's value chooses that loop. The settings write their PFM section when
// the page goes. GUI thread only.
class CPageDAFZPiezoresponse : public CCurveFZPropertyPage
{
public:
    static constexpr int EDIT_COUNT = 11;

    explicit CPageDAFZPiezoresponse(const CString& strKind);
    ~CPageDAFZPiezoresponse() override;

    const char* GetRuntimeClassName() const override { return "CPageDAFZPiezoresponse"; }
    BOOL OnInitDialog() override;

    // The PFM level's settings; null unless they are generic curves.
    CGCSettings* GetPFMSettings() const;
    // The four bias edits held to ±10 V times the bias gain, in mV; values beyond are brought in.
    void ApplyBiasLimits();
    // The edit of that control id; null for another.
    CNumericColorEdit* GetEdit(UINT nID) const;

protected:
    void OnButtonDoIt();
    void OnClose();
    void OnRadioMode(UINT nID);
    LRESULT OnNumericValueChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnBiasRangeChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The mode's radio checked, the others not.
    void CheckModeRadio();
    void SelectMode(int iMode);

    std::array<std::unique_ptr<CNumericColorEdit>, EDIT_COUNT> m_arrEdits;
    bool m_bInitializing = false;
};
