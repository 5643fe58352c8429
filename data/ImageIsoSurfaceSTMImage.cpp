#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "data/ImageIsoSurface.h"
#include "data/ImageSTM.h"
#include "foundation/GeometryHelpers.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProgressInterface.h"

namespace
{
constexpr const char* ANGSTROM = "\xC5";
constexpr const char* ANGSTROM_PER_VOLT = "\xC5/V";
constexpr double SMALLEST_SIZE = 1e-6;

// A grid node and the weight of the next one along one periodic axis.
struct AxisNodes_t
{
    int iLower;
    int iUpper;
    double t;
};

AxisNodes_t Nodes(double lfFraction, int n)
{
    const double d = n * lfFraction;
    const double lfFloor = std::floor(d);
    auto wrap = [n](double index)
    {
        const double wrapped = std::fmod(index, static_cast<double>(n));
        return static_cast<int>(wrapped < 0.0 ? wrapped + n : wrapped);
    };
    return {wrap(lfFloor), wrap(lfFloor + 1.0), d - lfFloor};
}
} // namespace

CImageSTM* CImageIsoSurface::CreateSTMTypeImage(double lfIsoValue, double lfSize, int iPoints,
                                                BOOL bFillDeepHoles) const
{
    // The scan square's sides A = (s, 0, 0) and B = (0, s, 0).
    const double lfLengthA = std::fabs(lfSize);
    const double lfLengthB = std::fabs(lfSize);
    double matrix[9];
    double inverse[9];
    GetAngstromMatrix(matrix);
    Inverse3x3(matrix, inverse);
    const bool bSingular = std::any_of(inverse, inverse + 9, [](double v) { return !std::isfinite(v); });
    if (!(lfLengthA >= SMALLEST_SIZE) || !(lfLengthB >= SMALLEST_SIZE) || bSingular || !m_pfData)
    {
        LogMessage("[CImageIsoSurface::CreateSTMTypeImage] Size %g, %s cell, %s data: no image", lfSize,
                   bSingular ? "a singular" : "a regular", m_pfData ? "with" : "without");
        ShowMessage("Vector has zero size");
        return nullptr;
    }
    const int nColumns = std::max(iPoints, 1);
    const int nRows = std::max(2, static_cast<int>(nColumns * lfLengthB / lfLengthA));
    const double lfColumnStep = nColumns < 2 ? 0.0 : 1.0 / (nColumns - 1);
    const double lfRowStep = 1.0 / (nRows - 1);
    std::vector<double> heights;
    try
    {
        heights.assign(static_cast<std::size_t>(nRows) * nColumns, 0.0);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CImageIsoSurface::CreateSTMTypeImage] No memory for %d x %d heights", nRows, nColumns);
        return nullptr;
    }
    const double lfLayer = m_fV3[2] / static_cast<double>(m_iNz);
    std::unique_ptr<CProgressInterface> pProgress = MakeProgress("Calculating STM isosurface", nColumns);
    double u = 0.0;
    for (int i = 0; i < nColumns; ++i, u += lfColumnStep)
    {
        double v = 0.0;
        for (int j = 0; j < nRows; ++j, v += lfRowStep)
        {
            const double p[3] = {u * lfSize, v * lfSize, 0.0};
            double f[3];
            for (int r = 0; r < 3; ++r)
                f[r] = inverse[3 * r] * p[0] + inverse[3 * r + 1] * p[1] + inverse[3 * r + 2] * p[2];
            const AxisNodes_t x = Nodes(f[0], m_iNx);
            const AxisNodes_t y = Nodes(f[1], m_iNy);
            const double tz = Nodes(f[2], m_iNz).t;
            auto plane = [&](int z)
            {
                return (1.0 - y.t) * ((1.0 - x.t) * GetValue(x.iLower, y.iLower, z) +
                                      x.t * GetValue(x.iUpper, y.iLower, z)) +
                       y.t * ((1.0 - x.t) * GetValue(x.iLower, y.iUpper, z) +
                              x.t * GetValue(x.iUpper, y.iUpper, z));
            };
            double h = 0.0;
            // The highest layer where the LDOS falls through the iso value wins.
            for (int L = 0; L + 2 < m_iNz; ++L)
            {
                const double lower = plane(L);
                const double middle = plane(L + 1);
                const double upper = plane(L + 2);
                const double k = (1.0 - tz) * lower + tz * middle;
                const double w = (1.0 - tz) * middle + tz * upper;
                if (lfIsoValue <= k && lfIsoValue > w)
                    h = (L + (lfIsoValue - k) / (w - k)) * lfLayer;
            }
            heights[static_cast<std::size_t>(j) * nColumns + i] = h;
        }
        StepProgress(pProgress.get());
    }
    double lfMinimum = 2.0 * m_fV3[2];
    for (double h : heights)
        if (!(bFillDeepHoles && h == 0.0))
            lfMinimum = std::min(lfMinimum, h);
    if (bFillDeepHoles)
        std::replace(heights.begin(), heights.end(), 0.0, lfMinimum);
    // Taken after the filling, so that an image of holes alone has no amplitude.
    const double lfMaximum = *std::max_element(heights.begin(), heights.end());
    auto pImage = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM);
    if (!pImage)
        return nullptr;
    pImage->LoadDefaultPalette();
    pImage->SetSize(nRows, nColumns);
    if (pImage->GetRows() != nRows || pImage->GetColumns() != nColumns)
    {
        LogMessage("[CImageIsoSurface::CreateSTMTypeImage] No memory for an image of %d x %d", nRows,
                   nColumns);
        return nullptr;
    }
    // Mirrored in x: the point at x = 0 is the last column.
    for (int j = 0; j < nRows; ++j)
        for (int i = 0; i < nColumns; ++i)
            pImage->m_mxData[j][nColumns - 1 - i] = heights[static_cast<std::size_t>(j) * nColumns + i];
    pImage->UpdateLimits();
    pImage->SetXAmplitude(CMeasure(lfLengthA, ANGSTROM));
    pImage->SetYAmplitude(CMeasure(lfLengthB, ANGSTROM));
    pImage->SetAcquisitionChannel("Calculated");
    pImage->SetVersion("1.0 (April 2000)");
    CString comments;
    comments.Format("IsoValue = %g; Isosurface extracted from SIESTA calculated LDOS file.", lfIsoValue);
    pImage->SetComments(comments);
    pImage->SetHeadType("STM");
    pImage->SetZGain(1.0);
    pImage->SetXCalibration(CMeasure(1.0, ANGSTROM_PER_VOLT));
    pImage->SetZCalibration(CMeasure(1.0, ANGSTROM_PER_VOLT));
    pImage->SetSignalGain(100.0);
    pImage->SetPreampGain(CMeasure(1.0, "mV/nA"));
    pImage->SetZAmplitude(CMeasure(lfMaximum - lfMinimum, ANGSTROM));
    const CMeasure xAmplitude = pImage->GetXAmplitude().GetNormalized();
    const CMeasure yAmplitude = pImage->GetYAmplitude().GetNormalized();
    pImage->m_strTitle.Format("%s (%.1lf%s x %.1lf%s)", m_strTitle.GetString(), xAmplitude.GetValue(""),
                              xAmplitude.GetUnit().GetString(), yAmplitude.GetValue(""),
                              yAmplitude.GetUnit().GetString());
    pImage->m_strSourceName = m_strSourceName;
    pImage->AddProcess("Converted from LDOS file");
    return pImage.release();
}
