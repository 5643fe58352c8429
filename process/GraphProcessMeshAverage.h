#pragma once

#include "foundation/RealPoint.h"
#include "platform/win/Array.h"
#include "platform/win/Point.h"
#include "process/GraphProcess.h"

class CImageSTM;

// "Mesh Average": every output pixel the mean of the input pixels at the same place in their own
// cell of a two-dimensional lattice. The lattice is an origin P0 and the ends P1, P2 of its two
// vectors, in the units of the image's X and Y amplitudes, or is found from the peaks of the
// image's auto-correlation around a clicked pixel. In cell mode one averaged unit cell comes out
// (its bounding box, the pixels outside the cell 0); periodic, an image of the input's size (or of
// nx x ny cell boxes).
class CGraphProcessMeshAverage : public CGraphProcess
{
public:
    static constexpr const char* NAME = "Mesh Average";

    // The view's click: the lattice is detected.
    CGraphProcessMeshAverage(bool bPeriodic, bool bAverageAll, int iClickedColumn, int iClickedRow);
    // The lattice dialog's lattice.
    CGraphProcessMeshAverage(bool bPeriodic, bool bAverageAll, const CRealPoint& p0, const CRealPoint& p1,
                             const CRealPoint& p2, const CArray<CPoint>& excluded, int nx, int ny);
    explicit CGraphProcessMeshAverage(const CGraphProcessMeshAverage* pOther);
    ~CGraphProcessMeshAverage() override = default;

    const char* GetRuntimeClassName() const override { return "CGraphProcessMeshAverage"; }
    CString GetName() const override { return NAME; }
    CGraphProcess* CreateClone() const override;
    // A lattice not found, or of coincident, collinear or non-finite points, records 2.
    void Process(CGraphProcessContextInterface* pContext) override;

    // The pixels (column, row) of the three highest blobs of the image above its half height
    // that make a lattice: the highest, the next, and the highest of the rest seen from the first
    // at an angle to the second between 15 and 150 degrees. False when any is missing.
    static bool FindLatticeCenters(const CImageSTM* pImage, int anColumns[3], int anRows[3]);
    bool IsCellExcluded(int p, int q) const;
    // A periodic result of columns x rows pixels from the lattice's origin, in place of the input's
    // size; 0, 0 keeps the input's size.
    void SetOutputSize(int columns, int rows);

    bool m_bPeriodic;
    CRealPoint m_P0;
    CRealPoint m_P1;
    CRealPoint m_P2;
    bool m_bAutoDetect;
    int m_iClickedColumn;
    int m_iClickedRow;
    bool m_bAverageAll;
    int m_nx;
    int m_ny;
    CArray<CPoint> m_arrExcluded;
    int m_iOutputColumns = 0;
    int m_iOutputRows = 0;
};
