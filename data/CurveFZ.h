#pragma once

#include "data/Curve.h"

// A force-distance curve: deflection against Z, usually a forward and a backward line.
class CCurveFZ : public CCurve
{
public:
    static constexpr const char* FILE_TITLE = "FZ curve file";
    static constexpr const char* DEFAULT_X_UNIT = "nm";
    static constexpr const char* DEFAULT_Y_UNIT = "V";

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
};
