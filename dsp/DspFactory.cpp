#include "dsp/DspFactory.h"

#include <atomic>
#include <new>
#include <vector>

#include "dsp/C6678.h"
#include "dsp/Dsp.h"
#include "dsp/DummyDsp.h"
#include "dsp/M6x.h"
#include "foundation/Logger.h"

namespace
{
std::atomic<DspBoardDetector> s_pDetector{nullptr};

// Error codes of the factory.
constexpr int ERROR_M6701_NOT_FOUND = 2;
constexpr int ERROR_M6713_NOT_SUPPORTED = 8;
constexpr int ERROR_M6713_NOT_FOUND = 9;
constexpr int ERROR_C6678_NOT_FOUND = 16;
constexpr int ERROR_C6678_ADDRESS_IN_USE = 18;
// The bitmap resource of the control unit shown with error 12.
constexpr int TESSAREL_BITMAP_RESOURCE = 184;

int DetectedBit(int iModel)
{
    switch (iModel)
    {
    case DSP_MODEL_M6701:
        return DSP_DETECTED_M6701;
    case DSP_MODEL_M6713:
        return DSP_DETECTED_M6713;
    case DSP_MODEL_C6678:
        return DSP_DETECTED_C6678;
    default:
        return 0;
    }
}

int NotFoundError(int iModel, int iProbeResult)
{
    switch (iModel)
    {
    case DSP_MODEL_M6701:
        return ERROR_M6701_NOT_FOUND;
    case DSP_MODEL_M6713:
        return ERROR_M6713_NOT_FOUND;
    case DSP_MODEL_C6678:
        return iProbeResult == DSP_PROBE_ADDRESS_IN_USE ? ERROR_C6678_ADDRESS_IN_USE : ERROR_C6678_NOT_FOUND;
    default:
        return 0;
    }
}
} // namespace

void SetDspBoardDetector(DspBoardDetector pDetector)
{
    s_pDetector.store(pDetector, std::memory_order_release);
}

CDsp* GetDspFactory(int iModel, BOOL bAutoDetect, int* piError)
{
    int iProbeResult = 0;
    const DspBoardDetector pDetector = s_pDetector.load(std::memory_order_acquire);
    // The simulated board asked for probes nothing.
    const bool bProbe = pDetector && (bAutoDetect || iModel != DSP_MODEL_SIMULATION);
    const int iDetected = bProbe ? pDetector(&iProbeResult) : 0;

    int iError = 0;
    std::vector<int> arrCandidates;
    if (bAutoDetect)
    {
        for (const int iCandidate : {DSP_MODEL_C6678, DSP_MODEL_M6701, DSP_MODEL_M6713})
            if (iDetected & DetectedBit(iCandidate))
                arrCandidates.push_back(iCandidate);
    }
    else if (iModel != DSP_MODEL_SIMULATION)
    {
        if (iDetected & DetectedBit(iModel))
            arrCandidates.push_back(iModel);
        else
            iError = NotFoundError(iModel, iProbeResult);
    }
    arrCandidates.push_back(DSP_MODEL_SIMULATION);

    CDsp* pDsp = nullptr;
    for (const int iCandidate : arrCandidates)
    {
        switch (iCandidate)
        {
        case DSP_MODEL_SIMULATION:
            pDsp = new (std::nothrow) CDummyDsp;
            break;
        case DSP_MODEL_C6678:
            pDsp = new (std::nothrow) CC6678;
            break;
        case DSP_MODEL_M6701:
            pDsp = new (std::nothrow) CM6x;
            break;
        // No driver of this board exists.
        case DSP_MODEL_M6713:
            iError = ERROR_M6713_NOT_SUPPORTED;
            break;
        default:
            break;
        }
        if (!pDsp)
            continue;
        const int iOpen = pDsp->Open();
        if (iCandidate != DSP_MODEL_SIMULATION)
            iError = iOpen;
        if (iOpen == 0)
            break;
        delete pDsp;
        pDsp = nullptr;
    }
    if (!pDsp)
        LogMessage("[GetDspFactory] No board object could be made");
    if (piError)
        *piError = iError;
    return pDsp;
}

CString GetDspErrorText(int iCode)
{
    switch (iCode)
    {
    case 1:
        return "M6701 is not supported in this Zolt version.";
    case 2:
        return "M6701 board not found.";
    case 3:
        return "DSP Application did not respond.";
    case 4:
        return "DSP not responding:\nTry rebooting your system\nor reinstall the m6x drivers.";
    case 5:
        return "COFF load failed. Check that the file to be loaded exists and is a COFF file.";
    case 6:
        return "Unable to communicate with the DSP board.";
    case 7:
        return "DSP drivers are not installed.";
    case 8:
        return "M6713 is not supported in this Zolt version.";
    case 9:
        return "Cannot find M6713 board.";
    case 10:
        return "Cannot open M6713 board. Please, reboot your computer and try again.";
    case 11:
        return "M6713 board not responding.";
    case 12:
    {
        CString text;
        text.Format(
            "Tessarel Control Unit is required for M6713 DSP.<br><br><center><icon idres=%d width=174 "
            "height=76>",
            TESSAREL_BITMAP_RESOURCE);
        return text;
    }
    case 13:
        return "C6678 DSP board is not supported in this Zolt version.";
    case 14:
        return "Cannot send program to C6678 DSP board.";
    case 15:
        return "An internal error has occurred and the C6678 board cannot be initialized.";
    case 16:
        return "C6678 DSP board not found. Please check your ethernet cable and restart your system.";
    case 17:
        return "C6678 DSP board not responding.";
    case 18:
        return "Cannot detect C6678 DSP board. Please, check that there is not a TFTP server running on your "
               "system.";
    case 19:
        return "Cannot reset C6678 DSP board. Please, reset it manually and restart Zolt.";
    case 20:
        return "Cannot connect to C6678 DSP board. Please, check that there is no firewall blocking the "
               "connection.";
    default:
        return "";
    }
}
