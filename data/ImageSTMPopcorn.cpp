#include <algorithm>
#include <cmath>
#include <memory>

#include "data/ImageSTM.h"
#include "foundation/ProgressInterface.h"
#include "platform/ui/GuiThread.h"
#include "platform/win/LogSink.h"

namespace
{
// The status-bar progress is a window: a filter running on a process worker goes without one.
std::unique_ptr<CProgressInterface> MakeFilterProgress(const char* pszTitle, int iRange)
{
    return IsGuiThread() ? MakeProgress(pszTitle, iRange) : nullptr;
}

// The mean as the global filter stores it: truncated towards zero into 16 bits.
double AsCount(double lfValue)
{
    if (std::isnan(lfValue))
        return 0.0;
    return std::clamp(std::trunc(lfValue), -32768.0, 32767.0);
}

struct Tile_t
{
    int firstColumn;
    int endColumn;
    int firstRow;
    int endRow;
};

template <class Visit_t> void ForEachInTile(CMx<double>& data, const Tile_t& tile, Visit_t visit)
{
    for (int r = tile.firstRow; r < tile.endRow; ++r)
        for (int c = tile.firstColumn; c < tile.endColumn; ++c)
            visit(data[r][c]);
}

// The spikes of one tile replaced by its robust mean; their number.
int CleanTile(CMx<double>& data, const Tile_t& tile, double lfFactor)
{
    double lfSum = 0.0;
    int n = 0;
    ForEachInTile(data, tile,
                  [&](double& v)
                  {
                      lfSum += v;
                      ++n;
                  });
    if (n == 0)
        return 0;
    const double lfMean = lfSum / n;
    double lfSquares = 0.0;
    ForEachInTile(data, tile, [&](double& v) { lfSquares += (v - lfMean) * (v - lfMean); });
    const double lfLimit = lfFactor * std::sqrt(lfSquares / n);

    // The mean of the values near the mean; none near it (a flat tile, a factor of 0) leaves the
    // tile as it is.
    double lfNearSum = 0.0;
    int nNear = 0;
    ForEachInTile(data, tile,
                  [&](double& v)
                  {
                      if (std::fabs(v - lfMean) < lfLimit)
                      {
                          lfNearSum += v;
                          ++nNear;
                      }
                  });
    if (nNear == 0)
        return 0;
    const double lfRobustMean = lfNearSum / nNear;
    double lfNearSquares = 0.0;
    ForEachInTile(data, tile,
                  [&](double& v)
                  {
                      if (std::fabs(v - lfRobustMean) < lfLimit)
                          lfNearSquares += (v - lfRobustMean) * (v - lfRobustMean);
                  });
    const double lfRobustLimit = lfFactor * std::sqrt(lfNearSquares / nNear);
    int replaced = 0;
    ForEachInTile(data, tile,
                  [&](double& v)
                  {
                      if (std::fabs(v - lfRobustMean) > lfRobustLimit)
                      {
                          v = lfRobustMean;
                          ++replaced;
                      }
                  });
    return replaced;
}
} // namespace

int CImageSTM::GlobalPopcorn(double lfFactor)
{
    const int rows = GetRows();
    const int columns = GetColumns();
    if (rows == 0 || columns == 0)
        return 0;
    std::unique_ptr<CProgressInterface> pProgress = MakeFilterProgress("Doing Global Popcorn", rows + 1);
    const double lfMean = m_mxData.GetMean();
    const double lfThreshold = std::fabs(lfMean) + lfFactor * m_mxData.GetStandardDeviation(lfMean);
    const double lfReplacement = AsCount(lfMean);
    int replaced = 0;
    for (int r = 0; r < rows; ++r)
    {
        for (int c = 0; c < columns; ++c)
            if (std::fabs(m_mxData[r][c]) > lfThreshold)
            {
                m_mxData[r][c] = lfReplacement;
                ++replaced;
            }
        StepProgress(pProgress.get());
    }
    return replaced;
}

int CImageSTM::LocalPopcorn(double lfFactor, int windowColumns, int windowRows)
{
    if (windowColumns < 1 || windowRows < 1)
    {
        LogMessage("[CImageSTM::LocalPopcorn] A window of %d x %d pixels is refused", windowColumns,
                   windowRows);
        return 0;
    }
    const int rows = GetRows();
    const int columns = GetColumns();
    std::unique_ptr<CProgressInterface> pProgress =
        MakeFilterProgress("Doing Local Popcorn", (columns / windowColumns + 1) * (rows / windowRows + 1));
    int replaced = 0;
    for (int r = 0; r < rows; r += windowRows)
        for (int c = 0; c < columns; c += windowColumns)
        {
            const Tile_t tile = {c, std::min(c + windowColumns, columns), r, std::min(r + windowRows, rows)};
            replaced += CleanTile(m_mxData, tile, lfFactor);
            StepProgress(pProgress.get());
        }
    return replaced;
}
