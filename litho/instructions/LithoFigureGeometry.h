#pragma once

#include "foundation/RealPoint.h"

struct LithoProgram_t;
struct _PolynomialMember;

// What the figures share about their points.

// Both coordinates as doubles in the program's variables (none: the design's); FALSE unless both
// evaluate.
bool LithoEvaluatePoint(const _PolynomialMember* pX, const _PolynomialMember* pY, LithoProgram_t* pProgram,
                        CRealPoint* pPoint);
// From DAC units to nm of the design through the microscope's calibrations; unchanged without it.
CRealPoint LithoDisplayPoint(const CRealPoint& point);
// LithoEvaluatePoint, then LithoDisplayPoint.
bool LithoEvaluateDisplayPoint(const _PolynomialMember* pX, const _PolynomialMember* pY,
                               LithoProgram_t* pProgram, CRealPoint* pPoint);
// Both coordinates present and constant.
bool LithoIsConstantPoint(const _PolynomialMember* pX, const _PolynomialMember* pY);
// Counter-clockwise about the origin by an angle in degrees.
CRealPoint LithoRotatePoint(const CRealPoint& point, double lfDegrees);
// The hit tolerance: 5 % of the lithography size.
double LithoHitTolerance();
// The corner order of a rectangle does not matter; the bounds are included.
bool LithoIsInside(const CRealPoint& point, const CRealPoint& first, const CRealPoint& second);
// In simulation, the tip travels from where the design view shows it to the point (nm) at the
// lithography's XY speed; the milliseconds are waited.
void LithoSimulateTravel(const CRealPoint& target);
