#include "console/DialogDriftCorrectionSettings.h"

CDialogDriftCorrectionSettings::CDialogDriftCorrectionSettings()
    : m_pEditSpeedX(std::make_unique<CNumericEdit>(this)), m_pEditSpeedY(std::make_unique<CNumericEdit>(this))
{
}

void CDialogDriftCorrectionSettings::ShowDriftVelocity(double lfVx, double lfVy)
{
    m_pEditSpeedX->SendSetValue(lfVx, true);
    m_pEditSpeedY->SendSetValue(lfVy, true);
}
