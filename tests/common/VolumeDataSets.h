#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>

#include "data/ImageIsoSurface.h"

// Volume images made for the tests: a rectangular cell of the sides a, b, c (Bohr) with a grid of
// nx x ny x nz whose value at (x, y, z) is f(x, y, z).
template <class F>
std::unique_ptr<CImageIsoSurface> MakeVolume(int nx, int ny, int nz, double a, double b, double c, F f)
{
    auto pSurface = std::make_unique<CImageIsoSurface>();
    pSurface->m_lfV1[0] = a;
    pSurface->m_lfV2[1] = b;
    pSurface->m_lfV3[2] = c;
    pSurface->ConvertVectorsToAngstrom();
    pSurface->m_iNx = nx;
    pSurface->m_iNy = ny;
    pSurface->m_iNz = nz;
    EXPECT_TRUE(pSurface->AllocateData());
    for (int z = 0; z < nz; ++z)
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x)
                pSurface->SetValue(x, y, z, static_cast<float>(f(x, y, z)));
    return pSurface;
}

// A cube of n points a side whose value 1 - r / R falls from its centre: the surface of an iso
// value between 0 and 1 is a sphere.
inline std::unique_ptr<CImageIsoSurface> MakeBallVolume(int n, double side)
{
    return MakeVolume(n, n, n, side, side, side,
                      [n](int x, int y, int z)
                      {
                          const double c = (n - 1) / 2.0;
                          return 1.0 -
                                 std::sqrt((x - c) * (x - c) + (y - c) * (y - c) + (z - c) * (z - c)) / c;
                      });
}

// Atoms of atomic number 6 at fractional coordinates of a rectangular cell, shown, red, with a
// radius of 1 Bohr; the bonds computed.
inline void PutVolumeAtoms(CImageIsoSurface& surface, std::initializer_list<std::array<double, 3>> fractions)
{
    surface.m_iAtoms = static_cast<int>(fractions.size());
    ASSERT_TRUE(surface.AllocateAtoms());
    int i = 0;
    for (const std::array<double, 3>& f : fractions)
    {
        surface.m_plfAtomPositions[3 * i] = f[0] * surface.m_lfV1[0];
        surface.m_plfAtomPositions[3 * i + 1] = f[1] * surface.m_lfV2[1];
        surface.m_plfAtomPositions[3 * i + 2] = f[2] * surface.m_lfV3[2];
        surface.m_piAtomicNumbers[i] = 6;
        surface.m_pAtomColors[i] = RGB(255, 0, 0);
        surface.m_plfAtomRadii[i] = 1.0;
        surface.m_pbAtomVisible[i] = 1;
        ++i;
    }
    surface.m_bAtoms = TRUE;
    surface.ComputeBonds();
}
