#include <cfloat>
#include <cmath>
#include <new>
#include <vector>

#include "curves/CurveDrawingSettings.h"
#include "data/Curve.h"
#include "data/CurveDataLock.h"
#include "data/CurveToImageProcess.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProgressInterface.h"
#include "foundation/Units.h"

namespace
{
constexpr const char* NO_MEMORY_FOR_ZOOM = "Not enough memory for new Curve";
constexpr const char* ZOOM_OUTSIDE = "Zoomed region must have part of all the curves";
constexpr const char* NO_ZOOM_DOCUMENT = "Cannot create a new curve";
constexpr const char* NO_AVERAGE_DOCUMENT = "The new document couldn't be created.";
constexpr const char* INTERPOLATING_TITLE = "Interpolating image 3d modes...";
constexpr const char* CURVE_TO_IMAGE_PROCESS = "transform curve to image";

int OwnCount(const CCurve* pCurve, int iLine)
{
    const int count = pCurve->GetNumberOfPoints(iLine);
    const int width = pCurve->GetNumberOfPoints(-1);
    return count < 0 ? 0 : (count > width ? width : count);
}

// The new document's first view, or null when the application has no document for the graph; the
// graph then stays the caller's.
CWnd* OpenInNewDocument(CGraph* pGraph, bool bModified)
{
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    return pOpener ? pOpener->OpenGraphInNewDocument(pGraph, bModified) : nullptr;
}

// The zoom range of a line searched by X: from the point before the first X beyond the lower
// limit to the first X beyond the upper one (in the line's direction); unchanged when nothing
// matches, so a comparison with a non-finite limit keeps the packed indices.
void SearchZoomRange(const CCurve* pCurve, int iLine, bool bIncreasing, double x1, double x2, int* pStart,
                     int* pEnd)
{
    const int count = OwnCount(pCurve, iLine);
    const double* pX = pCurve->GetXLine(iLine);
    for (int j = 0; j < count; ++j)
        if (bIncreasing ? pX[j] > x1 : pX[j] < x2)
        {
            *pStart = j == 0 ? 0 : j - 1;
            break;
        }
    for (int j = 0; j < count; ++j)
        if (bIncreasing ? pX[j] > x2 : pX[j] < x1)
        {
            *pEnd = j;
            break;
        }
}
} // namespace

BOOL CCurve::Zoom(double x1, double x2, DWORD dwPacked)
{
    CCurve* pCopy = Clone();
    if (!pCopy)
    {
        ShowMessage(NO_MEMORY_FOR_ZOOM);
        return FALSE;
    }
    pCopy->AddProcess("Zoom");
    const int lines = GetNumberOfLines();
    std::vector<int> starts;
    std::vector<int> ends;
    try
    {
        starts.resize(lines);
        ends.resize(lines);
    }
    catch (const std::bad_alloc&)
    {
        delete pCopy;
        ShowMessage(NO_MEMORY_FOR_ZOOM);
        return FALSE;
    }
    const bool bByX = x1 != x2 && std::isfinite(x1) && std::isfinite(x2);
    int width = 0;
    bool bInside = lines > 0;
    {
        CCurveDataLock lock(this, "CCurve::Zoom");
        if (!lock.IsLocked())
        {
            delete pCopy;
            return FALSE;
        }
        for (int i = 0; i < lines; ++i)
        {
            starts[i] = bByX ? -1 : static_cast<int>(dwPacked & 0xFFFF);
            ends[i] = bByX ? OwnCount(this, i) - 1 : static_cast<int>(dwPacked >> 16);
        }
        // The direction comes from line 0, at an end index that lies on the line.
        bool bIncreasing = false;
        if (lines > 0)
        {
            const int count = OwnCount(this, 0);
            const int directionEnd = ends[0] >= 0 && ends[0] < count ? ends[0] : count - 1;
            bIncreasing = directionEnd > 0 && GetX(0, directionEnd) > GetX(0, 0);
        }
        for (int i = 0; i < lines; ++i)
        {
            SearchZoomRange(this, i, bIncreasing, x1, x2, &starts[i], &ends[i]);
            const int n = ends[i] - starts[i] + 1;
            // Packed indices beyond the line are refused like a range outside it.
            if (n <= 1 || starts[i] < 0 || ends[i] < 1 || ends[i] >= OwnCount(this, i))
                bInside = false;
            else if (n > width)
                width = n;
        }
        if (bInside && pCopy->SetSize(lines, width, true))
        {
            for (int i = 0; i < lines; ++i)
            {
                const int n = ends[i] - starts[i] + 1;
                for (int j = 0; j < width; ++j)
                {
                    const int source = j < n ? starts[i] + j : ends[i];
                    pCopy->SetPoint(i, j, GetX(i, source), GetY(i, source));
                }
                pCopy->SetNumberOfPoints(i, n);
            }
        }
        else if (bInside)
        {
            delete pCopy;
            ShowMessage(NO_MEMORY_FOR_ZOOM);
            return FALSE;
        }
    }
    if (!bInside)
    {
        delete pCopy;
        ShowMessageBox(ZOOM_OUTSIDE, MB_ICONERROR);
        return FALSE;
    }
    pCopy->UpdateLimits(false);
    CWnd* pView = OpenInNewDocument(pCopy, true);
    if (!pView)
    {
        delete pCopy;
        ShowMessageBox(NO_ZOOM_DOCUMENT, MB_ICONERROR);
        return FALSE;
    }
    m_pZoomView = pView;
    return TRUE;
}

