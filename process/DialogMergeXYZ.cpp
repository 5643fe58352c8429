#include "process/DialogMergeXYZ.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "data/NearestSourceMean.h"
#include "foundation/Interpolation.h"
#include "foundation/Logger.h"
#include "foundation/ProgressInterface.h"
#include "foundation/Rounding.h"
#include "platform/ui/ControlMessages.h"
#include "process/GraphProcessSmoothImage.h"
#include "resources/Resource.h"

namespace
{
// The weights of the hole filling fall with this over the side (none above 1024 pixels).
constexpr int HOLE_WEIGHT_SCALE = 1024;

std::vector<CDialog::UnitItem_t> TemplateItems()
{
    std::vector<CDialog::UnitItem_t> items = CDialogMergeBase::CommonItems(
        {"Z Image", "X image", "Y image"}, {"#1:", "X:", "Y:"}, {"Choose X image", "Choose Y image"});
    items.push_back({"Button", "Info", BS_GROUPBOX, 10, 132, 230, 50, IDC_STATIC_INFO});
    return items;
}

// A smoothed copy, or null when the smoothing could not run.
std::unique_ptr<CImageSTM> SmoothedCopy(const CImageSTM* pImage)
{
    CGraphProcessSmoothImage smooth;
    CGraph* pOutput = nullptr;
    if (smooth.Run(const_cast<CImageSTM*>(pImage), &pOutput, false) != GRAPH_PROCESS_RESULT_OK)
    {
        delete pOutput;
        return nullptr;
    }
    return std::unique_ptr<CImageSTM>(static_cast<CImageSTM*>(pOutput));
}

void Negate(CImageSTM* pImage)
{
    for (int r = 0; r < pImage->GetRows(); ++r)
        for (int c = 0; c < pImage->GetColumns(); ++c)
            pImage->m_mxData[r][c] = -pImage->m_mxData[r][c];
}

// Every value becomes (N - 1) (v - minimum) / range.
void ScaleToPixels(CImageSTM* pImage, double minimum, double range)
{
    const int n = pImage->GetRows();
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            pImage->m_mxData[r][c] = (n - 1) * (pImage->m_mxData[r][c] - minimum) / range;
    pImage->UpdateLimits();
}

// Marks every clear cell 8-connected to a clear cell of the border: areas outside the scanned
// region keep the mean and are not filled.
void MarkOutside(std::vector<char>& mask, int n)
{
    std::vector<int> stack;
    auto push = [&](int px, int py)
    {
        if (px >= 0 && px < n && py >= 0 && py < n && !mask[static_cast<std::size_t>(px) * n + py])
        {
            mask[static_cast<std::size_t>(px) * n + py] = 1;
            stack.push_back(px * n + py);
        }
    };
    for (int k = 0; k < n; ++k)
    {
        push(0, k);
        push(n - 1, k);
        push(k, 0);
        push(k, n - 1);
    }
    while (!stack.empty())
    {
        const int cell = stack.back();
        stack.pop_back();
        const int px = cell / n;
        const int py = cell % n;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                push(px + dx, py + dy);
    }
}
} // namespace

CDialogMergeXYZ::CDialogMergeXYZ(CView* pView, const CImageSTM* pImage)
    : CDialogMergeBase(IDD_DIALOG_MERGE_XYZ, pView, pImage)
{
    SetTemplateInDialogUnits(335, 192, TemplateItems());
}

BOOL CDialogMergeXYZ::OnInitDialog()
{
    CDialogMergeBase::OnInitDialog();
    SetWindowText("Merge XYZ");
    if (CWnd* pInfo = GetDlgItem(IDC_STATIC_INFO))
        pInfo->ShowWindow(SW_HIDE);
    return TRUE;
}

CImageSTM* CDialogMergeXYZ::Merge()
{
    if (!m_bChosen[0] || !m_bChosen[1] || !m_bChosen[2])
        return nullptr;
    auto* pOutput = new (std::nothrow) CImageSTM(*m_pImages[0]);
    if (!pOutput)
        return nullptr;
    Linearize(m_pImages[0].get(), m_pImages[1].get(), m_pImages[2].get(), pOutput);
    return pOutput;
}

