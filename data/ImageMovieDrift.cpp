#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/LatticeCorrectionList.h"
#include "data/MovFilter.h"
#include "foundation/ImageHeader.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/Logger.h"
#include "foundation/PathHelpers.h"
#include "foundation/ProgressInterface.h"
#include "foundation/RealPointWithUnits.h"
#include "foundation/Units.h"

namespace
{
CString OffsetKey(const char* pszFormat, int i)
{
    CString key;
    key.Format(pszFormat, i);
    return key;
}

// The curve in a curve window of its own, which keeps it; dropped when none opens.
void ShowCurve(std::unique_ptr<CCurve> pCurve, const CString& title)
{
    if (!pCurve)
        return;
    pCurve->SetTitle(title);
    pCurve->UpdateLimits(false);
    if (OpenGraphInNewDocument(pCurve.get()))
        pCurve.release();
}
} // namespace

BOOL CImageMovie::CorrectDrift(int iMethod, double lfInfluenceRadius, BOOL bShowCurves, int iPadding)
{
    const int iFirst = GetFirstFrame(false);
    const int n = std::min(GetNumberOfFrames(true), MAX_FRAMES);
    if (!IsFrameEnabled(iFirst) || iFirst >= n || !LoadFrame(iFirst))
    {
        LogMessage("[CImageMovie::CorrectDrift] %s has no frame to correlate", GetTitle().GetString());
        return FALSE;
    }
    const int iColumns = GetFrameColumns();
    const int iRows = GetFrameRows();
    const int hC = (iColumns + 1) / 2;
    const int hR = (iRows + 1) / 2;
    const int iCurrentBefore = m_iCurrentFrame;
    std::vector<CPoint> displacements(static_cast<size_t>(std::max(n, 0)), CPoint(0, 0));
    // Time and height of each enabled frame, from the first one.
    std::vector<std::pair<double, double>> heights;
    std::unique_ptr<CImageSTM> pReference = GetFrameImage(iFirst, FALSE, "", "");
    if (!pReference)
        return FALSE;
    const double lfZ0 = pReference->GetMeanValue();
    // The heights are listed in nm: frames in another length are converted, a unit that is no
    // length (a current map) keeps its values.
    double lfToNanometres = ConvertUnitFactor(GetZAmplitude().GetUnit().GetString(), "nm");
    if (lfToNanometres <= 0.0)
        lfToNanometres = 1.0;
    const double lfT0 = m_FramesTimes.GetTime(iFirst).GetValue("s");
    if (iMethod == DRIFT_PREVIOUS_FRAME)
        pReference.reset();
    const int iLimit =
        lfInfluenceRadius == -1.0
            ? std::max(iColumns, iRows)
            : LengthToPixels(CMeasure(lfInfluenceRadius, GetXAmplitude().GetNormalized().GetUnit()));
    std::unique_ptr<CProgressInterface> pProgress = MakeProgress(PROGRESS_DRIFT, GetNumberOfFrames(false));
    int cl = hR - 1;
    int ck = hC - 1;
    int ax = 0;
    int ay = 0;
    int iPrevious = iFirst;
    long long minX = LLONG_MAX;
    long long minY = LLONG_MAX;
    bool bFailed = false;
    for (int i = iFirst; i < n && !bFailed; ++i)
    {
        if (!IsFrameEnabled(i))
        {
            if (i > iFirst)
                displacements[static_cast<size_t>(i)] = displacements[static_cast<size_t>(i) - 1];
            continue;
        }
        if (iMethod == DRIFT_PREVIOUS_FRAME)
            pReference = GetFrameImage(iPrevious, FALSE, "", "");
        std::unique_ptr<CImageSTM> pCurrent = GetFrameImage(i, FALSE, "", "");
        std::unique_ptr<CImageSTM> pCorrelation(
            pReference && pCurrent ? CImageSTM::CrossCorrelationFFT(pReference.get(), pCurrent.get())
                                   : nullptr);
        if (!pCorrelation)
        {
            bFailed = true;
            break;
        }
        heights.emplace_back(m_FramesTimes.GetTime(i).GetValue("s") - lfT0,
                             (pCurrent->GetMeanValue() - lfZ0) * lfToNanometres);
        double lfBest = -DBL_MAX;
        int bl = 0;
        int bk = 0;
        int dx = 0;
        int dy = 0;
        const CMx<double>& k = pCorrelation->m_mxData;
        for (int l = 0; l < k.GetHeight(); ++l)
            for (int c = 0; c < k.GetWidth(); ++c)
                if (k[l][c] > lfBest && std::max(std::abs(l - cl), std::abs(c - ck)) < iLimit)
                {
                    lfBest = k[l][c];
                    bl = l;
                    bk = c;
                    dx = c - hC + 1;
                    dy = l - hR + 1;
                }
        long long x = -(static_cast<long long>(ax) + dx);
        long long y = static_cast<long long>(ay) + dy;
        if (iMethod == DRIFT_PREVIOUS_FRAME && i != iFirst)
        {
            x += displacements[static_cast<size_t>(iPrevious)].x;
            y += displacements[static_cast<size_t>(iPrevious)].y;
        }
        // Shifts beyond the largest frame move a frame off any canvas all the same.
        x = std::clamp<long long>(x, -CMovFilter::MAX_SIDE, CMovFilter::MAX_SIDE);
        y = std::clamp<long long>(y, -CMovFilter::MAX_SIDE, CMovFilter::MAX_SIDE);
        displacements[static_cast<size_t>(i)] = CPoint(static_cast<LONG>(x), static_cast<LONG>(y));
        if (iMethod == DRIFT_HEURISTIC &&
            (std::abs(dx) > 0.4 * k.GetWidth() || std::abs(dy) > 0.4 * k.GetHeight()))
        {
            pReference = std::move(pCurrent);
            bl = hR - 1;
            bk = hC - 1;
            ax += dx;
            ay += dy;
        }
        cl = bl;
        ck = bk;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        iPrevious = i;
        StepProgress(pProgress.get());
    }
    pProgress.reset();
    if (bFailed || minX == LLONG_MAX)
    {
        LogMessage(
            "[CImageMovie::CorrectDrift] A frame of %s could not be correlated: the movie is unchanged",
            GetTitle().GetString());
        m_iCurrentFrame = iCurrentBefore;
        LoadFrame(-1);
        return FALSE;
    }
    const CMeasure xAmplitude = GetXAmplitude();
    const CMeasure yAmplitude = GetYAmplitude();
    const double pX = xAmplitude.GetValue("") / iColumns;
    const double pY = yAmplitude.GetValue("") / iRows;
    long long maxX = 0;
    long long maxY = 0;
    CImageHeader* pHeader = GetHeader();
    const CString xUnit = xAmplitude.GetUnit();
    const CString yUnit = yAmplitude.GetUnit();
    std::unique_ptr<CCurve> pLocal =
        bShowCurves ? NewOneLineCurve(xUnit, yUnit, n, X_DISPLACEMENT_AXIS, Y_DISPLACEMENT_AXIS) : nullptr;
    std::unique_ptr<CCurve> pTotal =
        bShowCurves ? NewOneLineCurve(xUnit, yUnit, n, X_DISPLACEMENT_AXIS, Y_DISPLACEMENT_AXIS) : nullptr;
    // No frame had an offset before: the local and the total displacements are one curve.
    bool bSingle = true;
    for (int i = 0; i < n; ++i)
    {
        CPoint& d = displacements[static_cast<size_t>(i)];
        d.x = static_cast<LONG>(d.x - minX);
        d.y = static_cast<LONG>(d.y - minY);
        maxX = std::max<long long>(maxX, d.x);
        maxY = std::max<long long>(maxY, d.y);
        const CRealPointWithUnits local(CMeasure((d.x + minX) * pX, xAmplitude.GetUnit()),
                                        CMeasure((d.y + minY) * pY, yAmplitude.GetUnit()));
        CRealPointWithUnits total = local;
        const CString key = OffsetKey("Frame %03i offset", i);
        const CString oldKey = OffsetKey("Frame %i offset", i);
        if (pHeader->HasKey(SECTION_OFFSETS_LIST, key))
        {
            const CRealPointWithUnits earlier = pHeader->GetRealPointWithUnits(SECTION_OFFSETS_LIST, key);
            total = CRealPointWithUnits(earlier.x + local.x, earlier.y + local.y);
        }
        else if (oldKey != key && pHeader->HasKey(SECTION_OFFSETS_LIST, oldKey))
        {
            const CRealPointWithUnits earlier = pHeader->GetRealPointWithUnits(SECTION_OFFSETS_LIST, oldKey);
            total = CRealPointWithUnits(earlier.x + local.x, earlier.y + local.y);
            pHeader->RemoveKey(SECTION_OFFSETS_LIST, oldKey);
        }
        pHeader->SetRealPointWithUnits(SECTION_OFFSETS_LIST, key, total);
        const double lfTotalX = total.x.GetValue(xUnit.GetString());
        const double lfTotalY = total.y.GetValue(yUnit.GetString());
        if (lfTotalX != local.x.GetValue("") || lfTotalY != local.y.GetValue(""))
            bSingle = false;
        if (pLocal && pTotal)
        {
            pLocal->SetPoint(0, i, local.x.GetValue(""), local.y.GetValue(""));
            pTotal->SetPoint(0, i, lfTotalX, lfTotalY);
        }
    }
    const int iWidth = static_cast<int>(std::min<long long>(iColumns + maxX, CMovFilter::MAX_SIDE));
    const int iHeight = static_cast<int>(std::min<long long>(iRows + maxY, CMovFilter::MAX_SIDE));
    auto* pFilter = new CMovFilter(CMovFilter::KIND_DRIFT, this);
    pFilter->SetDriftCorrection(
        std::move(displacements), iWidth, iHeight,
        std::clamp(iPadding, CMovFilter::PADDING_MINIMUM, CMovFilter::PADDING_MAXIMUM));
    SetXAmplitude(CMeasure(xAmplitude.GetValue("") * iWidth / iColumns, xAmplitude.GetUnit()));
    SetYAmplitude(CMeasure(yAmplitude.GetValue("") * iHeight / iRows, yAmplitude.GetUnit()));
    for (size_t p = 1; p < heights.size(); ++p)
    {
        const auto [t, z] = heights[p];
        // A frame taken at the time of the first has no rate.
        pHeader->SetNumber(SECTION_Z_RATE_LIST, OffsetKey("Frame %03i rate (nm/s)", static_cast<int>(p)),
                           t != 0.0 ? z / t : 0.0);
        if (t == 0.0)
            LogMessage("[CImageMovie::CorrectDrift] Frame %d of %s has the time of the first: rate 0",
                       static_cast<int>(p), GetTitle().GetString());
        pHeader->SetNumber(SECTION_Z_OFFSETS_LIST, OffsetKey("Frame %03i Z offset (nm)", static_cast<int>(p)),
                           z);
    }
    m_arrFilters.Add(pFilter);
    ++m_iNumberOfFilters;
    RecalculateMaximumAndMinimum(TRUE, TRUE);
    m_bRedraw = TRUE;
    if (bShowCurves)
    {
        const CString base = GetDocumentBaseName(GetTitle(), false, false);
        if (bSingle)
            ShowCurve(std::move(pLocal), DISPLACEMENT_TITLE + base);
        else
        {
            ShowCurve(std::move(pLocal), LOCAL_DISPLACEMENT_TITLE + base);
            ShowCurve(std::move(pTotal), TOTAL_DISPLACEMENT_TITLE + base);
        }
        // Point p is the p-th enabled frame: its time since the first and its mean height above it.
        std::unique_ptr<CCurve> pHeights =
            NewOneLineCurve("s", "nm", static_cast<int>(heights.size()), "Time [#x]", "Z Displacement [#y]");
        if (pHeights)
        {
            for (size_t p = 0; p < heights.size(); ++p)
                pHeights->SetPoint(0, static_cast<int>(p), heights[p].first, heights[p].second);
            ShowCurve(std::move(pHeights), Z_DISPLACEMENT_TITLE);
        }
    }
    return TRUE;
}

