#include "devices/SimulatedDynamicBoard.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "devices/PLL.h"

namespace
{
constexpr double DSP_UNITS_PER_VOLT = 32768.0 / 10.0;
constexpr double PI = 3.14159265358979323846;
constexpr double DAC_LIMIT = 32767.0;
} // namespace

CSimulatedDynamicBoard::CSimulatedDynamicBoard(int iUnitIndex) : CDynamicBoard(iUnitIndex, nullptr) {}

BOOL CSimulatedDynamicBoard::ExchangeSweepPoint(bool bStop, float* pfReplies, const CCommonThread* pThread)
{
    if (!CDynamicBoard::ExchangeSweepPoint(bStop, pfReplies, pThread))
        return FALSE;
    Respond(GetFrequency(), GetAmplitude(), GetPhase(), pfReplies);
    return TRUE;
}

void CSimulatedDynamicBoard::Respond(double lfHz, float fDriveVolts, float fPhaseDegrees, float* pfReplies)
{
    // A driven harmonic oscillator: at resonance the response lags the drive by 90 degrees.
    const double x = lfHz / RESONANCE_HZ;
    const std::complex<double> response =
        VOLTS_PER_DRIVE_VOLT * std::fabs(fDriveVolts) / Q / std::complex<double>(1.0 - x * x, x / Q);
    const std::complex<double> demodulated =
        response * std::polar(1.0, -static_cast<double>(fPhaseDegrees) * PI / 180.0) * DSP_UNITS_PER_VOLT;
    pfReplies[0] = static_cast<float>(demodulated.imag());
    pfReplies[1] = static_cast<float>(demodulated.real());
    pfReplies[2] = static_cast<float>(std::abs(demodulated));
    pfReplies[3] = 0.0f;
}

void CSimulatedDynamicBoard::DriveInputs(float* pfInputs, int iCount) const
{
    const auto put = [pfInputs, iCount](int i, double lfValue)
    {
        if (i >= 0 && i < iCount && std::isfinite(lfValue))
            pfInputs[i] = static_cast<float>(std::clamp(lfValue, -DAC_LIMIT, DAC_LIMIT));
    };
    if (IsActive())
    {
        float tfReplies[4] = {};
        Respond(GetFrequency(), GetAmplitude(), GetPhase(), tfReplies);
        put(GetXChannel(), tfReplies[1]);
        put(GetYChannel(), tfReplies[0]);
    }
    const CPLL* pPLL = GetPLL();
    const double lfScale = GetFrequencyShiftHzPerVolt();
    if (GetIndex() == 0 && pPLL && pPLL->IsActive() && lfScale != 0.0)
        put(PLL_OUTPUT_INPUT, (RESONANCE_HZ - GetFrequency()) / lfScale * DSP_UNITS_PER_VOLT);
}
