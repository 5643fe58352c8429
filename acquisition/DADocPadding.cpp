#include <cmath>
#include <memory>
#include <vector>

#include "acquisition/AcquisitionStatusText.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/PiezoSettings.h"
#include "data/ImageSTMAcquired.h"
#include "foundation/Logger.h"
#include "foundation/MutexHold.h"
#include "foundation/ProgressInterface.h"
#include "platform/ui/GuiThread.h"

namespace
{
constexpr char PADDING_TEXT[] = "Changing Offsets... (Padding)";
// Pi over 180 as the scan's angle conversions take it.
constexpr double DEGREES_TO_RADIANS = 0.017453293005625408;

// Where a scan lies on the sample: its centre, side and turn. A pixel's centre at (dx, dy) from
// the scan centre, fast axis first, lies at centre + (cos dx + sin dy, cos dy - sin dx), as the
// scan control bar turns an offset shift.
struct ScanPlace_t
{
    double lfX;
    double lfY;
    double lfSize;
    double lfCos;
    double lfSin;
};

ScanPlace_t Place(double lfX, double lfY, double lfSize, double lfAngle)
{
    const double lfRadians = lfAngle * DEGREES_TO_RADIANS;
    return {lfX, lfY, lfSize, std::cos(lfRadians), std::sin(lfRadians)};
}

// The pixel (0 to n - 1) of the old scan that holds the point at fraction f of its side; -1
// outside it.
int PixelOf(double lfFraction, int n)
{
    const double lfPixel = std::floor(lfFraction * n);
    return lfPixel >= 0.0 && lfPixel < n ? static_cast<int>(lfPixel) : -1;
}

void Pad(CImageSTMAcquired& image, const ScanPlace_t& from, const ScanPlace_t& to)
{
    const int iRows = image.GetRows();
    const int iColumns = image.GetColumns();
    const CMx<short> old(image.m_mxData);
    if (old.GetHeight() != iRows || old.GetWidth() != iColumns)
    {
        LogMessage("[CDADoc::SetPaddedImageAfterChange] Out of memory for a copy of %d x %d samples", iRows,
                   iColumns);
        return;
    }
    // A mirrored image holds its lines from their end.
    const auto column = [&image, iColumns](int c) { return image.m_bMirrorX ? iColumns - 1 - c : c; };
    for (int r = 0; r < iRows; ++r)
        for (int c = 0; c < iColumns; ++c)
        {
            const double lfDx = ((column(c) + 0.5) / iColumns - 0.5) * to.lfSize;
            const double lfDy = ((r + 0.5) / iRows - 0.5) * to.lfSize;
            const double lfX = to.lfX + to.lfCos * lfDx + to.lfSin * lfDy - from.lfX;
            const double lfY = to.lfY + to.lfCos * lfDy - to.lfSin * lfDx - from.lfY;
            // A scan of no size held one point, which no pixel of another scan can be told to be.
            int iColumn = -1;
            int iRow = -1;
            if (from.lfSize > 0.0)
            {
                iColumn = PixelOf((from.lfCos * lfX - from.lfSin * lfY) / from.lfSize + 0.5, iColumns);
                iRow = PixelOf((from.lfSin * lfX + from.lfCos * lfY) / from.lfSize + 0.5, iRows);
            }
            image.m_mxData[r][c] = iColumn >= 0 && iRow >= 0 ? old[iRow][column(iColumn)] : 0;
        }
    image.UpdateLimits();
    image.SetRedraw(TRUE);
}

} // namespace

BOOL CDADoc::SetPaddedImageAfterChange(double lfOldXOffset, double lfOldYOffset, double lfNewXOffset,
                                       double lfNewYOffset, double lfOldSize, double lfNewSize,
                                       double lfOldAngle, double lfNewAngle, int /*iMode*/)
{
    for (const double lfValue : {lfOldXOffset, lfOldYOffset, lfNewXOffset, lfNewYOffset, lfOldSize, lfNewSize,
                                 lfOldAngle, lfNewAngle})
        if (!std::isfinite(lfValue))
        {
            LogMessage("[CDADoc::SetPaddedImageAfterChange] A scan value is not finite; the images stay");
            return FALSE;
        }
    if (lfOldXOffset == lfNewXOffset && lfOldYOffset == lfNewYOffset && lfOldSize == lfNewSize &&
        lfOldAngle == lfNewAngle)
        return TRUE;
    const CMutexHold resize(*this, DADOC_MUTEX_RESIZE, "CDADoc::SetPaddedImageAfterChange");
    if (!resize.IsHeld())
        return FALSE;
    // A line copied meanwhile would land in the old geometry.
    const CMutexHold lineCopy(*this, DADOC_MUTEX_LINE_COPY, "CDADoc::SetPaddedImageAfterChange");
    if (!lineCopy.IsHeld())
        return FALSE;
    std::vector<CImageSTMAcquired*> arrImages;
    for (CImageSTMAcquired* const* ppTable : {m_ppDataFwd, m_ppDataBck})
        for (int i = 0; i < DADOC_DATA_INDICES; ++i)
            if (CImageSTMAcquired* pImage = ppTable[i]; pImage && pImage->GetRows() > 0)
                arrImages.push_back(pImage);
    if (arrImages.empty())
        return TRUE;
    // The bar of the status line belongs to the GUI thread; a worker leaves the text only.
    std::unique_ptr<CProgressInterface> pProgress;
    if (IsGuiThread())
        pProgress = MakeProgress(PADDING_TEXT, static_cast<int>(arrImages.size()));
    else
        PostAcquisitionStatusText(0, PADDING_TEXT);
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    const double lfMounting = pPiezo ? pPiezo->GetAngle() : 0.0;
    const ScanPlace_t from = Place(lfOldXOffset, lfOldYOffset, lfOldSize, lfOldAngle + lfMounting);
    const ScanPlace_t to = Place(lfNewXOffset, lfNewYOffset, lfNewSize, lfNewAngle + lfMounting);
    for (CImageSTMAcquired* pImage : arrImages)
    {
        Pad(*pImage, from, to);
        StepProgress(pProgress.get());
    }
    if (!pProgress)
        PostAcquisitionStatusText(0, "");
    return TRUE;
}
