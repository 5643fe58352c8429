#pragma once

#include <memory>

#include "controls/NumericEdit.h"
#include "shell/ZoltDialog.h"

inline constexpr UINT IDD_DIALOG_CANTILEVER_CALIBRATION = 4350;
inline constexpr int IDC_EDIT_LEVER_CALIB_QUALITY_FACTOR = 4351;
inline constexpr int IDC_EDIT_LEVER_CALIB_LEVER_WIDTH = 4352;
inline constexpr int IDC_EDIT_LEVER_CALIB_LEVER_LENGTH = 4353;
inline constexpr int IDC_EDIT_LEVER_CALIB_LEVER_FREQUENCY = 4354;
inline constexpr int IDC_EDIT_LEVER_CALIB_LEVER_FLUID_DENSITY = 4355;
inline constexpr int IDC_EDIT_LEVER_CALIB_LEVER_FLUID_VISCOSITY = 4356;
inline constexpr int IDC_EDIT_LEVER_CALIB_LEVER_FORCE_CONSTANT = 4357;
inline constexpr int IDC_LEVER_CALIB_CALCULATE_K = 4358;
inline constexpr int IDC_STATIC_K_SADER = 4359;

// The force constant of a rectangular cantilever from its resonance in a fluid: the first lock-in
// unit's Q and resonance, the first head's active cantilever's width and length and the fluid,
// with the estimate recomputed on "Calculate Force Constant". OK gives the active cantilever the
// force constant as it stands, the length, width and resonance, writes them into its section of
// the lever file and keeps the fluid in "Cantilever calibration". GUI thread only.
class CDialogCantileverCalibration : public CZoltDialog
{
public:
    explicit CDialogCantileverCalibration(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The estimate from the six inputs as they stand, shown in the force-constant edit.
    void CalculateForceConstant();
    double GetValue(int nID) const;
    void SetValue(int nID, double lfValue);
    const char* GetRuntimeClassName() const override { return "CDialogCantileverCalibration"; }

protected:
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CNumericEdit> m_tpEdits[7];
};
