#include "data/MovFilter.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "data/ImageMovie.h"
#include "data/ImageProcessMakers.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"

CMovFilter::CMovFilter(const CMovFilter& other, CImageMovie* pMovie)
    : m_iType(other.m_iType), m_pMovie(pMovie), m_lfScaleFactor(other.m_lfScaleFactor),
      m_arrOffsets(other.m_arrOffsets), m_arrPlaneX(other.m_arrPlaneX), m_arrPlaneY(other.m_arrPlaneY),
      m_fPlaneX(other.m_fPlaneX), m_fPlaneY(other.m_fPlaneY), m_lfMaximum(other.m_lfMaximum),
      m_lfMinimum(other.m_lfMinimum), m_iFirstColumn(other.m_iFirstColumn), m_iFirstRow(other.m_iFirstRow),
      m_iTargetColumns(other.m_iTargetColumns), m_iTargetRows(other.m_iTargetRows),
      m_arrDisplacements(other.m_arrDisplacements), m_iPadding(other.m_iPadding),
      m_lfFloodingHeight(other.m_lfFloodingHeight), m_bFindHills(other.m_bFindHills),
      m_bIgnoreBorders(other.m_bIgnoreBorders), m_iMinUnits(other.m_iMinUnits),
      m_iNumberOfHoles(other.m_iNumberOfHoles), m_lfAngle(other.m_lfAngle),
      m_bReduceCorners(other.m_bReduceCorners), m_iFlattenType(other.m_iFlattenType),
      m_iSubtractType(other.m_iSubtractType), m_iFlattenDirection(other.m_iFlattenDirection),
      m_lfSubstrateProportion(other.m_lfSubstrateProportion), m_sFFTSettings(other.m_sFFTSettings),
      m_iFFTColumns(other.m_iFFTColumns), m_iFFTRows(other.m_iFFTRows), m_mxMask(other.m_mxMask),
      m_measureXAmplitude(other.m_measureXAmplitude), m_measureYAmplitude(other.m_measureYAmplitude),
      m_arrLatticeCorrections(other.m_arrLatticeCorrections)
{
}

void CMovFilter::SetFlooding(double lfHeight, bool bFindHills, bool bIgnoreBorders, int iMinUnits)
{
    m_lfFloodingHeight = lfHeight;
    m_bFindHills = bFindHills;
    m_bIgnoreBorders = bIgnoreBorders;
    m_iMinUnits = iMinUnits;
}

void CMovFilter::SetFlatten(int iFlattenType, int iSubtractType, int iDirection, double lfSubstrateProportion)
{
    m_iFlattenType = iFlattenType;
    m_iSubtractType = iSubtractType;
    m_iFlattenDirection = iDirection;
    m_lfSubstrateProportion = lfSubstrateProportion;
}

void CMovFilter::SetRotation(double lfAngle, bool bReduceCorners)
{
    m_lfAngle = lfAngle;
    m_bReduceCorners = bReduceCorners;
}

void CMovFilter::SetFFT(const MovieFFTSettings_t& settings, int iColumns, int iRows, const CMx<double>& mask,
                        const CMeasure& xAmplitude, const CMeasure& yAmplitude)
{
    m_sFFTSettings = settings;
    m_iFFTColumns = iColumns;
    m_iFFTRows = iRows;
    m_measureXAmplitude = xAmplitude;
    m_measureYAmplitude = yAmplitude;
    if (mask.GetWidth() == iColumns && mask.GetHeight() == iRows && iColumns > 0 && iRows > 0)
        m_mxMask = mask;
    else
    {
        LogMessage("[CMovFilter::SetFFT] A mask of %d x %d for a transform of %d x %d: frames pass unchanged",
                   mask.GetWidth(), mask.GetHeight(), iColumns, iRows);
        m_mxMask = CMx<double>();
    }
}

void CMovFilter::SetPlane(std::vector<double> offsets, float fPlaneX, float fPlaneY)
{
    m_arrOffsets = std::move(offsets);
    m_fPlaneX = fPlaneX;
    m_fPlaneY = fPlaneY;
}

