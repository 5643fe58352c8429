#pragma once

#include <memory>
#include <vector>

#include "foundation/RealPoint.h"

class CAcquisitionPointsSettings;
class CParametersFile;

// The most points a user adds one by one; a grid may hold more.
inline constexpr int ACQUISITION_POINTS_MAX = 1000;
// The longest side of a grid: a million points, beyond which a run could not hold its curves.
inline constexpr int ACQUISITION_GRID_MAX_SIDE = 1000;

// The places on the live image where curves are taken, in nm about the scan centre (the scan
// square spans -size/2 to +size/2 on both axes), in the order the run visits them, with the
// colours they are drawn in.
class CAcquisitionPoints
{
public:
    CAcquisitionPoints();
    ~CAcquisitionPoints();
    CAcquisitionPoints(const CAcquisitionPoints&) = delete;
    CAcquisitionPoints& operator=(const CAcquisitionPoints&) = delete;

    int GetNumberOfPoints() const { return static_cast<int>(m_arrPoints.size()); }
    // (0, 0) outside the list.
    CRealPoint GetPoint(int i) const;
    void GetPoints(std::vector<CRealPoint>& arrPoints) const;
    void RemoveAll() { m_arrPoints.clear(); }
    // False, nothing added, once the list holds the most points.
    bool AddPoint(const CRealPoint& point);
    // iCount points from (x0, y0) to (x1, y1), both ends included; one point is the start alone,
    // fewer add nothing. False as soon as a point is refused.
    bool AddLine(double x0, double y0, double x1, double y1, int iCount);
    // iCount rows of iCount points going down from (x0, y0) by lfStep, the rows alternately to the
    // right and back, as one serpentine path. Nothing below 1; false, nothing added, for a side
    // above ACQUISITION_GRID_MAX_SIDE.
    bool AddGrid(int iCount, double x0, double y0, double lfStep);
    // Removes the points outside the scan square of that size, keeping the order of the rest.
    void RemoveOutside(double lfSize);
    // Every point from the third on lies, on both axes, at its index times the first step from the
    // first point, within 10 percent; always true for fewer than 3 points.
    bool IsRegularLine() const;
    // "Number of points" in "General", then "Position" in "Point 0", "Point 1" ...
    void Save(CParametersFile& file) const;
    // The file's points replace the list, up to the most points or the first missing one; those
    // outside the scan of that size are dropped.
    void Load(CParametersFile& file, double lfSize);

    CAcquisitionPointsSettings* GetSettings() const { return m_pSettings.get(); }

private:
    std::vector<CRealPoint> m_arrPoints;
    std::unique_ptr<CAcquisitionPointsSettings> m_pSettings;
};

// The points of the main channel viewer, which registers them while it lives; null otherwise.
CAcquisitionPoints* GetMainChannelViewerAcquisitionPoints();
void SetMainChannelViewerAcquisitionPoints(CAcquisitionPoints* pPoints);
