#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/ThreadDSP.h"

namespace
{
constexpr int DAC_LIMIT = 32767;

// Int parameters of the scan parameter map that hold their "off" value while the settings that
// would switch them on do not exist.
struct ParameterWord_t
{
    int iParameter;
    int iValue;
};

constexpr ParameterWord_t OFF_PARAMETERS[] = {
    // Fast acquisition and optical-fibre etching off, no force calibration, no lock-in values.
    {68, 0},
    {48, 0},
    {95, 0},
    {99, 0},
    // No values object: no selected value.
    {44, 0},
    // Lock-ins of the networked board disabled.
    {287, 0},
    {290, 0},
    // 3D modes inactive.
    {56, 0},
    {54, 23},
    {55, 23},
    {74, 0},
    // Tip-safe function off.
    {33, 0},
    // XY drift correction off, with its limits open.
    {89, -1},
    {121, -DAC_LIMIT},
    {122, DAC_LIMIT},
    {123, -DAC_LIMIT},
    {124, DAC_LIMIT},
    // Z drift correction off.
    {189, -1},
    {190, -DAC_LIMIT},
    {191, DAC_LIMIT},
    // No drift to correct, no tracking.
    {97, 0},
    {62, 0},
    // No movie acquisition and no external trigger.
    {18, -1},
    {100, 0},
    {147, 0},
    // Rear outputs on channels that do not exist.
    {214, 0},
    {216, 0},
    {218, 0},
    // No lithography mode; the line progression is the host's (no continuous scan).
    {38, 0},
    {81, -1},
};

// Float parameters likewise: non-linearity coefficients and drift rates 0.
constexpr int OFF_FLOAT_PARAMETERS[] = {9, 10, 40, 41, 67};

// Offset correction: int parameters 161 to 164 take the input offsets 14, 15, 12 and 13.
constexpr int OFFSET_PARAMETERS[] = {161, 162, 163, 164};
constexpr int OFFSET_INDICES[] = {14, 15, 12, 13};
constexpr int PARAMETER_XY_OFFSET = 71;
} // namespace

void CThreadDSP::WriteScanParameters()
{
    // Neither jumping nor spectroscopy imaging can be switched on without their settings.
    m_bJumping = false;
    m_bSpectroscopyImagingMode = false;
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return;
    for (const ParameterWord_t& word : OFF_PARAMETERS)
        pDPRam->SetDPRamParameter(word.iValue, word.iParameter, TRUE);
    for (const int iParameter : OFF_FLOAT_PARAMETERS)
        pDPRam->SetDPRamArrayValue(0.0f, iParameter);
    if (const CMicro* pMicro = GetMicro())
        pDPRam->SetDPRamParameter(
            static_cast<int>((static_cast<unsigned int>(pMicro->m_iXOffsetDSP.load()) << 16) |
                             (static_cast<unsigned int>(pMicro->m_iYOffsetDSP.load()) & 0xFFFFu)),
            PARAMETER_XY_OFFSET, TRUE);
    const CDsp* pDsp = GetDsp();
    for (int i = 0; i < 4; ++i)
        pDPRam->SetDPRamParameter(pDsp && pDsp->GetOffsetCorrection() ? pDsp->GetOffset(OFFSET_INDICES[i])
                                                                      : 0,
                                  OFFSET_PARAMETERS[i], TRUE);
}