BOOL CCurve::Average()
{
    CCurve* pWork = new (std::nothrow) CCurve(this);
    if (!pWork)
    {
        LogMessage("[CCurve::Average] No memory for a copy of \"%s\"", GetTitle().GetString());
        return FALSE;
    }
    const BOOL bAveraged = ComputeResampledAverage(pWork, false, nullptr);
    pWork->UpdateLimits(false);
    CCurve* pResult = bAveraged ? pWork->ExtractLine(-1) : nullptr;
    delete pWork;
    if (!pResult)
        return FALSE;
    pResult->SetTitle("Average line from " + GetTitle());
    pResult->UpdateLimits(false);
    pResult->SetNumberOfPoints(0, pResult->GetNumberOfPoints(-1));
    // Shown before the document takes the result over, which then belongs to it.
    pResult->ShowLine(0, true);
    if (!OpenInNewDocument(pResult, false))
    {
        delete pResult;
        ShowMessageBox(NO_AVERAGE_DOCUMENT, MB_ICONERROR);
    }
    return TRUE;
}

BOOL CCurve::ComputeResampledAverage(CCurve* pCurve, bool bEvenSteps, CProgressInterface* pProgress)
{
    const int lines = pCurve->GetNumberOfLines();
    const int width = pCurve->GetNumberOfPoints(-1);
    if (lines == 0 || width == 0)
    {
        pCurve->m_bAverageValid = false;
        pCurve->m_pDrawingSettings->SetShowAverage(false);
        return TRUE;
    }
    CCurveDataLock lock(pCurve, "CCurve::ComputeResampledAverage");
    if (!lock.IsLocked())
        return FALSE;
    if (lines == 1)
    {
        for (int j = 0; j < width; ++j)
        {
            pCurve->m_arrAverageX[j] = pCurve->m_mxX[0][j];
            pCurve->m_arrAverageY[j] = pCurve->m_mxY[0][j];
        }
        pCurve->m_bAverageValid = true;
        pCurve->InvalidateLimits();
        return TRUE;
    }
    std::vector<int> hints;
    std::vector<int> counts;
    std::vector<double> averageX;
    std::vector<double> averageY;
    const double xMin = pCurve->GetMinX(SCALE_LINEAR, SCALE_LINEAR);
    const double xMax = pCurve->GetMaxX(SCALE_LINEAR, SCALE_LINEAR);
    // Every step moves to a larger X of some line, so the steps never outnumber the points.
    const long long maximumSteps = static_cast<long long>(lines) * width + 2;
    const double evenStep = (xMax - xMin) / width;
    try
    {
        hints.assign(lines, 0);
        counts.resize(lines);
        for (int i = 0; i < lines; ++i)
        {
            counts[i] = OwnCount(pCurve, i);
            if (counts[i] == 0)
                hints[i] = -1;
        }
        pCurve->SortLinesByX(true);
        if (pProgress)
            pProgress->SetRange(100);
        double v = xMin;
        long long k = 0;
        bool bLast = !(xMax >= xMin);
        while (!bLast && k < maximumSteps)
        {
            if (pProgress && xMax > xMin)
                pProgress->SetPos(static_cast<int>((v - xMin) * 100.0 / (xMax - xMin)));
            bLast = v == xMax;
            double sumX = 0.0;
            double sumY = 0.0;
            int n = 0;
            for (int i = 0; i < lines; ++i)
            {
                if (hints[i] == -1)
                    continue;
                const CRealPoint q = pCurve->InterpolateAtX(i, hints[i], v);
                if (pCurve->m_mxX[i][0] <= v && v <= pCurve->m_mxX[i][counts[i] - 1])
                {
                    sumX += q.x;
                    sumY += q.y;
                    ++n;
                }
            }
            // An X between the ranges of the lines has no average; it is left out.
            if (n > 0)
            {
                averageX.push_back(sumX / n);
                averageY.push_back(sumY / n);
            }
            ++k;
            if (bEvenSteps)
                v = k >= width ? xMax : xMin + k * evenStep;
            else
            {
                // The next X of each line beyond v: the search starts at the hint, which the
                // interpolation may already have moved onto that X (or which still stands before a
                // line that begins beyond v), so that no X of a line is passed over.
                double next = xMax;
                for (int i = 0; i < lines; ++i)
                {
                    if (hints[i] == -1)
                        continue;
                    for (int m = hints[i]; m < counts[i]; ++m)
                        if (pCurve->m_mxX[i][m] > v)
                        {
                            next = std::fmin(next, pCurve->m_mxX[i][m]);
                            break;
                        }
                }
                v = next;
            }
            bLast = bLast || !(v <= xMax);
        }
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CCurve::ComputeResampledAverage] No memory for the average of \"%s\"",
                   pCurve->GetTitle().GetString());
        return FALSE;
    }
    const int steps = static_cast<int>(averageX.size());
    if (steps == 0)
    {
        LogMessage("[CCurve::ComputeResampledAverage] \"%s\" has no X range to average over",
                   pCurve->GetTitle().GetString());
        pCurve->m_bAverageValid = false;
        pCurve->InvalidateLimits();
        return FALSE;
    }
    if (steps != width)
    {
        CMx<double> savedX(pCurve->m_mxX);
        CMx<double> savedY(pCurve->m_mxY);
        if (savedX.GetWidth() != width || savedY.GetWidth() != width || !pCurve->SetSize(lines, steps, true))
        {
            LogMessage("[CCurve::ComputeResampledAverage] No memory to widen \"%s\"",
                       pCurve->GetTitle().GetString());
            return FALSE;
        }
        for (int i = 0; i < lines; ++i)
            for (int j = 0; j < steps; ++j)
            {
                const int source = j < width ? j : width - 1;
                pCurve->m_mxX[i][j] = savedX[i][source];
                pCurve->m_mxY[i][j] = savedY[i][source];
            }
    }
    for (int j = 0; j < steps; ++j)
    {
        pCurve->m_arrAverageX[j] = averageX[j];
        pCurve->m_arrAverageY[j] = averageY[j];
    }
    pCurve->m_bAverageValid = true;
    pCurve->InvalidateLimits();
    return TRUE;
}

