#include <new>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/PiezoSettings.h"
#include "dsp/ApproachTypeCodes.h"
#include "dsp/Dsp.h"
#include "foundation/MessageBoxes.h"

namespace
{
// The Molecular Imaging interfaces, whose heads add a word of their own.
constexpr int APPROACH_MOLECULAR_IMAGING = 13;
constexpr int APPROACH_MOLECULAR_IMAGING_STEPS = 29;
} // namespace

void CDsp::SendHeadConfiguration()
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    WriteMailbox(!pPiezo || pPiezo->GetZCalibration() > 0.0 ? 1 : -1);
    WriteMailbox(!pPiezo || pPiezo->GetAuxZScannerCalibration(false) >= 0.0 ? 1 : -1);
    CHeadSettings head;
    const bool bHead = CopyActiveHead(&head) != FALSE;
    WriteMailbox(bHead && !head.IsSTM() ? 1 : 0);
    const int iApproach = GetApproachTypeCode(bHead ? head.GetApproach() : CString());
    WriteMailbox(iApproach);
    // The head settings keep no flag of the Molecular Imaging interface: it is sent off.
    if (iApproach == APPROACH_MOLECULAR_IMAGING || iApproach == APPROACH_MOLECULAR_IMAGING_STEPS)
        WriteMailbox(0);
    SetCapabilities(static_cast<DWORD>(ReadMailbox()));
}

void CDsp::SetVariableGainPreampDetected(BOOL bDetected)
{
    CHeadSettings head;
    if (!CopyActiveHead(&head))
        return;
    if (!bDetected)
    {
        if (head.GetPreamplifier() == PREAMPLIFIER_TOLVEX)
            SetActiveHeadPreamplifier(PREAMPLIFIER_FIXED);
        return;
    }
    if (head.GetPreamplifier() != PREAMPLIFIER_FIXED)
        ShowMessage("Tolvex has been detected but another IV converter has\nbeen selected in Head Settings "
                    "dialog.The latter will be ignored.");
    SetActiveHeadPreamplifier(PREAMPLIFIER_TOLVEX);
}