bool CDialogMergeXYZ::Linearize(const CImageSTM* pZ, const CImageSTM* pX, const CImageSTM* pY,
                                CImageSTM* pOutput)
{
    if (!pZ || !pX || !pY || !pOutput)
        return false;
    const int n = pZ->GetRows();
    for (const CImageSTM* pImage : {pZ, pX, pY, static_cast<const CImageSTM*>(pOutput)})
        if (pImage->GetRows() != n || pImage->GetColumns() != n)
        {
            LogMessage("[CDialogMergeXYZ::Linearize] The images are not all square of %d pixels: Z unchanged",
                       n);
            return false;
        }
    if (n < 2)
    {
        LogMessage("[CDialogMergeXYZ::Linearize] An image of %d pixels has no border to fill: Z unchanged",
                   n);
        return false;
    }
    std::unique_ptr<CImageSTM> pXs = SmoothedCopy(pX);
    std::unique_ptr<CImageSTM> pYs = SmoothedCopy(pY);
    if (!pXs || !pYs)
    {
        LogMessage("[CDialogMergeXYZ::Linearize] The positions could not be smoothed: Z unchanged");
        return false;
    }
    if (pXs->m_mxData[0][n - 1] < pXs->m_mxData[0][0])
        Negate(pXs.get());
    if (pYs->m_mxData[n - 1][0] < pYs->m_mxData[0][0])
        Negate(pYs.get());
    pXs->UpdateLimits();
    pYs->UpdateLimits();
    const double xRange = pXs->GetMaximum() - pXs->GetMinimum();
    const double yRange = pYs->GetMaximum() - pYs->GetMinimum();
    // A zero range would make a sampling step of 0, which never ends.
    if (!(xRange > 0.0) || !(yRange > 0.0) || !std::isfinite(xRange) || !std::isfinite(yRange))
    {
        LogMessage("[CDialogMergeXYZ::Linearize] The positions span %g in X and %g in Y: Z unchanged", xRange,
                   yRange);
        return false;
    }
    const double range = std::max(xRange, yRange);
    ScaleToPixels(pXs.get(), pXs->GetMinimum(), range);
    ScaleToPixels(pYs.get(), pYs->GetMinimum(), range);
    const std::size_t cells = static_cast<std::size_t>(n) * n;
    std::vector<double> sum;
    std::vector<int> count;
    std::vector<char> mask;
    try
    {
        sum.assign(cells, 0.0);
        count.assign(cells, 0);
        mask.assign(cells, 0);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CDialogMergeXYZ::Linearize] No memory for %d x %d cells: Z unchanged", n, n);
        return false;
    }
    // Indexed by output column (X position), then row (Y position).
    auto at = [n](int px, int py) { return static_cast<std::size_t>(px) * n + py; };
    pOutput->m_mxData.Fill(pZ->GetMeanValue());
    const double stepColumns = yRange / xRange * 0.5;
    const double stepRows = xRange / yRange * 0.5;
    const std::unique_ptr<CProgressInterface> pProgress =
        MakeProgress("Linearizing", static_cast<int>(std::min(n / std::min(stepColumns, stepRows), 1e9)));
    for (double u = 0.0; u < n - 1; u += stepRows)
    {
        const int zu = RoundToNearestInt(u);
        for (double v = 0.0; v < n - 1; v += stepColumns)
        {
            const int px = RoundToNearestInt(BilinearInterpolate(pXs->m_mxData, u, v));
            const int py = RoundToNearestInt(BilinearInterpolate(pYs->m_mxData, u, v));
            const int zv = RoundToNearestInt(v);
            if (px < 0 || px >= n || py < 0 || py >= n || zu < 0 || zu >= n || zv < 0 || zv >= n)
                continue;
            sum[at(px, py)] += pZ->m_mxData[zu][zv];
            ++count[at(px, py)];
            mask[at(px, py)] = 1;
        }
        StepProgress(pProgress.get());
    }
    for (int px = 0; px < n; ++px)
        for (int py = 0; py < n; ++py)
            if (count[at(px, py)] > 0)
                pOutput->m_mxData[py][px] = sum[at(px, py)] / count[at(px, py)];
    MarkOutside(mask, n);
    const double exponent = HOLE_WEIGHT_SCALE / n;
    const auto isSource = [&](int jx, int jy) { return mask[at(jx, jy)] != 0; };
    const std::vector<int> distances = ChebyshevDistancesToSources(n, n, isSource);
    for (int px = 0; px < n; ++px)
        for (int py = 0; py < n; ++py)
        {
            if (mask[at(px, py)])
                continue;
            // Filled holes stay unmarked, so they never serve as sources.
            double mean = 0.0;
            if (MeanOfNearestSources(
                    px, py, n, n, exponent, isSource,
                    [&](int jx, int jy) { return pOutput->m_mxData[jy][jx]; }, &mean, distances[at(px, py)]))
                pOutput->m_mxData[py][px] = mean;
        }
    pOutput->UpdateZAmplitude();
    return true;
}
