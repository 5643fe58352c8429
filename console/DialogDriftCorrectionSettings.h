#pragma once

#include <memory>

#include "controls/NumericEdit.h"
#include "platform/ui/Dialog.h"

// The drift-correction panel, as far as atom tracking uses it yet: the fields of the continuous
// X and Y drift rates ("X Drift", "Y Drift"), owned by the panel.
class CDialogDriftCorrectionSettings : public CDialog
{
public:
    CDialogDriftCorrectionSettings();

    // Any thread: the rates (nm/s) are posted to the two fields; they reach the drift correction
    // only when the user applies them.
    void ShowDriftVelocity(double lfVx, double lfVy);

    std::unique_ptr<CNumericEdit> m_pEditSpeedX;
    std::unique_ptr<CNumericEdit> m_pEditSpeedY;
};
