#pragma once

#include "data/Curve.h"

class CDC;

// A force-distance curve: deflection against Z, usually a forward (approach) and a backward
// (retraction) line, with the six significant points of a force curve.
class CCurveFZ : public CCurve
{
public:
    static constexpr const char* FILE_TITLE = "FZ curve file";
    static constexpr const char* DEFAULT_X_UNIT = "nm";
    static constexpr const char* DEFAULT_Y_UNIT = "V";

    static constexpr const char* KEY_LEVER_K = "Lever k";
    static constexpr const char* KEY_CALIBRATION_CONSTANT = "Cal. constant";
    static constexpr const char* SECTION_LIMIT_SETTINGS = "Limit Settings";
    static constexpr const char* KEY_LIMIT_VALUE = "Limit Value";
    static constexpr const char* INDENTATION_TITLE = "Indentation Curve";

    // Marker codes of the calibration preview.
    static constexpr int MARKER_JUMP_OR_STABILITY = 10;
    static constexpr int MARKER_CONTACT_OR_ADHESION = 11;
    static constexpr int MARKER_ZERO_FORCE = 12;
    // Direction codes: forward and backward points of a curve of two lines, then of one line.
    static constexpr int DIRECTION_FORWARD = 0;
    static constexpr int DIRECTION_BACKWARD = 1;
    static constexpr int DIRECTION_FORWARD_ONE_LINE = 3;
    static constexpr int DIRECTION_BACKWARD_ONE_LINE = 4;

    CCurveFZ(CString xUnit, CString yUnit, int iDrawingKind);
    // Data, units, header and drawing settings of any curve; the kind's defaults after them.
    explicit CCurveFZ(const CCurve* pSource);
    // A copy with the kind's members but the significant points.
    explicit CCurveFZ(const CCurveFZ* pSource);
    ~CCurveFZ() override = default;

    const char* GetRuntimeClassName() const override { return "CCurveFZ"; }
    static CGraph* CreateObject();
    CString GetFileTitle() const override { return FILE_TITLE; }
    bool IsCurveFZ() const override { return true; }
    bool IsGenericCurve() const override { return false; }

    // Axis texts "Z[#x]" and "F[#y]", force constant 0, both flags off, "First Forward" "Yes".
    virtual void Reset();

    // Jump to contact, contact and forward zero force of the line; the zero-force index.
    int FindForwardSignificantPoints(int iLine);
    // Adhesion rupture, stability and backward zero force of the line; the zero-force index.
    int FindBackwardSignificantPoints(int iLine);
    // Where the angle of the five-point slope rises (falls) most over four points; the first of
    // equal ones, 0 for ten points or fewer or a line the curve does not have.
    int FindSlopeIncreaseIndex(int iLine) const;
    int FindSlopeDecreaseIndex(int iLine) const;
    // Where the line comes back to the zero-force baseline after the decrease index a and the
    // increase index b; always an index of the line. An empty baseline gives the search's start.
    int FindZeroForceIndex(int iLine, int a, int b) const;
    // Moves one point to the index under the mouse's x in a plot of the window size; a click
    // outside the plot's horizontal margins or an unknown marker or direction changes nothing.
    void PlaceSignificantPoint(int x, int iWidth, int iHeight, int iMarker, int iLine, int iDirection);
    // The three points of the direction as circles; points outside their line are left out.
    void DrawSignificantPoints(CDC* pDC, SIZE size, POINT origin, int iDirection, int iBackwardLine) const;
    // |slope| of a line fitted to part of line 0: between the fractions *pLower and *pUpper of the
    // X extent, or (without limits) from the lowest point on, whose range then comes back as
    // fractions. A fraction is measured from the smaller of the first and last X, as a plot draws
    // it. pBuffer holds twice the point count or is null. 0 for an extent of zero.
    double FitSlope(bool bUseLimits, double* pLower, double* pUpper, double* pBuffer) const;
    // Y of the first point of line 0 minus its smallest Y; 0 without points.
    double GetAdhesion() const;
    // The factor that takes a deflection of the unit into volts, which the calibration's factor is
    // per; 1 for a unit that is no voltage (a deflection in nm is taken as it stands).
    static double DeflectionToVolts(const CString& unit);
    // Whether the acquisition limited the force ("Limit Value" of "Limit Settings").
    bool HasLimitValue() const;
    // The indentation curve of this sample curve against the reference, the caller's: the sample's
    // force F against (F - Fref) / k, with volts turned into force by k c as the calibration stores
    // them. Null when the two differ in lines or points per line, neither header has a lever
    // constant, or there is no memory.
    CCurveFZ* CreateIndentationCurve(const CCurve* pReference) const;

    bool m_bShowSignificantPoints = false;
    bool m_bForceDistance = false;
    // The significant points are found by the calibration; -1 until then.
    int m_iContactPoint = -1;
    int m_iAdhesionRupturePoint = -1;
    int m_iJumpToContactPoint = -1;
    int m_iStabilityPoint = -1;
    int m_iForwardZeroForcePoint = -1;
    int m_iBackwardZeroForcePoint = -1;
    double m_lfForceConstant = 0.0;

private:
    // The slope-angle differences d(i) searched for the extreme; bLargest for the decrease search.
    int FindSlopeChangeIndex(int iLine, bool bLargest) const;
    // The point of the marker and direction codes, or null.
    int* SignificantPoint(int iMarker, int iDirection);
};
