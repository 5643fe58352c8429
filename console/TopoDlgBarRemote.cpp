// The scan bar's remote commands: the scan parameters read and set by a remote client.
#include <new>

#include "acquisition/DADoc.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/RemoteInstructionPrototype.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogDriftCorrectionSettings.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/NumericColorEdit.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/Dialog.h"
#include "shell/RemoteControlCommandInfo.h"
#include "shell/RemoteControlResponse.h"
#include "shell/SystemCondition.h"

namespace
{
// The system conditions the commands ask.
constexpr int CONDITION_SCANNING_NOT_PAUSABLE = 205;
constexpr int CONDITION_NO_3D_MODES = 3;
constexpr int CONDITION_NO_Z_OFFSET_CORRECTION = 221;
// The lithography state's flag of its settings.
constexpr int LITHO_STATE_SETTINGS = 0x1;
// A value read by a client: six significant digits.
constexpr int REMOTE_DIGITS = 6;

bool IsXYDriftCorrectionBusy()
{
    const CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings();
    return pDrift && (pDrift->m_bDiscrete || pDrift->m_bContinuousXY ||
                      pDrift->m_iType == CDriftCorrectionSettings::SUSPENDED);
}

bool IsApproachPanelShown()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    const CDialog* pPanel = pFrame ? pFrame->GetApproachPanel() : nullptr;
    return pPanel && pPanel->GetSafeHwnd() && pPanel->IsWindowVisible();
}

bool IsLithoSettingsFlagSet()
{
    return (GetLithoCodeState() & LITHO_STATE_SETTINGS) != 0;
}
} // namespace

CString CTopoDlgBar::FormatRemoteValue(double lfValue)
{
    return FormatWithSignificantDigits(lfValue, REMOTE_DIGITS);
}

