// The acquisition frame's switches of the DSP board, one row each: what the switch needs, what it
// does and whether its item shows a check mark.
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "console/MainDAFrame.h"
#include "dsp/C6678.h"
#include "dsp/Dsp.h"
#include "platform/ui/CmdUI.h"
#include "resources/Resource.h"

namespace
{
enum class Needs_e
{
    // The corrections rewrite the board's input tables: an acquisition with its DSP thread.
    ACQUISITION,
    NETWORKED_BOARD,
    ANY_BOARD,
};

enum class Switch_e
{
    OFFSET_CORRECTION,
    GAIN_CORRECTION,
    ADC_TRANSFER,
    DAC_TRANSFER,
    SCAN_SHAPE,
};

struct BoardSwitch_t
{
    UINT nID;
    Needs_e eNeeds;
    Switch_e eSwitch;
    // The transfer mode or the scan shape the item chooses.
    int iValue;
};
constexpr BoardSwitch_t BOARD_SWITCHES[] = {
    {ID_ACQUISITION_QUELL16_CORRECT_INPUT_OFFSETS, Needs_e::ACQUISITION, Switch_e::OFFSET_CORRECTION, 0},
    {ID_ACQUISITION_QUELL16_CORRECT_GAINS, Needs_e::ACQUISITION, Switch_e::GAIN_CORRECTION, 0},
    {ID_ACQUISITION_HARVINEX_ADC_EMIF, Needs_e::NETWORKED_BOARD, Switch_e::ADC_TRANSFER, C6678_TRANSFER_EMIF},
    {ID_ACQUISITION_HARVINEX_ADC_EMIF_EDMA, Needs_e::NETWORKED_BOARD, Switch_e::ADC_TRANSFER,
     C6678_TRANSFER_EMIF_EDMA},
    {ID_ACQUISITION_HARVINEX_ADC_SRIO, Needs_e::NETWORKED_BOARD, Switch_e::ADC_TRANSFER, C6678_TRANSFER_SRIO},
    {ID_ACQUISITION_HARVINEX_DAC_EMIF, Needs_e::NETWORKED_BOARD, Switch_e::DAC_TRANSFER, C6678_TRANSFER_EMIF},
    {ID_ACQUISITION_HARVINEX_DAC_EMIF_EDMA, Needs_e::NETWORKED_BOARD, Switch_e::DAC_TRANSFER,
     C6678_TRANSFER_EMIF_EDMA},
    {ID_ACQUISITION_SCAN_SHAPE_RAMP, Needs_e::ANY_BOARD, Switch_e::SCAN_SHAPE, DSP_SCAN_SHAPE_TRIANGLE},
    {ID_ACQUISITION_SCAN_SHAPE_SINE, Needs_e::ANY_BOARD, Switch_e::SCAN_SHAPE, DSP_SCAN_SHAPE_SINE},
    {ID_ACQUISITION_SCAN_SHAPE_PARABOLA, Needs_e::ANY_BOARD, Switch_e::SCAN_SHAPE, DSP_SCAN_SHAPE_PARABOLA},
};

const BoardSwitch_t* FindBoardSwitch(UINT nID)
{
    for (const BoardSwitch_t& row : BOARD_SWITCHES)
        if (row.nID == nID)
            return &row;
    return nullptr;
}

// The board the row may switch, or null when what it needs is missing.
CDsp* SwitchableBoard(const CMainDAFrame& frame, const BoardSwitch_t& row)
{
    CDsp* pDsp = frame.GetDspBoard();
    if (!pDsp)
        return nullptr;
    switch (row.eNeeds)
    {
    case Needs_e::ACQUISITION:
        return frame.GetDADocument() && GetMicro() ? pDsp : nullptr;
    case Needs_e::NETWORKED_BOARD:
        return pDsp->IsC6678() ? pDsp : nullptr;
    case Needs_e::ANY_BOARD:
        break;
    }
    return pDsp;
}

bool IsChecked(const CDsp& dsp, const BoardSwitch_t& row)
{
    const auto* pNetworked = dynamic_cast<const CC6678*>(&dsp);
    switch (row.eSwitch)
    {
    case Switch_e::OFFSET_CORRECTION:
        return dsp.GetOffsetCorrection() != FALSE;
    case Switch_e::GAIN_CORRECTION:
        return dsp.IsGainCorrectionActive() != FALSE;
    case Switch_e::ADC_TRANSFER:
        return pNetworked && pNetworked->GetADCTransferMode() == row.iValue;
    case Switch_e::DAC_TRANSFER:
        return pNetworked && pNetworked->GetDACTransferMode() == row.iValue;
    case Switch_e::SCAN_SHAPE:
        return dsp.GetScanShape() == row.iValue;
    }
    return false;
}

// A correction is turned to the opposite of what the board reports, the DSP thread held
// meanwhile and given its action back after.
void SwitchCorrection(CDsp& dsp, Switch_e eSwitch)
{
    CMicro* pMicro = GetMicro();
    if (!pMicro)
        return;
    const BOOL bStopped = pMicro->StopThread(FALSE, TRUE, TRUE);
    if (eSwitch == Switch_e::OFFSET_CORRECTION)
        dsp.SetOffsetCorrection(!dsp.GetOffsetCorrection());
    else
        dsp.SetGainCorrection(!dsp.IsGainCorrectionActive());
    if (bStopped)
        pMicro->RestartThread();
}
} // namespace

void CMainDAFrame::OnBoardSwitch(UINT nID)
{
    const BoardSwitch_t* pRow = FindBoardSwitch(nID);
    CDsp* pDsp = pRow ? SwitchableBoard(*this, *pRow) : nullptr;
    if (!pDsp)
        return;
    switch (pRow->eSwitch)
    {
    case Switch_e::OFFSET_CORRECTION:
    case Switch_e::GAIN_CORRECTION:
        SwitchCorrection(*pDsp, pRow->eSwitch);
        break;
    case Switch_e::ADC_TRANSFER:
        if (auto* pNetworked = dynamic_cast<CC6678*>(pDsp))
            pNetworked->SetADCTransferMode(pRow->iValue);
        break;
    case Switch_e::DAC_TRANSFER:
        if (auto* pNetworked = dynamic_cast<CC6678*>(pDsp))
            pNetworked->SetDACTransferMode(pRow->iValue);
        break;
    case Switch_e::SCAN_SHAPE:
        pDsp->SetScanShape(pRow->iValue);
        break;
    }
}

void CMainDAFrame::OnUpdateBoardSwitch(CCmdUI* pCmdUI)
{
    const BoardSwitch_t* pRow = FindBoardSwitch(pCmdUI->m_nID);
    const CDsp* pDsp = pRow ? SwitchableBoard(*this, *pRow) : nullptr;
    pCmdUI->Enable(pDsp != nullptr);
    pCmdUI->SetCheck(pDsp && IsChecked(*pDsp, *pRow) ? 1 : 0);
}