void CMovFilter::SetGlobalPlane(const std::vector<float>& offsets, std::vector<float> planeX,
                                std::vector<float> planeY)
{
    m_arrOffsets.assign(offsets.begin(), offsets.end());
    m_arrPlaneX = std::move(planeX);
    m_arrPlaneY = std::move(planeY);
}

void CMovFilter::SetLimits(double lfMaximum, double lfMinimum)
{
    m_lfMaximum = lfMaximum;
    m_lfMinimum = lfMinimum;
}

void CMovFilter::SetTargetSize(int iRows, int iColumns)
{
    m_iTargetRows = iRows;
    m_iTargetColumns = iColumns;
}

void CMovFilter::SetZoomRectangle(int x1, int y1, int x2, int y2)
{
    m_iFirstColumn = std::min(x1, x2);
    m_iFirstRow = std::min(y1, y2);
    m_iTargetColumns = std::abs(x2 - x1) + 1;
    m_iTargetRows = std::abs(y2 - y1) + 1;
}

void CMovFilter::SetDriftCorrection(std::vector<CPoint> displacements, int iColumns, int iRows, int iPadding)
{
    m_arrDisplacements = std::move(displacements);
    m_iTargetColumns = iColumns;
    m_iTargetRows = iRows;
    m_iPadding = iPadding;
}

template <class T> bool CMovFilter::HasEntry(const std::vector<T>& list, int iFrame) const
{
    if (iFrame >= 0 && static_cast<size_t>(iFrame) < list.size())
        return true;
    LogMessage("[CMovFilter::Apply] Frame %d has no entry among the %d of a filter of kind %d", iFrame,
               static_cast<int>(list.size()), m_iType);
    return false;
}

BOOL CMovFilter::Apply(int iFrame, CMx<double>& frame)
{
    const int w = frame.GetWidth();
    const int h = frame.GetHeight();
    if (w <= 0 || h <= 0)
        return TRUE;
    switch (m_iType)
    {
    case KIND_OFFSET:
        if (!HasEntry(m_arrOffsets, iFrame))
            return FALSE;
        SubtractPlane(frame, m_arrOffsets[iFrame], 0.0f, 0.0f);
        return TRUE;
    case KIND_PLANE:
        if (!HasEntry(m_arrOffsets, iFrame))
            return FALSE;
        SubtractPlane(frame, m_arrOffsets[iFrame], m_fPlaneX, m_fPlaneY);
        return TRUE;
    case KIND_PLANE_PER_FRAME:
        if (!HasEntry(m_arrOffsets, iFrame) || !HasEntry(m_arrPlaneX, iFrame) ||
            !HasEntry(m_arrPlaneY, iFrame))
            return FALSE;
        SubtractPlane(frame, m_arrOffsets[iFrame], m_arrPlaneX[iFrame], m_arrPlaneY[iFrame]);
        return TRUE;
    case KIND_DERIVATIVE:
        // A frame of fewer than three columns has no difference over two neighbours.
        if (w >= 3)
            Derive(frame);
        return TRUE;
    case KIND_EQUALIZE:
        for (int y = 0; y < h; ++y)
            for (double* p = frame[y]; p != frame[y] + w; ++p)
                *p = std::max(std::min(*p, m_lfMaximum), m_lfMinimum);
        return TRUE;
    case KIND_REVERSE:
        for (int y = 0; y < h; ++y)
            for (double* p = frame[y]; p != frame[y] + w; ++p)
                *p = -*p;
        return TRUE;
    case KIND_SMOOTH:
        Smooth(frame);
        return TRUE;
    case KIND_CUT:
        return Cut(frame);
    case KIND_REDIMENSION:
        return Redimension(frame);
    case KIND_SCALE:
        for (int y = 0; y < h; ++y)
            for (double* p = frame[y]; p != frame[y] + w; ++p)
                *p *= m_lfScaleFactor;
        return TRUE;
    case KIND_DRIFT:
        return Drift(iFrame, frame);
    case KIND_FLOODING:
        return Flood(frame);
    case KIND_ROTATE:
        return Rotate(frame);
    case KIND_FFT:
        return FourierFilter(frame);
    case KIND_FLATTEN:
        return Flatten(frame);
    case KIND_LATTICE:
        return CorrectLattice(iFrame, frame);
    default:
        return TRUE;
    }
}

