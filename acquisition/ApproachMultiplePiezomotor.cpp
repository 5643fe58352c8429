#include "acquisition/ApproachMultiplePiezomotor.h"

#include "acquisition/GlobalAccessors.h"
#include "foundation/IniFile.h"
#include "foundation/Rounding.h"

namespace
{
constexpr const char* PROCESS_NAMES[] = {"MPP_None",
                                         "MPP_ApproachSlowCont",
                                         "MPP_WithdrawSlowCont",
                                         "MPP_ApproachSlowStep",
                                         "MPP_WithdrawSlowStep",
                                         "MPP_FindSetPoint",
                                         "MPP_AutoApproach",
                                         "MPP_FineApproach",
                                         "MPP_LaserXMinus",
                                         "MPP_LaserXPlus",
                                         "MPP_LaserYMinus",
                                         "MPP_LaserYPlus",
                                         "MPP_PhotodiodeXMinus",
                                         "MPP_PhotodiodeXPlus",
                                         "MPP_PhotodiodeYMinus",
                                         "MPP_PhotodiodeYPlus",
                                         "MPP_WithdrawZ1Fast",
                                         "MPP_ApproachZ1Fast",
                                         "MPP_WithdrawZ2Fast",
                                         "MPP_ApproachZ2Fast",
                                         "MPP_WithdrawZ3Fast",
                                         "MPP_ApproachZ3Fast",
                                         "MPP_WithdrawFast",
                                         "MPP_ApproachFast"};
} // namespace

CApproachMultiplePiezomotor::CApproachMultiplePiezomotor()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    if (pIni->HasKey(SECTION, "Speed (slow)"))
        m_lfSpeedSlow = pIni->GetNumber(SECTION, "Speed (slow)");
    if (pIni->HasKey(SECTION, "Number of steps (slow)"))
        SetNumberOfSteps(SaturateToInt(pIni->GetNumber(SECTION, "Number of steps (slow)")));
    if (pIni->HasKey(SECTION, "Number of steps (fast)"))
        m_iNumberOfStepsFast = SaturateToInt(pIni->GetNumber(SECTION, "Number of steps (fast)"));
    if (pIni->HasKey(SECTION, "Speed (fast)"))
        m_iSpeedFast = SaturateToInt(pIni->GetNumber(SECTION, "Speed (fast)"));
    if (pIni->HasKey(SECTION, "Step movement (fast)"))
        m_bStepMovementFast = pIni->GetBool(SECTION, "Step movement (fast)");
}

CApproachMultiplePiezomotor::~CApproachMultiplePiezomotor()
{
    EndMotionBeforeDestruction();
    if (CIniFile* pIni = GetIniFile())
    {
        pIni->SetNumber(SECTION, "Speed (slow)", m_lfSpeedSlow);
        pIni->SetNumber(SECTION, "Number of steps (slow)", GetNumberOfSteps());
        pIni->SetNumber(SECTION, "Number of steps (fast)", m_iNumberOfStepsFast);
        pIni->SetNumber(SECTION, "Speed (fast)", m_iSpeedFast);
        pIni->SetBool(SECTION, "Step movement (fast)", m_bStepMovementFast);
    }
}

double CApproachMultiplePiezomotor::GetSpeedFactor() const
{
    return StepSpeedFactor(m_lfSpeedSlow);
}

CString CApproachMultiplePiezomotor::GetProcessName(int iProcess)
{
    return ProcessName(iProcess, PROCESS_NAMES, "MPP Unknown (%d)");
}