CCurve* CCurve::ExtractLine(int iLine) const
{
    const bool bAverage = iLine == -1;
    if (iLine < -1 || iLine >= GetNumberOfLines())
    {
        LogMessage("[CCurve::ExtractLine] \"%s\" has no line %d", GetTitle().GetString(), iLine);
        return nullptr;
    }
    int count = bAverage ? GetNumberOfPoints(-1) : OwnCount(this, iLine);
    if (bAverage && count > m_arrAverageX.GetSize())
        count = m_arrAverageX.GetSize();
    CCurve* pResult = new (std::nothrow) CCurve(this);
    if (!pResult)
    {
        LogMessage("[CCurve::ExtractLine] No memory for a copy of \"%s\"", GetTitle().GetString());
        return nullptr;
    }
    CCurveDataLock lock(this, "CCurve::ExtractLine");
    if (!lock.IsLocked() || !pResult->SetSize(1, count, true))
    {
        delete pResult;
        return nullptr;
    }
    for (int i = 0; i < count; ++i)
    {
        if (bAverage)
            pResult->SetPoint(0, i, m_arrAverageX[i], m_arrAverageY[i]);
        else
            pResult->SetPoint(0, i, m_mxX[iLine][i], m_mxY[iLine][i]);
    }
    return pResult;
}