void CMovFilter::SubtractPlane(CMx<double>& frame, double lfOffset, float fPlaneX, float fPlaneY) const
{
    const int w = frame.GetWidth();
    for (int y = 0; y < frame.GetHeight(); ++y)
    {
        double* pRow = frame[y];
        const double lfRowOffset = lfOffset + static_cast<double>(fPlaneY) * y;
        for (int x = 0; x < w; ++x)
            pRow[x] -= lfRowOffset + static_cast<double>(fPlaneX) * x;
    }
}

void CMovFilter::Derive(CMx<double>& frame)
{
    const int w = frame.GetWidth();
    std::vector<double> source(static_cast<size_t>(w));
    for (int y = 0; y < frame.GetHeight(); ++y)
    {
        double* pRow = frame[y];
        std::copy(pRow, pRow + w, source.begin());
        pRow[0] = source[2] - source[0];
        for (int x = 1; x < w - 1; ++x)
            pRow[x] = source[x + 1] - source[x - 1];
        pRow[w - 1] = source[w - 1] - source[w - 3];
    }
}

void CMovFilter::Smooth(CMx<double>& frame)
{
    const int w = frame.GetWidth();
    const int h = frame.GetHeight();
    // Three source rows at a time: the one above, the row itself and the one below, edges repeated.
    std::vector<double> above(frame[0], frame[0] + w);
    std::vector<double> here(frame[0], frame[0] + w);
    std::vector<double> below(w);
    for (int y = 0; y < h; ++y)
    {
        const double* pNext = frame[std::min(y + 1, h - 1)];
        std::copy(pNext, pNext + w, below.begin());
        double* pRow = frame[y];
        for (int x = 0; x < w; ++x)
        {
            const int xl = std::max(x - 1, 0);
            const int xr = std::min(x + 1, w - 1);
            pRow[x] = (above[xl] + above[x] + above[xr] + here[xl] + here[x] + here[xr] + below[xl] +
                       below[x] + below[xr]) /
                      9.0;
        }
        above.swap(here);
        here.swap(below);
    }
}

BOOL CMovFilter::Cut(CMx<double>& frame) const
{
    // The rectangle is clipped to the frame; a rectangle wholly outside leaves the frame as it is.
    const int x0 = std::max(m_iFirstColumn, 0);
    const int y0 = std::max(m_iFirstRow, 0);
    const long long llX1 =
        std::min<long long>(static_cast<long long>(m_iFirstColumn) + m_iTargetColumns, frame.GetWidth());
    const long long llY1 =
        std::min<long long>(static_cast<long long>(m_iFirstRow) + m_iTargetRows, frame.GetHeight());
    if (llX1 <= x0 || llY1 <= y0)
        return TRUE;
    CMx<double> kept = frame.GetSubMatrix(x0, y0, static_cast<int>(llX1 - x0), static_cast<int>(llY1 - y0));
    if (kept.GetWidth() == 0)
        return FALSE;
    frame = kept;
    return frame.GetWidth() > 0 ? TRUE : FALSE;
}

BOOL CMovFilter::Redimension(CMx<double>& frame) const
{
    if (m_iTargetColumns < 1 || m_iTargetRows < 1 || m_iTargetColumns > MAX_SIDE || m_iTargetRows > MAX_SIDE)
        return TRUE;
    CMx<double> target;
    if (!target.SetSize(m_iTargetColumns, m_iTargetRows) ||
        !frame.ResampleLinearInto(target, 1, frame.GetHeight(), 1, frame.GetWidth()))
        return FALSE;
    frame = target;
    return frame.GetWidth() == m_iTargetColumns ? TRUE : FALSE;
}

