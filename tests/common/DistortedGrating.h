#pragma once

#include <algorithm>
#include <cmath>

#include "data/ImageSTM.h"
#include "foundation/Measure.h"

// A calibration map of a grating whose sites lie every 10 pixels from (10, 10) once the measured
// positions m are mapped to ideal ones by m + c (m - 10) (m - 20): the scanner stretches X (c > 0)
// and shrinks Y (c < 0) further from the origin, while the origin and both first neighbours stay
// where they are. The pitch shrinks to 6 pixels in X and grows to 14 in Y.
namespace distorted_grating
{
inline constexpr double ORIGIN = 10.0;
inline constexpr double PITCH = 10.0;
inline constexpr double STRETCH_X = 0.0008;
inline constexpr double SHRINK_Y = -0.0003;
inline constexpr int SIZE = 512;
inline constexpr int SITES = 60;

struct Quadratic_t
{
    double c0;
    double c1;
    double c2;
};

// The ideal position of a measured one, c0 + c1 m + c2 m^2, for the distortion c.
inline Quadratic_t IdealOfMeasured(double c)
{
    return {c * ORIGIN * (ORIGIN + PITCH), 1.0 - c * (2.0 * ORIGIN + PITCH), c};
}

// The measured position of an ideal one: the root of the quadratic nearest the ideal.
inline double MeasuredOfIdeal(const Quadratic_t& law, double ideal)
{
    const double c = law.c0 - ideal;
    const double root = std::sqrt(law.c1 * law.c1 - 4.0 * law.c2 * c);
    return (-law.c1 + root) / (2.0 * law.c2);
}

// The map of 512 x 512 pixels over 5120 nm, its features 1.0 and the rest 0, owned by the caller.
inline CImageSTM* NewImage()
{
    auto* pImage = new CImageSTM;
    pImage->SetSize(SIZE, SIZE);
    pImage->ZeroData();
    const Quadratic_t lawX = IdealOfMeasured(STRETCH_X);
    const Quadratic_t lawY = IdealOfMeasured(SHRINK_Y);
    for (int q = -1; q < SITES; ++q)
        for (int p = -1; p < SITES; ++p)
        {
            const long x = std::lround(MeasuredOfIdeal(lawX, ORIGIN + PITCH * p));
            const long y = std::lround(MeasuredOfIdeal(lawY, ORIGIN + PITCH * q));
            if (x >= 0 && y >= 0 && x < SIZE && y < SIZE)
                pImage->m_mxData[y][x] = 1.0;
        }
    pImage->UpdateLimits();
    pImage->SetXAmplitude(CMeasure(5120.0, "nm"));
    pImage->SetYAmplitude(CMeasure(5120.0, "nm"));
    pImage->SetZAmplitude(CMeasure(1.0, "nm"));
    pImage->SetLinearCalibrationImage();
    pImage->SetTitle("distorted grating");
    return pImage;
}

// The features whose ideal site lies inside the image too: those a pairing can take.
inline int CountPairableFeatures()
{
    const Quadratic_t lawX = IdealOfMeasured(STRETCH_X);
    const Quadratic_t lawY = IdealOfMeasured(SHRINK_Y);
    int count = 0;
    for (int q = -1; q < SITES; ++q)
        for (int p = -1; p < SITES; ++p)
        {
            const double x = ORIGIN + PITCH * p;
            const double y = ORIGIN + PITCH * q;
            if (x < SIZE && y < SIZE && MeasuredOfIdeal(lawX, x) < SIZE - 0.5 &&
                MeasuredOfIdeal(lawY, y) < SIZE - 0.5)
                ++count;
        }
    return count;
}

// The features of a map within two pixels of a site of the regular lattice, and the others.
inline void CountFeaturesOnLattice(const CImageSTM& image, int* pOn, int* pOff)
{
    *pOn = 0;
    *pOff = 0;
    const auto distance = [](int t)
    {
        const double offset = std::fmod(t - ORIGIN + 10.0 * PITCH, PITCH);
        return std::min(offset, PITCH - offset);
    };
    for (int y = 0; y < image.GetRows(); ++y)
        for (int x = 0; x < image.GetColumns(); ++x)
            if (image.m_mxData[y][x] == 1.0)
                ++(distance(x) <= 2.0 && distance(y) <= 2.0 ? *pOn : *pOff);
}
} // namespace distorted_grating