CRemoteControlResponse* CTopoDlgBar::OnRemoteCommand(CRemoteControlCommandInfo* pCommand)
{
    if (!pCommand)
        return new (std::nothrow)
            CRemoteControlResponse(CString(), REMOTE_RESPONSE_INTERNAL_ERROR, CString());
    const CString strTag = pCommand->GetTag();
    CTopo* pTopo = GetTopo();
    CMicro* pMicro = GetMicro();
    const CScanningOffsets* pOffsets = GetScanningOffsets();
    const auto answer = [&strTag](int iStatus, const CString& strPayload = CString())
    { return new (std::nothrow) CRemoteControlResponse(strTag, iStatus, strPayload); };
    if (!pTopo || !pMicro)
        return answer(REMOTE_RESPONSE_INTERNAL_ERROR);
    const double lfFirst = StringToDouble(pCommand->GetArgument(0));
    const double lfSecond = StringToDouble(pCommand->GetArgument(1));

    // The readers answer the applied values, never the edits'.
    switch (pCommand->GetCommandId())
    {
    case REMOTE_COMMAND_CONTROL_GET_X_OFFSET:
    case REMOTE_COMMAND_CONTROL_GET_Y_OFFSET:
    case REMOTE_COMMAND_CONTROL_GET_Z_OFFSET:
    {
        if (!pOffsets)
            return answer(REMOTE_RESPONSE_INTERNAL_ERROR);
        const int iCommand = pCommand->GetCommandId();
        return answer(REMOTE_RESPONSE_OK, FormatRemoteValue(iCommand == REMOTE_COMMAND_CONTROL_GET_X_OFFSET
                                                                ? pOffsets->GetXOffset()
                                                            : iCommand == REMOTE_COMMAND_CONTROL_GET_Y_OFFSET
                                                                ? pOffsets->GetYOffset()
                                                                : pOffsets->GetZOffset()));
    }
    case REMOTE_COMMAND_CONTROL_GET_SCAN_FREQ:
        return answer(REMOTE_RESPONSE_OK, FormatRemoteValue(pTopo->m_lfFrequency));
    case REMOTE_COMMAND_CONTROL_GET_POINTS:
    {
        CString strPoints;
        strPoints.Format("%d", pTopo->m_iPoints.load());
        return answer(REMOTE_RESPONSE_OK, strPoints);
    }
    case REMOTE_COMMAND_CONTROL_GET_Z_GAIN:
        return answer(REMOTE_RESPONSE_OK, FormatRemoteValue(pTopo->GetZGain(false)));
    case REMOTE_COMMAND_CONTROL_GET_SIZE:
        return answer(REMOTE_RESPONSE_OK, FormatRemoteValue(pTopo->m_lfSize));
    case REMOTE_COMMAND_CONTROL_GET_ANGLE:
        return answer(REMOTE_RESPONSE_OK, FormatRemoteValue(pTopo->m_lfAngle));

    case REMOTE_COMMAND_CONTROL_SET_SAVE:
    {
        CString strWanted = pCommand->GetArgument(0);
        strWanted.MakeLower();
        if (strWanted != "true" && strWanted != "false")
            return answer(REMOTE_RESPONSE_PARAMETER_NOT_AVAILABLE);
        const bool bOn = strWanted == "true";
        if (bOn == pMicro->m_bSaveImageToDisk)
            return answer(REMOTE_RESPONSE_OK);
        const BOOL bSwitched = bOn ? pMicro->StartSaving() : pMicro->StopSaving();
        return answer(bSwitched ? REMOTE_RESPONSE_OK : REMOTE_RESPONSE_INTERNAL_ERROR);
    }
    case REMOTE_COMMAND_CONTROL_SAVE_NOW:
    {
        CDADoc* pDoc = GetDADoc();
        if (!pDoc)
            return answer(REMOTE_RESPONSE_INTERNAL_ERROR);
        return answer(pDoc->SaveAcquiredChannels(false, nullptr) ? REMOTE_RESPONSE_OK
                                                                 : REMOTE_RESPONSE_NOT_COMPLETED);
    }
    case REMOTE_COMMAND_CONTROL_UP:
    case REMOTE_COMMAND_CONTROL_DOWN:
        pTopo->DoThreadAction(pCommand->GetCommandId() == REMOTE_COMMAND_CONTROL_UP ? THREAD_DO_UP
                                                                                    : THREAD_DO_DOWN);
        return answer(REMOTE_RESPONSE_OK);
    default:
        break;
    }

    // The setters: checked against the present state, put into their edits, then Update.
    int iStatus = REMOTE_RESPONSE_OK;
    const auto refuseIf = [&iStatus](bool bRefused, int iCode)
    {
        if (bRefused)
            iStatus = iCode;
    };
    int iEdits[2] = {-1, -1};
    double lfValues[2] = {lfFirst, lfSecond};
    switch (pCommand->GetCommandId())
    {
    case REMOTE_COMMAND_CONTROL_SET_X_OFFSET:
    case REMOTE_COMMAND_CONTROL_SET_Y_OFFSET:
    case REMOTE_COMMAND_CONTROL_SET_XY_OFFSET:
    {
        const int iCommand = pCommand->GetCommandId();
        refuseIf(IsXYDriftCorrectionBusy() || IsApproachPanelShown(), REMOTE_RESPONSE_NOT_AVAILABLE_NOW);
        if (iCommand == REMOTE_COMMAND_CONTROL_SET_XY_OFFSET)
        {
            iEdits[0] = EDIT_X_OFFSET;
            iEdits[1] = EDIT_Y_OFFSET;
        }
        else
            iEdits[0] = iCommand == REMOTE_COMMAND_CONTROL_SET_X_OFFSET ? EDIT_X_OFFSET : EDIT_Y_OFFSET;
        for (int i = 0; i < 2 && iEdits[i] >= 0; ++i)
            refuseIf(!CheckRange(iEdits[i] == EDIT_X_OFFSET ? "X Offset" : "Y Offset", lfValues[i]),
                     REMOTE_RESPONSE_INVALID_VALUE);
        break;
    }
    case REMOTE_COMMAND_CONTROL_SET_Z_OFFSET:
        refuseIf(!CSystemCondition(CONDITION_NO_Z_OFFSET_CORRECTION).IsMet(),
                 REMOTE_RESPONSE_NOT_AVAILABLE_NOW);
        refuseIf(!CheckRange("Z Offset", lfFirst), REMOTE_RESPONSE_INVALID_VALUE);
        iEdits[0] = EDIT_Z_OFFSET;
        break;
    case REMOTE_COMMAND_CONTROL_SET_SIZE:
        refuseIf(IsLithoSettingsFlagSet(), REMOTE_RESPONSE_NOT_AVAILABLE_NOW);
        refuseIf(lfFirst < 0.0 || !CheckRange("Size", lfFirst), REMOTE_RESPONSE_INVALID_VALUE);
        iEdits[0] = EDIT_SIZE;
        break;
    case REMOTE_COMMAND_CONTROL_SET_ANGLE:
        refuseIf(!CSystemCondition(CONDITION_SCANNING_NOT_PAUSABLE).IsMet() ||
                     !CSystemCondition(CONDITION_NO_3D_MODES).IsMet(),
                 REMOTE_RESPONSE_NOT_AVAILABLE_NOW);
        refuseIf(!CheckRange("Angle", lfFirst), REMOTE_RESPONSE_INVALID_VALUE);
        iEdits[0] = EDIT_ANGLE;
        break;
    case REMOTE_COMMAND_CONTROL_SET_POINTS:
        refuseIf(IsLithoSettingsFlagSet(), REMOTE_RESPONSE_NOT_AVAILABLE_NOW);
        refuseIf(lfFirst < 0.0, REMOTE_RESPONSE_INVALID_VALUE);
        break;
    case REMOTE_COMMAND_CONTROL_SET_SCAN_FREQ:
        refuseIf(lfFirst < 0.0, REMOTE_RESPONSE_INVALID_VALUE);
        break;
    case REMOTE_COMMAND_CONTROL_SET_Z_GAIN:
    {
        const CPiezoSettings* pPiezo = GetActivePiezoSettings();
        if (pMicro->m_bAcquisitionStopped ||
            (pPiezo && pPiezo->GetAuxZScannerMode() == AUX_Z_SCANNER_AUXILIARY))
            iStatus = REMOTE_RESPONSE_NOT_AVAILABLE_NOW;
        else
            refuseIf(lfFirst < 0.0, REMOTE_RESPONSE_INVALID_VALUE);
        break;
    }
    case REMOTE_COMMAND_CONTROL_CENTER_Z:
        CDialogDriftCorrectionSettings::CenterZ(true);
        break;
    default:
        return answer(REMOTE_RESPONSE_INTERNAL_ERROR);
    }
    if (iStatus != REMOTE_RESPONSE_OK)
        return answer(iStatus);

    for (int i = 0; i < 2 && iEdits[i] >= 0; ++i)
        GetEdit(iEdits[i])->SetValue(lfValues[i]);
    switch (pCommand->GetCommandId())
    {
    case REMOTE_COMMAND_CONTROL_SET_POINTS:
        if (!ApplyParameter("Points", GetEdit(EDIT_POINTS)->GetNearestAllowedValue(lfFirst), true))
            return answer(REMOTE_RESPONSE_NOT_COMPLETED);
        break;
    case REMOTE_COMMAND_CONTROL_SET_SCAN_FREQ:
        if (!ApplyParameter("Frequency", lfFirst, true))
            return answer(REMOTE_RESPONSE_NOT_COMPLETED);
        break;
    case REMOTE_COMMAND_CONTROL_SET_Z_GAIN:
        if (!ApplyParameter("Z Gain", GetEdit(EDIT_Z_GAIN)->GetNearestAllowedValue(lfFirst), true))
            return answer(REMOTE_RESPONSE_NOT_COMPLETED);
        break;
    default:
        break;
    }
    // Update applies what differs from the applied values; the edits' references follow it.
    return answer(OnSend() ? REMOTE_RESPONSE_OK : REMOTE_RESPONSE_NOT_COMPLETED);
}