BOOL CMovFilter::Drift(int iFrame, CMx<double>& frame) const
{
    if (!HasEntry(m_arrDisplacements, iFrame))
        return FALSE;
    if (m_iTargetColumns < 1 || m_iTargetRows < 1 || m_iTargetColumns > MAX_SIDE || m_iTargetRows > MAX_SIDE)
        return TRUE;
    // The frame's own range, not its stored extremes: those are of the padded canvas once the
    // extremes are refreshed through this filter, and the fill would drift with every refresh.
    double lfMaximum = frame[0][0];
    double lfMinimum = frame[0][0];
    if (m_pMovie && m_pMovie->IsFitPaletteToMovie())
    {
        lfMaximum = m_pMovie->GetMaximum();
        lfMinimum = m_pMovie->GetMinimum();
    }
    else
        for (int y = 0; y < frame.GetHeight(); ++y)
            for (const double* p = frame[y]; p != frame[y] + frame.GetWidth(); ++p)
            {
                lfMaximum = std::max(lfMaximum, *p);
                lfMinimum = std::min(lfMinimum, *p);
            }
    double lfFill = (lfMaximum + lfMinimum) * 0.5;
    if (m_iPadding == PADDING_MINIMUM)
        lfFill = lfMinimum;
    else if (m_iPadding == PADDING_MAXIMUM)
        lfFill = lfMaximum;
    CMx<double> canvas;
    if (!canvas.SetSize(m_iTargetColumns, m_iTargetRows) || canvas.GetWidth() != m_iTargetColumns)
        return FALSE;
    canvas.Fill(lfFill);
    const long long dx = m_arrDisplacements[iFrame].x;
    const long long dy = m_arrDisplacements[iFrame].y;
    for (int y = 0; y < frame.GetHeight(); ++y)
    {
        const long long ty = y + dy;
        if (ty < 0 || ty >= m_iTargetRows)
            continue;
        for (int x = 0; x < frame.GetWidth(); ++x)
        {
            const long long tx = x + dx;
            if (tx >= 0 && tx < m_iTargetColumns)
                canvas[static_cast<int>(ty)][static_cast<int>(tx)] = frame[y][x];
        }
    }
    frame = canvas;
    return TRUE;
}

BOOL CMovFilter::UnmirrorInto(const CMx<double>& frame, CImageSTM& image)
{
    const int w = frame.GetWidth();
    const int h = frame.GetHeight();
    image.SetSize(h, w);
    if (image.GetColumns() != w || image.GetRows() != h)
        return FALSE;
    for (int y = 0; y < h; ++y)
        std::reverse_copy(frame[y], frame[y] + w, image.m_mxData[y]);
    return TRUE;
}

BOOL CMovFilter::MirrorFrom(const CMx<double>& values, CMx<double>& frame)
{
    const int w = values.GetWidth();
    const int h = values.GetHeight();
    if (!frame.SetSize(w, h) || frame.GetWidth() != w || frame.GetHeight() != h)
        return FALSE;
    for (int y = 0; y < h; ++y)
        std::reverse_copy(values[y], values[y] + w, frame[y]);
    return TRUE;
}

BOOL CMovFilter::Flood(CMx<double>& frame)
{
    // The labels follow the image's scan order, so the frame is flooded in its natural order.
    CImageSTM image;
    if (!UnmirrorInto(frame, image))
        return FALSE;
    image.UpdateLimits();
    int iUnits = 0;
    image.MarkThreshold(&iUnits, &m_lfFloodingHeight, &image,
                        m_bFindHills ? CImageSTM::FLOOD_HILLS : CImageSTM::FLOOD_HOLES);
    const int iFound = image.FindHoles(m_bIgnoreBorders, m_iMinUnits, iUnits, false);
    if (iFound == CImageSTM::FIND_HOLES_NO_MEMORY)
        return FALSE;
    m_iNumberOfHoles = std::max(iFound, 0);
    return MirrorFrom(image.m_mxData, frame);
}

