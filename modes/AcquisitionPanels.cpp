#include "modes/AcquisitionPanels.h"

#include <new>

#include "acquisition/ApproachMultipleDCMotor.h"
#include "acquisition/ApproachMultipleMotorQvrn.h"
#include "acquisition/ApproachMultiplePiezomotor.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "foundation/Logger.h"
#include "modes/DialogApproachBeetle.h"
#include "modes/DialogDynamic.h"
#include "modes/DialogDynamicImpedance.h"
#include "modes/DialogMultipleDCMotor.h"
#include "modes/DialogMultipleMotorQvrn.h"
#include "modes/DialogMultiplePiezomotor.h"
#include "modes/DialogSingleMotor.h"

namespace
{
CDialog* MakeApproachPanel()
{
    const CHeadSettings* pHead = GetHeadSettings();
    if (!pHead)
        return nullptr;
    CDialogApproach* pPanel = nullptr;
    if (pHead->HasInertialApproach())
        pPanel = new (std::nothrow) CDialogApproachBeetle;
    else if (pHead->HasSingleMotorApproach() && GetMotor())
        pPanel = new (std::nothrow) CDialogSingleMotor;
    else if (dynamic_cast<CApproachMultipleDCMotor*>(GetMotor()))
        pPanel = new (std::nothrow) CDialogMultipleDCMotor;
    else if (dynamic_cast<CApproachMultipleMotorQvrn*>(GetMotor()))
        pPanel = new (std::nothrow) CDialogMultipleMotorQvrn;
    else if (dynamic_cast<CApproachMultiplePiezomotor*>(GetMotor()))
        pPanel = new (std::nothrow) CDialogMultiplePiezomotor;
    else
        return nullptr;
    if (pPanel && !pPanel->CreateHidden())
    {
        LogMessage("[MakeApproachPanel] The motor panel's window could not be made");
        delete pPanel;
        return nullptr;
    }
    return pPanel;
}

CDialog* MakeDialogDynamic(int iIndex)
{
    CCommonLockIn* pLockIn = GetLockIn(iIndex);
    return pLockIn ? new (std::nothrow) CDialogDynamic(pLockIn, GetMainDAFrame()) : nullptr;
}

CDialog* MakeDialogDynamicImpedance(int iIndex)
{
    CCommonLockIn* pLockIn = GetLockIn(iIndex);
    return pLockIn ? new (std::nothrow) CDialogDynamicImpedance(pLockIn, GetMainDAFrame()) : nullptr;
}

constexpr AcquisitionPanelMakers_t MODE_PANEL_MAKERS = {MakeApproachPanel, MakeDialogDynamic,
                                                        MakeDialogDynamicImpedance};
} // namespace

const AcquisitionPanelMakers_t* GetModePanelMakers()
{
    return &MODE_PANEL_MAKERS;
}

CDialogApproach* GetDialogApproachMotor()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? dynamic_cast<CDialogApproach*>(pFrame->GetApproachPanel()) : nullptr;
}

CDialogDynamic* GetDialogDynamic(int iIndex)
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? dynamic_cast<CDialogDynamic*>(pFrame->GetLockInPanel(iIndex)) : nullptr;
}
