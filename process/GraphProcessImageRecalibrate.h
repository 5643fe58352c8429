#pragma once

#include "foundation/MeasurePair.h"
#include "process/GraphProcess.h"

// "Recalibrate" of an image: new lateral sizes and origins and a new height scale, the shape kept.
// Each axis pair is either a factor (turning the old unit into the new one) and an offset in the
// new unit (flag false), or the new minimum and maximum (flag true).
class CGraphProcessImageRecalibrate : public CGraphProcess
{
public:
    static constexpr const char* NAME = "Recalibrate";
    // m_iRelativeZ: what becomes of the copy's "Relative Z value".
    static constexpr int RELATIVE_Z_RELATIVE = 0;
    static constexpr int RELATIVE_Z_ABSOLUTE = 1;
    static constexpr int RELATIVE_Z_DEFAULT = 2;

    CGraphProcessImageRecalibrate(const MeasurePair_t& x, const MeasurePair_t& y, const MeasurePair_t& z,
                                  int iRelativeZ, bool bSquarePixels);
    explicit CGraphProcessImageRecalibrate(const CGraphProcessImageRecalibrate* pOther);
    ~CGraphProcessImageRecalibrate() override = default;

    const char* GetRuntimeClassName() const override { return "CGraphProcessImageRecalibrate"; }
    CString GetName() const override { return NAME; }
    CGraphProcess* CreateClone() const override;
    void Process(CGraphProcessContextInterface* pContext) override;

    // The new offset and extent of an axis from its pair and its old offset and extent.
    static void ComputeAxis(const MeasurePair_t& axis, const CMeasure& oldOffset,
                            const CMeasure& oldAmplitude, CMeasure& newOffset, CMeasure& newAmplitude);
    // The title with its size annotation "(X x Y)" put in or replaced.
    static CString AnnotateTitle(const CString& title, const CMeasure& xAmplitude,
                                 const CMeasure& yAmplitude);

    MeasurePair_t m_X;
    MeasurePair_t m_Y;
    MeasurePair_t m_Z;
    int m_iRelativeZ;
    bool m_bSquarePixels;
};
