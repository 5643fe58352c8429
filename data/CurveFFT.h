#pragma once

#include "data/Curve.h"

// The Fourier spectrum of a source curve. It has no kind of its own: it is saved and read back
// as a generic curve.
class CCurveFFT : public CCurve
{
public:
    // A copy of the source, no spectrum averaged yet, type 0 ("Real part").
    explicit CCurveFFT(const CCurve* pSource);
    // A copy of another spectrum, with its type and the number of spectra averaged in it.
    explicit CCurveFFT(const CCurveFFT* pSource);
    ~CCurveFFT() override = default;

    const char* GetRuntimeClassName() const override { return "CCurveFFT"; }
    bool IsGenericCurve() const override { return false; }

    int GetAveragedSpectra() const { return m_iAveragedSpectra; }
    int GetSpectrumType() const { return m_eSpectrumType; }

protected:
    int m_iAveragedSpectra = 0;
    int m_eSpectrumType = 0;
};