BOOL CMovFilter::Rotate(CMx<double>& frame) const
{
    CImageSTM image;
    if (!UnmirrorInto(frame, image))
        return FALSE;
    if (m_pMovie)
    {
        image.SetMaximum(m_pMovie->GetMaximum());
        image.SetMinimum(m_pMovie->GetMinimum());
    }
    else
        image.UpdateLimits();
    std::unique_ptr<CImageSTM> pRotated(image.RotateByAngle(m_lfAngle, false, m_bReduceCorners));
    if (!pRotated || pRotated->GetColumns() < 1 || pRotated->GetRows() < 1)
    {
        LogMessage("[CMovFilter::Rotate] The rotation by %g degrees made no image", m_lfAngle);
        return FALSE;
    }
    return MirrorFrom(pRotated->m_mxData, frame);
}

BOOL CMovFilter::Flatten(CMx<double>& frame) const
{
    if (m_iFlattenType != FLATTEN_SIMPLE && m_iFlattenType != FLATTEN_SUBSTRATE)
        return TRUE;
    CImageSTM image;
    if (!UnmirrorInto(frame, image))
        return FALSE;
    image.UpdateLimits();
    ImageProcessArguments_t arguments;
    arguments.iFirst = m_iSubtractType;
    arguments.iSecond = m_iFlattenDirection;
    arguments.lfSubstrateProportion = m_lfSubstrateProportion;
    const std::unique_ptr<CGraph> pOutput(RunImageProcess(
        m_iFlattenType == FLATTEN_SIMPLE ? IMAGE_PROCESS_FLATTEN_SIMPLE : IMAGE_PROCESS_FLATTEN_SUBSTRATE,
        &image, arguments, false));
    const auto* pFlat = dynamic_cast<const CImageSTM*>(pOutput.get());
    if (!pFlat || pFlat->GetColumns() != image.GetColumns() || pFlat->GetRows() != image.GetRows())
    {
        LogMessage("[CMovFilter::Flatten] The flatten of type %d made no frame", m_iFlattenType);
        return FALSE;
    }
    return MirrorFrom(pFlat->m_mxData, frame);
}

BOOL CMovFilter::FourierFilter(CMx<double>& frame) const
{
    // A filter without its mask (as a filters file gives it back) leaves the frames as they are.
    if (m_iFFTColumns < 1 || m_iFFTRows < 1 || m_mxMask.GetWidth() != m_iFFTColumns ||
        m_mxMask.GetHeight() != m_iFFTRows)
        return TRUE;
    CImageSTM image;
    if (!UnmirrorInto(frame, image))
        return FALSE;
    // Frames without lateral sizes are transformed as measured in pixels, as the dialog does.
    const auto Sized = [](const CMeasure& amplitude, int n)
    {
        const double lfValue = amplitude.GetValue("");
        return lfValue != 0.0 && std::isfinite(lfValue) ? amplitude : CMeasure(n, "a.u.");
    };
    image.SetXAmplitude(Sized(m_measureXAmplitude, frame.GetWidth()));
    image.SetYAmplitude(Sized(m_measureYAmplitude, frame.GetHeight()));
    CMx<double> real;
    CMx<double> imaginary;
    CMx<double> workReal;
    CMx<double> workImaginary;
    if (!image.PrepareFFT(real, imaginary, workReal, workImaginary, m_sFFTSettings.iFFTType, m_iFFTColumns,
                          m_iFFTRows, true))
        return FALSE;
    const int iOutput = m_sFFTSettings.iOutput;
    if (iOutput != FFT_OUTPUT_SPECTRUM)
        for (int r = 0; r < m_iFFTRows; ++r)
        {
            const double* pMask = m_mxMask[r];
            for (int c = 0; c < m_iFFTColumns; ++c)
            {
                real[r][c] *= pMask[c];
                imaginary[r][c] *= pMask[c];
            }
        }
    if (iOutput == FFT_OUTPUT_SPECTRUM || iOutput == FFT_OUTPUT_FILTERED_SPECTRUM)
    {
        CImageSTM spectrum;
        spectrum.ComputeFFTImage(real, imaginary, spectrum.m_mxData, m_sFFTSettings.iNormalization,
                                 m_sFFTSettings.iFFTType, m_sFFTSettings.iKConvention, &image,
                                 CImageSTM::GetFFTValueFunction(m_sFFTSettings.iDisplay));
        if (spectrum.GetColumns() != m_iFFTColumns || spectrum.GetRows() != m_iFFTRows)
            return FALSE;
        const double lfFactor = CImageSTM::GetFFTDisplayFactor(
            m_sFFTSettings.iDisplay, m_sFFTSettings.iFFTType, image.GetXAmplitude().GetValue(""),
            image.GetYAmplitude().GetValue(""), m_iFFTRows, m_iFFTColumns);
        if (lfFactor != 1.0)
            for (int r = 0; r < m_iFFTRows; ++r)
                for (double* p = spectrum.m_mxData[r]; p != spectrum.m_mxData[r] + m_iFFTColumns; ++p)
                    *p *= lfFactor;
        return MirrorFrom(spectrum.m_mxData, frame);
    }
    if (!CImageMovie::SwapFFTQuadrants(workReal, workImaginary, m_iFFTColumns, m_iFFTRows, real, imaginary) ||
        !CImageSTM::InverseFFT(workReal, workImaginary, true))
        return FALSE;
    const int w = frame.GetWidth();
    for (int y = 0; y < frame.GetHeight() && y < m_iFFTRows; ++y)
        for (int x = 0; x < w && x < m_iFFTColumns; ++x)
            frame[y][w - 1 - x] = workReal[y][x];
    return TRUE;
}

