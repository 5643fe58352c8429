#pragma once

#include "foundation/Mx.h"
#include "platform/win/Point.h"
#include "platform/win/Types.h"

// Following one feature of a movie from frame to frame: a template cut around it is searched for
// in the next frame, by the smallest weighted squared difference or the largest correlation.
// Positions are cells of the frame matrix the movie view shows.

struct ParticleAnalysisSettings_t
{
    static constexpr int MODE_FRAME_BY_FRAME = 1;
    static constexpr int MODE_CONTINUOUS = 2;
    static constexpr int REFERENCE_FIRST_FRAME = 2;
    static constexpr int REFERENCE_PREVIOUS_FRAME = 3;
    static constexpr int METHOD_CORRELATION = 4;
    static constexpr int METHOD_DIFFERENCE_SQUARE = 5;

    int iAnalysisMode = MODE_FRAME_BY_FRAME;
    int iReferenceFrame = REFERENCE_FIRST_FRAME;
    int iMethod = METHOD_CORRELATION;
    bool bPlane = false;
    bool bOffset = false;
    // The search stays within this many cells of the last position.
    bool bInfluenceRadius = true;
    int iInfluenceCells = 0;
    // Candidates weighted by their distance from the last position, template cells by theirs from
    // its centre.
    bool bSmoothRadius = false;
    double lfSmoothFactor = 0.5;
    bool bEmphasizeCenters = false;
    double lfEmphasizeFactor = 0.5;
};

// The smallest template side the analysis accepts.
inline constexpr int MIN_TEMPLATE_SIDE = 11;

// k^(-d^2 / a^2): 1 at d = 0 and 1 / k at d = a; 1 for k <= 0, k = 1 or a = 0.
double GaussianWeight(double lfDistance, double lfReference, double lfFactor);

// The cells of the rectangle between the corners (both included), clipped to the frame, with the
// plane or the offset of the settings taken away; an empty matrix for a rectangle outside it.
CMx<double> CutParticleTemplate(const CMx<double>& frame, int x1, int y1, int x2, int y2,
                                const ParticleAnalysisSettings_t& settings);
// The template range of one axis around the last position p of n cells: p -+ min(p, n - 1 - p, half)
// away from the borders, the first or the last 12 cells near them.
void ParticleTemplateRange(int p, int n, int iHalf, int* pFirst, int* pLast);
// The sum of the products of the template with the frame's patch at each origin (column j, row i),
// for j up to C - tc and i up to R - tr, through the Fourier transforms of both padded to a power
// of two; an empty matrix for a template larger than the frame, a frame over 2048 cells a side or
// when memory is short.
CMx<double> CorrelationSums(const CMx<double>& frame, const CMx<double>& tmpl);
// The centre of the patch of the frame that matches the template best, near the last position as
// the settings say; the last position itself when no patch fits.
POINT FindParticle(const CMx<double>& frame, const CMx<double>& tmpl, POINT last,
                   const ParticleAnalysisSettings_t& settings);
