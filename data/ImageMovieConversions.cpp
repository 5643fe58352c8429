#include <algorithm>
#include <memory>
#include <new>

#include "data/ImageMovie.h"
#include "data/ImageSpectroscopyImaging.h"
#include "foundation/Logger.h"

std::unique_ptr<CImageSpectroscopyImaging> CImageMovie::CreateSpectroscopyImaging()
{
    const int nFrames = GetNumberOfFrames(true);
    if (nFrames < 1 || nFrames > CImageSpectroscopyImaging::MAX_POINTS_PER_RAMP)
    {
        LogMessage("[CImageMovie::CreateSpectroscopyImaging] %d frames make no map of at most %d points",
                   nFrames, CImageSpectroscopyImaging::MAX_POINTS_PER_RAMP);
        return nullptr;
    }
    const int iCurrent = m_iCurrentFrame;
    // The size of the frames as the filters give them.
    LoadFrame(GetFirstFrame(false));
    const int iRows = GetFrameRows();
    const int iColumns = GetFrameColumns();
    std::unique_ptr<CImageSpectroscopyImaging> pMap(new (std::nothrow) CImageSpectroscopyImaging);
    if (!pMap || iRows < 1 || iColumns < 1)
        return nullptr;
    pMap->Reshape(iRows, iColumns, nFrames);
    if (pMap->GetNumberOfPointsPerRamp() != nFrames || pMap->GetNumberOfRows() != iRows ||
        pMap->GetNumberOfColumns() != iColumns)
    {
        LogMessage("[CImageMovie::CreateSpectroscopyImaging] No memory for %d maps of %d x %d", nFrames,
                   iColumns, iRows);
        return nullptr;
    }
    pMap->SetXAmplitude(GetXAmplitude());
    pMap->SetYAmplitude(GetYAmplitude());
    pMap->SetAcquisitionChannel(GetAcquisitionChannel());
    pMap->SetSpectroscopyAmplitude(GetZAmplitude());
    pMap->SetOutputPrimaryChannel(TIME_CHANNEL);
    double lfTotal = GetTotalTimeIn("min");
    if (lfTotal == 0.0)
        lfTotal = 1.0;
    for (int i = 0; i < nFrames; ++i)
    {
        pMap->SetRampValue(i, CMeasure(nFrames > 1 ? i * lfTotal / (nFrames - 1) : 0.0, "min"));
        // A frame that does not take part repeats the frame loaded before it.
        if (IsFrameEnabled(i))
            LoadFrame(i);
        const CMx<double>& frame = *m_pFrame;
        double lfMaximum = frame[0][0];
        double lfMinimum = frame[0][0];
        for (int r = 0; r < iRows && r < frame.GetHeight(); ++r)
            for (int c = 0; c < iColumns && c < frame.GetWidth(); ++c)
            {
                const double v = frame[r][c];
                pMap->SetDataValue(iColumns - 1 - c, r, i, v, true);
                lfMaximum = std::max(lfMaximum, v);
                lfMinimum = std::min(lfMinimum, v);
            }
        pMap->SetImageMaxMin(i, lfMaximum, lfMinimum);
    }
    m_iCurrentFrame = iCurrent;
    LoadFrame(iCurrent);
    return pMap;
}
