#include "modes/DialogMultipleMotor.h"

#include "acquisition/ApproachMultipleMotor.h"
#include "acquisition/PhotodiodeData.h"

CDialogMultipleMotor::CDialogMultipleMotor(UINT nIDTemplate) : CDialogMotor(nIDTemplate, true) {}

bool CDialogMultipleMotor::IsZBarIdle() const
{
    const auto* pMotor = dynamic_cast<const CApproachMultipleMotor*>(GetApproachMotor());
    return CDialogMotor::IsZBarIdle() && !(pMotor && pMotor->IsAutoApproach());
}

void CDialogMultipleMotor::RefreshPhotodiodePanel()
{
    CPhotodiodeData::RefreshPanel(true);
}