BOOL CMovFilter::ApplyLatticeCorrection(const CLatticeCorrection& correction, CMx<double>& values)
{
    const double* c = correction.m_lfCoefficients;
    // x' = a x + b y + c0, y' = d x + e y + c1.
    const double a = c[4];
    const double b = c[2];
    const double d = c[5];
    const double e = c[3];
    const double lfDeterminant = a * e - b * d;
    if (lfDeterminant == 0.0 || !std::isfinite(lfDeterminant))
    {
        LogMessage("[CMovFilter::ApplyLatticeCorrection] The map (%g %g %g %g %g %g) has no inverse", c[0],
                   c[1], c[2], c[3], c[4], c[5]);
        return FALSE;
    }
    const CMx<double> source = values;
    const int w = source.GetWidth();
    const int h = source.GetHeight();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const double dx = x - c[0];
            const double dy = y - c[1];
            const double sx = std::clamp((e * dx - b * dy) / lfDeterminant, 0.0, w - 1.0);
            const double sy = std::clamp((-d * dx + a * dy) / lfDeterminant, 0.0, h - 1.0);
            const int x0 = std::min(static_cast<int>(sx), std::max(w - 2, 0));
            const int y0 = std::min(static_cast<int>(sy), std::max(h - 2, 0));
            const int x1 = std::min(x0 + 1, w - 1);
            const int y1 = std::min(y0 + 1, h - 1);
            const double fx = sx - x0;
            const double fy = sy - y0;
            values[y][x] = (source[y0][x0] * (1 - fx) + source[y0][x1] * fx) * (1 - fy) +
                           (source[y1][x0] * (1 - fx) + source[y1][x1] * fx) * fy;
        }
    return TRUE;
}

BOOL CMovFilter::CorrectLattice(int iFrame, CMx<double>& frame) const
{
    if (!HasEntry(m_arrLatticeCorrections, iFrame))
        return FALSE;
    CImageSTM image;
    if (!UnmirrorInto(frame, image))
        return FALSE;
    const CLatticeCorrectionList& list = m_arrLatticeCorrections[static_cast<size_t>(iFrame)];
    for (int i = 0; i < list.GetCount(); ++i)
        ApplyLatticeCorrection(list.GetAt(i), image.m_mxData);
    return MirrorFrom(image.m_mxData, frame);
}
