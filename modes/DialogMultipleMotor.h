#pragma once

#include "modes/DialogMotor.h"

// The base of the approach panels of heads with several coarse motors: the motor panel's
// parameters and Z bar without the one-motor buttons. The bar is light green while the engine runs
// its automatic approach too. GUI thread only.
class CDialogMultipleMotor : public CDialogMotor
{
public:
    bool IsZBarIdle() const override;
    const char* GetRuntimeClassName() const override { return "CDialogMultipleMotor"; }

protected:
    explicit CDialogMultipleMotor(UINT nIDTemplate);
    // The photodiode panel, when open, redrawn: called before and after every motion, as the
    // motors may move the laser's spot on the photodiode.
    static void RefreshPhotodiodePanel();
};
