#include "acquisition/ApproachMultipleMotor.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"

namespace
{
CString HeadApproach()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead ? pHead->GetApproach() : CString();
}
} // namespace

CApproachMultipleMotor::~CApproachMultipleMotor() = default;

int CApproachMultipleMotor::GetAccelerationSteps(bool bCapAtHalfMove) const
{
    return UsesAccelerationRamp() ? CApproachMotor::GetAccelerationSteps(bCapAtHalfMove) : 0;
}

bool CApproachMultipleMotor::UsesAccelerationRamp() const
{
    return HeadApproach() != "Multiple Piezomotor";
}

int CApproachMultipleMotor::CountActiveZMotors() const
{
    int iCount = 0;
    for (const std::atomic<int>& iDirection : m_tiZDirections)
        if (iDirection != 0)
            ++iCount;
    return iCount;
}

void CApproachMultipleMotor::SetZMotor(bool bForward, int iIndex, bool bOn)
{
    if (iIndex < 0 || iIndex >= Z_MOTORS)
        return;
    int iDirection = 0;
    if (bOn)
    {
        iDirection = bForward ? 1 : -1;
        const CString strApproach = HeadApproach();
        const CHeadSettings* pHead = GetHeadSettings();
        if ((strApproach == "Multiple Motor" || strApproach == "Multiple Piezomotor") && pHead &&
            pHead->GetApproachSign() < 0)
            iDirection = -iDirection;
    }
    m_tiZDirections[iIndex] = iDirection;
}

void CApproachMultipleMotor::SetAllZMotors(bool bForward, bool bOn)
{
    for (int i = 0; i < Z_MOTORS; ++i)
        SetZMotor(bForward, i, bOn);
}

int CApproachMultipleMotor::GetZDirection(int iIndex) const
{
    return iIndex >= 0 && iIndex < Z_MOTORS ? m_tiZDirections[iIndex].load() : 0;
}

void CApproachMultipleMotor::SetStepMode(bool bStepMotion)
{
    SetLateralDirections(0, 0);
    m_bStepMotion = bStepMotion;
}
