#include "litho/LithoConditions.h"

#include "litho/LithoCodeManager.h"
#include "litho/LithoSettings.h"
#include "litho/MainLithoFrame.h"
#include "shell/SystemCondition.h"

namespace
{
// Whether the code manager exists and the flag is set (bSet) or clear.
BOOL StateFlag(int iFlag, bool bSet)
{
    if (!GetLithoCodeManager())
        return FALSE;
    return ((GetLithoStateFlags() & iFlag) != 0) == bSet ? TRUE : FALSE;
}

struct LithoCondition_t
{
    int nID;
    const char* pszDescription;
    int iFlag;
    bool bSet;
};

constexpr LithoCondition_t STATE_CONDITIONS[] = {
    {169, "Lithography activation bit must be active.", LITHO_STATE_ACTIVATION_BIT, true},
    {170, "Lithography activation bit cannot be active.", LITHO_STATE_ACTIVATION_BIT, false},
    {172, "Lithography manipulation cannot be active", LITHO_STATE_MANIPULATION, false},
    {173, "Lithography cannot be active.", LITHO_STATE_ACTIVE, false},
    {174, "Lithography in Retrace mode must be active.", LITHO_STATE_RETRACE, true},
    {175, "Lithography in Retrace mode cannot be active.", LITHO_STATE_RETRACE, false},
    {181, "Nanomanipulation mode must be active.", LITHO_STATE_MANIPULATION, true},
    {182, "Nanomanipulation mode cannot be active.", LITHO_STATE_MANIPULATION, false},
};
} // namespace

void RegisterLithographyConditions()
{
    for (const LithoCondition_t& condition : STATE_CONDITIONS)
        CSystemCondition::Register(
            condition.nID, [condition] { return StateFlag(condition.iFlag, condition.bSet); },
            condition.pszDescription);
    CSystemCondition::Register(
        171,
        []
        {
            const CLithoSettings* pSettings = GetLithoSettings();
            return pSettings && pSettings->IsLithoActive() ? TRUE : FALSE;
        },
        "Lithography must be active.");
    CSystemCondition::Register(
        23,
        []
        {
            const CMainLithoFrame* pFrame = GetMainLithoFrame();
            return pFrame && pFrame->IsDrawingConfigReady() ? TRUE : FALSE;
        },
        "Current Lithography drawing configuration must be valid.");
    CSystemCondition::Register(
        24,
        []
        {
            const CLithoCodeManager* pManager = GetLithoCodeManager();
            return pManager && !pManager->IsProgramEmpty() ? TRUE : FALSE;
        },
        "Current Lithography program must be valid.");
    // Without the acquisition's own test of its 3D modes, none is active.
    if (!CSystemCondition::IsRegistered(3))
        CSystemCondition::Register(
            3, [] { return TRUE; }, "3d Modes cannot be active.");
}