CCurve* CCurve::MergeCurves(const CArray<CCurve*>& curves)
{
    if (curves.GetSize() == 0 || !curves[0])
        return nullptr;
    const CCurve* pFirst = curves[0];
    const CString xUnit = pFirst->GetXUnit();
    const CString yUnit = pFirst->GetYUnit();
    CCurve* pResult = new (std::nothrow) CCurve(xUnit, yUnit, 0);
    if (!pResult)
    {
        LogMessage("[CCurve::MergeCurves] No memory for the merged curve");
        return nullptr;
    }
    pResult->SetTitle("Merged Curves");
    pResult->SetXAxisText(pFirst->GetXAxisText(false));
    pResult->SetYAxisText(pFirst->GetYAxisText(false));
    int total = 0;
    int width = 0;
    for (const CCurve* pCurve : curves)
    {
        if (!pCurve)
            continue;
        total += pCurve->GetNumberOfLines();
        if (pCurve->GetNumberOfPoints(-1) > width)
            width = pCurve->GetNumberOfPoints(-1);
    }
    if (!pResult->SetSize(total, width, true))
    {
        delete pResult;
        return nullptr;
    }
    int d = 0;
    for (const CCurve* pCurve : curves)
    {
        if (!pCurve)
            continue;
        // Units that cannot be converted keep their values rather than taking the factor -1.
        double fx = ConvertUnitFactor(pCurve->GetXUnit(), xUnit);
        double fy = ConvertUnitFactor(pCurve->GetYUnit(), yUnit);
        if (fx == -1.0 || fy == -1.0)
            LogMessage("[CCurve::MergeCurves] The units of \"%s\" do not convert into \"%s\" and \"%s\"",
                       pCurve->GetTitle().GetString(), xUnit.GetString(), yUnit.GetString());
        fx = fx == -1.0 ? 1.0 : fx;
        fy = fy == -1.0 ? 1.0 : fy;
        CCurveDataLock lock(pCurve, "CCurve::MergeCurves");
        if (!lock.IsLocked())
        {
            delete pResult;
            return nullptr;
        }
        for (int l = 0; l < pCurve->GetNumberOfLines(); ++l, ++d)
        {
            const int count = OwnCount(pCurve, l);
            pResult->SetNumberOfPoints(d, count);
            CString name;
            name.Format("Line %d from %s", l, pCurve->GetTitle().GetString());
            pResult->SetLineName(d, name);
            for (int j = 0; j < count; ++j)
                pResult->SetPoint(d, j, pCurve->GetX(l, j) * fx, pCurve->GetY(l, j) * fy);
            // A line without points of its own keeps the zeros of the new matrix.
            for (int j = count; j < width && count > 0; ++j)
                pResult->SetPoint(d, j, pResult->GetX(d, count - 1), pResult->GetY(d, count - 1));
        }
    }
    pResult->UpdateLimits(false);
    return pResult;
}

BOOL CCurve::CopyToImage3DModes(CImageSTM* pImage, bool bDirect) const
{
    const int width = GetNumberOfPoints(-1);
    const int lines = GetNumberOfLines();
    if (width < 2 || !pImage)
        return FALSE;
    if (pImage->GetRows() < width || pImage->GetColumns() < lines)
    {
        LogMessage("[CCurve::CopyToImage3DModes] An image of %d x %d cannot take %d lines of %d points",
                   pImage->GetRows(), pImage->GetColumns(), lines, width);
        return FALSE;
    }
    const double x0 = GetMinX(SCALE_LINEAR, SCALE_LINEAR);
    const double step = (GetMaxX(SCALE_LINEAR, SCALE_LINEAR) - x0) / width;
    const std::unique_ptr<CProgressInterface> pProgress = MakeProgress(INTERPOLATING_TITLE, lines);
    CCurveDataLock lock(this, "CCurve::CopyToImage3DModes");
    if (!lock.IsLocked())
        return FALSE;
    for (int i = 0; i < lines; ++i)
    {
        StepProgress(pProgress.get());
        const int column = bDirect ? i : lines - 1 - i;
        double v = x0;
        int hint = 0;
        for (int j = 0; j < width; ++j)
        {
            pImage->m_mxData[j][column] = InterpolateAtX(i, hint, v).y;
            v += step;
        }
    }
    return TRUE;
}

CImageSTM* CCurve::CurveToImage(CCurve* pCurve)
{
    if (!pCurve)
        return nullptr;
    int result = 0;
    CGraph* pOutput = RunCurveToImageProcess(pCurve, &result);
    CImageSTM* pImage = pOutput && pOutput->IsImageSTM() ? static_cast<CImageSTM*>(pOutput) : nullptr;
    if (!pImage)
    {
        LogMessage("[CCurve::CurveToImage] \"%s\" gave no image (result %d)", pCurve->GetTitle().GetString(),
                   result);
        delete pOutput;
        return nullptr;
    }
    pImage->AddProcess(CURVE_TO_IMAGE_PROCESS);
    return pImage;
}
