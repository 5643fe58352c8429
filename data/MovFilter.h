#pragma once

#include <cfloat>
#include <vector>

#include "data/LatticeCorrectionList.h"
#include "foundation/Measure.h"
#include "foundation/Mx.h"
#include "platform/win/Point.h"
#include "platform/win/Types.h"

class CImageMovie;
class CImageSTM;

// How a Fourier filter transforms each frame: the transform settings of the image's 2D FFT filter
// dialog (in the order of its lists) and what the filter gives back.
struct MovieFFTSettings_t
{
    int iNormalization = 0;
    int iFilter = 0;
    int iWindow = 0;
    int iDisplay = 0;
    int iFFTType = 0;
    int iKConvention = 0;
    int iOutput = 2;
};

// One processing step of a movie, applied again to every frame as it is loaded: the step keeps its
// parameters, never filtered pixels. Its kind number is the one the filters file stores; the
// kind selects which parameters are used. Per-frame parameters are indexed by the absolute frame
// index. Flooding and the Fourier filter
// keep work state of the last frame they processed, so a filter is applied to one frame at a time.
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
    // What a Fourier filter gives: the spectrum, the frame filtered, the filtered spectrum.
    static constexpr int FFT_OUTPUT_SPECTRUM = 1;
    static constexpr int FFT_OUTPUT_FILTERED = 2;
    static constexpr int FFT_OUTPUT_FILTERED_SPECTRUM = 3;
    // A flooding height not set yet: the first frame flooded sets it to its middle value.
    static constexpr double FLOODING_HEIGHT_NOT_SET = DBL_MAX;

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

    // Flooding: the pixels above the height (hills) or at or below it (holes) are marked and the
    // marked regions of at least the minimum size labelled; the frame becomes that label image.
    void SetFlooding(double lfHeight, bool bFindHills, bool bIgnoreBorders, int iMinUnits);
    double GetFloodingHeight() const { return m_lfFloodingHeight; }
    bool IsFindHills() const { return m_bFindHills; }
    bool IsIgnoreBorders() const { return m_bIgnoreBorders; }
    int GetMinUnits() const { return m_iMinUnits; }
    // The regions found in the last frame flooded.
    int GetNumberOfHoles() const { return m_iNumberOfHoles; }
    void SetNumberOfHoles(int iHoles) { m_iNumberOfHoles = iHoles; }

    // Lattice corrections: one list per frame, each correction resampling the frame through the
    // inverse of its affine map.
    void SetLatticeCorrections(std::vector<CLatticeCorrectionList> lists)
    {
        m_arrLatticeCorrections = std::move(lists);
    }
    const std::vector<CLatticeCorrectionList>& GetLatticeCorrections() const
    {
        return m_arrLatticeCorrections;
    }
    // The image in its natural order resampled through the inverse of the map x' = c4 x + c2 y +
    // c0, y' = c5 x + c3 y + c1 (bilinear, cells held at the border); FALSE, the values as they
    // were, for a map that cannot be inverted.
    static BOOL ApplyLatticeCorrection(const CLatticeCorrection& correction, CMx<double>& values);

    // Flatten: type 0 each line (a row or a column by the direction) less its fit of the subtract
    // type; type 3 the fit taken on the lowest part of the frame, the substrate proportion of it.
    // Another type leaves the frame as it is.
    static constexpr int FLATTEN_SIMPLE = 0;
    static constexpr int FLATTEN_SUBSTRATE = 3;
    void SetFlatten(int iFlattenType, int iSubtractType, int iDirection, double lfSubstrateProportion);
    int GetFlattenType() const { return m_iFlattenType; }
    int GetSubtractType() const { return m_iSubtractType; }
    int GetFlattenDirection() const { return m_iFlattenDirection; }
    double GetSubstrateProportion() const { return m_lfSubstrateProportion; }

    // Rotation by the angle in degrees; with bReduceCorners the frame keeps its size.
    void SetRotation(double lfAngle, bool bReduceCorners);
    double GetAngle() const { return m_lfAngle; }
    bool IsReduceCorners() const { return m_bReduceCorners; }

    // The Fourier filter: the transform of the given size with the settings, the mask (of the
    // transform's size, in the centred layout the spectrum shows) multiplied into it, and the
    // frame's lateral sizes the transform is scaled with. The filter keeps its own copy of the
    // mask. A mask of another size leaves the filter without one: frames then pass unchanged.
    void SetFFT(const MovieFFTSettings_t& settings, int iColumns, int iRows, const CMx<double>& mask,
                const CMeasure& xAmplitude, const CMeasure& yAmplitude);
    const MovieFFTSettings_t& GetFFTSettings() const { return m_sFFTSettings; }
    int GetFFTColumns() const { return m_iFFTColumns; }
    int GetFFTRows() const { return m_iFFTRows; }
    const CMx<double>& GetMask() const { return m_mxMask; }

    // The step on the frame matrix of the frame, in place; the matrix may take another size.
    // FALSE, the matrix unchanged, when the frame has no entry in a per-frame list (logged) or
    // memory runs out.
    BOOL Apply(int iFrame, CMx<double>& frame);

private:
    // The per-frame entry of the frame; false (logged) outside the list.
    template <class T> bool HasEntry(const std::vector<T>& list, int iFrame) const;
    void SubtractPlane(CMx<double>& frame, double lfOffset, float fPlaneX, float fPlaneY) const;
    static void Derive(CMx<double>& frame);
    static void Smooth(CMx<double>& frame);
    BOOL Cut(CMx<double>& frame) const;
    BOOL Redimension(CMx<double>& frame) const;
    BOOL Drift(int iFrame, CMx<double>& frame) const;
    BOOL Flood(CMx<double>& frame);
    BOOL Rotate(CMx<double>& frame) const;
    BOOL Flatten(CMx<double>& frame) const;
    BOOL CorrectLattice(int iFrame, CMx<double>& frame) const;
    BOOL FourierFilter(CMx<double>& frame) const;
    // The frame matrix in its natural column order into the image, and back.
    static BOOL UnmirrorInto(const CMx<double>& frame, CImageSTM& image);
    static BOOL MirrorFrom(const CMx<double>& values, CMx<double>& frame);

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
    double m_lfFloodingHeight = FLOODING_HEIGHT_NOT_SET;
    bool m_bFindHills = false;
    bool m_bIgnoreBorders = false;
    int m_iMinUnits = 0;
    int m_iNumberOfHoles = 0;
    double m_lfAngle = 0.0;
    bool m_bReduceCorners = false;
    int m_iFlattenType = FLATTEN_SIMPLE;
    int m_iSubtractType = 0;
    int m_iFlattenDirection = 0;
    double m_lfSubstrateProportion = 0.0;
    MovieFFTSettings_t m_sFFTSettings;
    int m_iFFTColumns = 0;
    int m_iFFTRows = 0;
    CMx<double> m_mxMask;
    CMeasure m_measureXAmplitude;
    CMeasure m_measureYAmplitude;
    std::vector<CLatticeCorrectionList> m_arrLatticeCorrections;
};
