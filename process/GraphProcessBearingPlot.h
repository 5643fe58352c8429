#pragma once

#include <vector>

#include "foundation/Measure.h"
#include "process/GraphProcess.h"

// "Bearing Plot": a curve of the area (or volume) of the surface below a series of heights, from
// the minimum height up towards the maximum in as many points as asked.
class CGraphProcessBearingPlot : public CGraphProcess
{
public:
    static constexpr const char* NAME = "Bearing Plot";
    enum _eMode : int
    {
        MODE_SURFACE = 0,
        MODE_IRONED_SURFACE = 1,
        MODE_FLOODED_VOLUME = 2,
        MODE_OCCUPIED_VOLUME = 3
    };

    CGraphProcessBearingPlot(const CString& heightUnit, const CMeasure& xSize, const CMeasure& ySize,
                             const CMeasure& minHeight, const CMeasure& maxHeight, int iNumberOfPoints,
                             const CString& areaUnit, const CString& volumeUnit, bool bPercentage, int iMode);
    explicit CGraphProcessBearingPlot(const CGraphProcessBearingPlot* pOther);
    ~CGraphProcessBearingPlot() override = default;

    const char* GetRuntimeClassName() const override { return "CGraphProcessBearingPlot"; }
    CString GetName() const override { return NAME; }
    CGraphProcess* CreateClone() const override;
    // A maximum height not above the minimum, or fewer than 2 points, record 3.
    void Process(CGraphProcessContextInterface* pContext) override;

    CString m_strHeightUnit;
    CMeasure m_XSize;
    CMeasure m_YSize;
    CMeasure m_MinHeight;
    CMeasure m_MaxHeight;
    int m_iNumberOfPoints;
    CString m_strAreaUnit;
    CString m_strVolumeUnit;
    bool m_bPercentage;
    int m_iMode;

private:
    std::vector<int> m_arrCount;
    std::vector<double> m_arrFlooded;
    std::vector<double> m_arrOccupied;
};
