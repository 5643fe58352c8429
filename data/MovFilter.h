#pragma once

#include <vector>

#include "foundation/Mx.h"
#include "platform/win/Point.h"
#include "platform/win/Types.h"

class CImageMovie;

// One processing step of a movie, applied again to every frame as it is loaded: the step keeps its
// parameters, never filtered pixels. Its kind number is the one the filters file stores; the
// kind selects which parameters are used. Per-frame parameters are indexed by the absolute frame
// index. Kinds whose processes are not part of the program (rotation, flooding, flatten, lattice
// corrections, the Fourier filter) leave the frame as it is.
class CMovFilter
{
public:
    static constexpr int KIND_OFFSET = 1;
    static constexpr int KIND_PLANE = 2;
    static constexpr int KIND_DERIVATIVE = 3;
    static constexpr int KIND_EQUALIZE = 4;
    static constexpr int KIND_REVERSE = 5;
    static constexpr int KIND_SMOOTH = 6;
    static constexpr int KIND_CUT = 7;
    static constexpr int KIND_REDIMENSION = 8;
    static constexpr int KIND_PLANE_PER_FRAME = 9;
    static constexpr int KIND_ROTATE = 10;
    static constexpr int KIND_FLOODING = 11;
    static constexpr int KIND_SCALE = 12;
    static constexpr int KIND_DRIFT = 13;
    static constexpr int KIND_FLATTEN = 14;
    static constexpr int KIND_LATTICE = 15;
    static constexpr int KIND_FFT = 16;
    static constexpr int FIRST_KIND = 1;
    static constexpr int LAST_KIND = 16;
    // The largest side a cut, redimension or drift canvas may take.
    static constexpr int MAX_SIDE = 16384;
    // Fill of the uncovered drift canvas.
    static constexpr int PADDING_MINIMUM = -1;
    static constexpr int PADDING_MIDDLE = 0;
    static constexpr int PADDING_MAXIMUM = 1;

    CMovFilter(int iKind, CImageMovie* pMovie) : m_iType(iKind), m_pMovie(pMovie) {}
    // The other's kind and parameters, bound to the given movie.
    CMovFilter(const CMovFilter& other, CImageMovie* pMovie);
    CMovFilter(const CMovFilter&) = delete;
    CMovFilter& operator=(const CMovFilter&) = delete;
    virtual ~CMovFilter() = default;

    int GetType() const { return m_iType; }
    CImageMovie* GetMovie() const { return m_pMovie; }
    double GetScaleFactor() const { return m_lfScaleFactor; }
    void SetScaleFactor(double lfFactor) { m_lfScaleFactor = lfFactor; }

    const std::vector<double>& GetOffsets() const { return m_arrOffsets; }
    void SetOffsets(std::vector<double> offsets) { m_arrOffsets = std::move(offsets); }
    float GetPlaneX() const { return m_fPlaneX; }
    float GetPlaneY() const { return m_fPlaneY; }
    void SetPlane(std::vector<double> offsets, float fPlaneX, float fPlaneY);
    const std::vector<float>& GetPlanesX() const { return m_arrPlaneX; }
    const std::vector<float>& GetPlanesY() const { return m_arrPlaneY; }
    void SetGlobalPlane(const std::vector<float>& offsets, std::vector<float> planeX,
                        std::vector<float> planeY);
    double GetMaximum() const { return m_lfMaximum; }
    double GetMinimum() const { return m_lfMinimum; }
    void SetLimits(double lfMaximum, double lfMinimum);
    int GetFirstColumn() const { return m_iFirstColumn; }
    int GetFirstRow() const { return m_iFirstRow; }
    int GetTargetColumns() const { return m_iTargetColumns; }
    int GetTargetRows() const { return m_iTargetRows; }
    void SetTargetSize(int iRows, int iColumns);
    // The first column and row are the smaller corners; the size spans both corners.
    void SetZoomRectangle(int x1, int y1, int x2, int y2);
    const std::vector<CPoint>& GetDisplacements() const { return m_arrDisplacements; }
    int GetPadding() const { return m_iPadding; }
    void SetDriftCorrection(std::vector<CPoint> displacements, int iColumns, int iRows, int iPadding);

    // The step on the frame matrix of the frame, in place; the matrix may take another size.
    // FALSE, the matrix unchanged, when the frame has no entry in a per-frame list (logged) or
    // memory runs out.
    BOOL Apply(int iFrame, CMx<double>& frame) const;

private:
    // The per-frame entry of the frame; false (logged) outside the list.
    template <class T> bool HasEntry(const std::vector<T>& list, int iFrame) const;
    void SubtractPlane(CMx<double>& frame, double lfOffset, float fPlaneX, float fPlaneY) const;
    static void Derive(CMx<double>& frame);
    static void Smooth(CMx<double>& frame);
    BOOL Cut(CMx<double>& frame) const;
    BOOL Redimension(CMx<double>& frame) const;
    BOOL Drift(int iFrame, CMx<double>& frame) const;

    int m_iType;
    CImageMovie* m_pMovie;
    double m_lfScaleFactor = 1.0;
    std::vector<double> m_arrOffsets;
    std::vector<float> m_arrPlaneX;
    std::vector<float> m_arrPlaneY;
    float m_fPlaneX = 0.0f;
    float m_fPlaneY = 0.0f;
    double m_lfMaximum = 0.0;
    double m_lfMinimum = 0.0;
    int m_iFirstColumn = 0;
    int m_iFirstRow = 0;
    int m_iTargetColumns = 0;
    int m_iTargetRows = 0;
    std::vector<CPoint> m_arrDisplacements;
    int m_iPadding = PADDING_MIDDLE;
};
