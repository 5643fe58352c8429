#pragma once

#include "data/Curve.h"
#include "foundation/ObjectWithMutex.h"

// One signal of a force-clamp run: raw 16-bit samples at a fixed rate. It has no kind of its
// own: it is saved and read back as a generic curve.
class CCurveForceClamp : public CCurve
{
public:
    static constexpr const char* CLAMP_MUTEX_NAME = "Force Clamp Curve";

    // Axis texts name + "[#x]" and name + "[#y]"; rate -1, scale 1, no buffer.
    CCurveForceClamp(CString yName, CString yUnit, CString xName, CString xUnit, int iDrawingKind);
    // A copy of another force-clamp curve: its points, rate and scale, and a lock of its own. The
    // raw samples stay with the curve whose run recorded them.
    explicit CCurveForceClamp(const CCurveForceClamp* pSource);
    ~CCurveForceClamp() override;

    const char* GetRuntimeClassName() const override { return "CCurveForceClamp"; }
    static CGraph* CreateObject();
    bool IsGenericCurve() const override { return false; }

    void SetSampleRate(double lfRate) { m_lfSampleRate = lfRate; }
    double GetSampleRate() const { return m_lfSampleRate; }
    void SetScale(double lfScale) { m_lfScale = lfScale; }
    double GetScale() const { return m_lfScale; }

protected:
    // Taken before the curve's own lock; guards the buffer and the decimated view.
    CObjectWithMutex m_clampLock;
    double m_lfSampleRate = -1.0;
    short* m_pSamples = nullptr;
    int m_iCapacity = 0;
    int m_iStoredSamples = 0;
    double m_lfScale = 1.0;
};
