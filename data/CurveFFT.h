#pragma once

#include "data/Curve.h"
#include "foundation/Measure.h"

// The Fourier spectrum of a streamed signal, the running mean of the spectra handed to it. It has
// no kind of its own: it is saved and read back as a generic curve.
class CCurveFFT : public CCurve
{
public:
    // What the curve shows of each transform.
    enum _eSpectrumType
    {
        SPECTRUM_REAL = 0,
        SPECTRUM_IMAGINARY = 1,
        SPECTRUM_MODULUS = 2,
        SPECTRUM_MODULUS_POWER = 3,
        SPECTRUM_POWER = 4,
        SPECTRUM_RMS = 5,
        SPECTRUM_TYPES = 6,
    };

    // A copy of the source, no spectrum averaged yet, type 0 ("Real part").
    explicit CCurveFFT(const CCurve* pSource);
    // A copy of another spectrum, with its type and the number of spectra averaged in it.
    explicit CCurveFFT(const CCurveFFT* pSource);
    ~CCurveFFT() override = default;

    const char* GetRuntimeClassName() const override { return "CCurveFFT"; }
    bool IsGenericCurve() const override { return false; }

    // The exact name of a type; any other text gives 0.
    static int GetSpectrumTypeFromName(const CString& name);
    // "" for a code outside the types.
    static CString GetSpectrumTypeName(int iType);

    // One line of iPoints frequencies (-1: half the source's points) spaced by 1 over the source's
    // duration, in the X unit; Y texts and unit by type; the first point 0. The spectra averaged so
    // far still count. Holds the curve's lock throughout.
    virtual void Setup(const CCurve* pSource, int iType, CString xUnit, int iPoints);
    // Adds one transform (at least as many real and imaginary parts as points, in the value unit)
    // to the running mean, point 0 only with bIncludeFirst; the count grows even for an unknown
    // type. Holds the curve's lock throughout. Records come faster than the spectrum is shown, so
    // the extents and the average line are left to the next drawing (UpdateLimitsIfChanged).
    virtual void AddSpectrum(const double* pReal, const double* pImaginary, CString valueUnit,
                             bool bIncludeFirst);
    // The integral of the spectrum between two frequencies, normalised; 0 without a unit for a
    // range outside the spectrum or reversed, a spectrum of fewer than 2 points or an unknown type.
    virtual CMeasure IntegrateRange(double lfLowerX, double lfUpperX);

    int GetAveragedSpectra() const { return m_iAveragedSpectra; }
    int GetSpectrumType() const { return m_eSpectrumType; }

protected:
    int m_iAveragedSpectra = 0;
    int m_eSpectrumType = 0;
};