BOOL CImageMovie::AddLatticeFilter(std::vector<CLatticeCorrectionList> lists)
{
    if (!IsFrameListComplete(lists.size(), "AddLatticeFilter"))
        return FALSE;
    auto* pFilter = new CMovFilter(CMovFilter::KIND_LATTICE, this);
    pFilter->SetLatticeCorrections(std::move(lists));
    AppendFilter(pFilter);
    return TRUE;
}

BOOL CImageMovie::ComputeAutoLatticeCorrections(std::vector<CLatticeCorrectionList>* pLists)
{
    const int n = GetNumberOfFrames(true);
    const double lfXAmplitude = GetXAmplitude().GetValue("");
    const double lfYAmplitude = GetYAmplitude().GetValue("");
    if (!pLists || n < 2 || lfXAmplitude == 0.0 || lfYAmplitude == 0.0)
    {
        LogMessage(
            "[CImageMovie::ComputeAutoLatticeCorrections] %d frames of %g x %g give no drift per frame", n,
            lfXAmplitude, lfYAmplitude);
        return FALSE;
    }
    // The offsets of the header, or those a drift correction of a copy finds.
    std::unique_ptr<CCurve> pOffsets;
    if (HasOffsetsInHeader())
        pOffsets.reset(CreateOffsetsCurve());
    else
    {
        CImageMovie copy(this);
        if (copy.CorrectDrift(DRIFT_HEURISTIC, -1.0, FALSE, CMovFilter::PADDING_MIDDLE))
            pOffsets.reset(copy.CreateOffsetsCurve());
    }
    if (!pOffsets || pOffsets->GetNumberOfPoints(0) < n)
        return FALSE;
    LoadFrame(-1);
    const double W = GetNumberOfColumnsInHeader();
    const double H = GetNumberOfRowsInHeader();
    const double x0 = pOffsets->GetX(0, 0);
    const double y0 = pOffsets->GetY(0, 0);
    pLists->assign(static_cast<size_t>(n), CLatticeCorrectionList());
    for (int f = 0; f < n; ++f)
    {
        const int k = f + 1 < n ? f + 1 : f;
        const double px = W * ((pOffsets->GetX(0, k) - x0) / k) / lfXAmplitude;
        const double py = H * ((pOffsets->GetY(0, k) - y0) / k) / lfYAmplitude;
        const double sourceX[4] = {0.0, W - 1, 0.0, W - 1};
        const double sourceY[4] = {0.0, 0.0, H - 1, H - 1};
        double targetX[4];
        double targetY[4];
        if (GetDirectionSign((f & 1) != 0) == -1)
        {
            const double tx[4] = {0.0, W - 1, px, W - 1 + px};
            const double ty[4] = {0.0, 0.0, H - 1 - py, H - 1 - py};
            std::copy_n(tx, 4, targetX);
            std::copy_n(ty, 4, targetY);
        }
        else
        {
            const double tx[4] = {px, W - 1 + px, 0.0, W - 1};
            const double ty[4] = {-py, -py, H - 1, H - 1};
            std::copy_n(tx, 4, targetX);
            std::copy_n(ty, 4, targetY);
        }
        CLatticeCorrection correction;
        FitPlanePair(targetX, targetY, sourceX, sourceY, 4, correction.m_lfCoefficients);
        (*pLists)[static_cast<size_t>(f)].Add(correction);
    }
    return TRUE;
}
