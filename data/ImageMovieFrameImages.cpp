#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "data/GraphDocumentOpener.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/MovFilter.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/ProgressInterface.h"
#include "foundation/Rounding.h"
#include "platform/ui/MessageBox.h"

namespace
{
// The items that describe the movie as a whole, not one of its frames.
void RemoveMovieItems(CImageHeader& header)
{
    for (const char* pszKey : {CImageMovie::KEY_NUMBER_OF_FRAMES, CImageMovie::KEY_DELAY_BETWEEN_FRAMES,
                               CImageMovie::KEY_ACQUISITION_START_TIME, CImageMovie::KEY_TOTAL_TIME})
        header.RemoveKey(CZoltImage::SECTION_GENERAL_INFO, pszKey);
    CMovFramesTimes::ClearFramesSynchronization(&header);
    header.RemoveSection(CImageMovie::SECTION_PARAMETERS_EVOLUTION);
    for (const char* pszKey :
         {CImageMovie::KEY_CONTINUOUS_SCAN, CImageMovie::KEY_DIRECTION, CImageMovie::KEY_FAST_DIRECTION})
        header.RemoveKey(CZoltImage::SECTION_MISCELLANEOUS, pszKey);
    header.RemoveKey("zzz", "zzz");
}
} // namespace

std::unique_ptr<CImageSTM> CImageMovie::GetFrameImage(int iFrame, BOOL bAddProcess, const CString& title,
                                                      const CString& processName)
{
    std::unique_ptr<CImageSTM> pImage(new (std::nothrow) CImageSTM);
    if (!pImage)
    {
        ShowMessageBox(MESSAGE_NO_FRAME_IMAGE, MB_ICONHAND);
        return nullptr;
    }
    if (!LoadFrame(iFrame))
    {
        LogMessage("[CImageMovie::GetFrameImage] Frame %d of %s does not load", iFrame,
                   GetTitle().GetString());
        return nullptr;
    }
    const int iRows = GetFrameRows();
    const int iColumns = GetFrameColumns();
    CImageHeader& header = *pImage->GetHeader();
    header.Copy(*GetHeader());
    pImage->SetTitle(title);
    pImage->SetSize(iRows, iColumns);
    if (pImage->GetRows() != iRows || pImage->GetColumns() != iColumns)
    {
        ShowMessageBox(MESSAGE_NO_FRAME_IMAGE, MB_ICONHAND);
        return nullptr;
    }
    const int n = GetNumberOfFrames(true);
    const double lfTotal = GetTotalTimeIn("ms");
    const double lfOffset = n > 1 ? lfTotal * iFrame / (n - 1) : lfTotal;
    pImage->SetAcquisitionTime(GetAcquisitionStartTime().AddMilliseconds(static_cast<LONGLONG>(lfOffset)));
    const CString fastDirection = GetFastDirection();
    RemoveMovieItems(header);
    pImage->SetXScanDirection(fastDirection == "Forward" ? 1 : -1);
    pImage->SetYScanDirection(GetDirectionSign((iFrame & 1) != 0));
    if (GetBiasStep().GetValue("") != 0.0)
        header.SetMeasure(SECTION_CONTROL, KEY_TOPOGRAPHY_BIAS, GetBiasAtFrame(iFrame));
    if (GetSetPointStep().GetValue("") != 0.0)
        header.SetMeasure(SECTION_CONTROL, KEY_SET_POINT, GetSetPointAtFrame(iFrame));
    const CString channel = GetEvolvingOutputChannel();
    if (!channel.IsEmpty())
    {
        header.SetString(SECTION_MISCELLANEOUS, KEY_EVOLVING_OUTPUT_CHANNEL, channel);
        header.SetMeasure(SECTION_MISCELLANEOUS, channel + " Value", GetOutputValueAtFrame(iFrame));
    }
    double lfMaximum = -DBL_MAX;
    double lfMinimum = DBL_MAX;
    const CMx<double>& frame = *m_pFrame;
    for (int r = 0; r < iRows; ++r)
        for (int c = 0; c < iColumns; ++c)
        {
            const double v = frame[r][iColumns - 1 - c];
            pImage->m_mxData[r][c] = v;
            lfMaximum = std::max(lfMaximum, v);
            lfMinimum = std::min(lfMinimum, v);
        }
    pImage->SetMaximum(lfMaximum);
    pImage->SetMinimum(lfMinimum);
    pImage->UpdateZAmplitude();
    if (bAddProcess)
    {
        if (processName.IsEmpty())
        {
            pImage->SetTitle(GetDocumentBaseName(GetTitle(), false, false));
            CString movieTitle = GetTitle();
            if (const int iBracket = movieTitle.Find('('); iBracket >= 0)
                movieTitle = movieTitle.Left(iBracket);
            CString process;
            process.Format("Frame %d from %s", GetFramePosition(iFrame), movieTitle.GetString());
            pImage->AddProcess(process);
        }
        else
            pImage->AddProcess(processName);
    }
    pImage->Set3DParam(m_3DParam);
    pImage->SetViewType(m_bViewType ? 1 : 0);
    return pImage;
}

std::unique_ptr<CImageSTM> CImageMovie::GetCurrentFrameImage()
{
    return GetFrameImage(m_iCurrentFrame, FALSE, "", "");
}

int CImageMovie::SaveFramesAsImages(const CString& processName,
                                    const std::function<void(CDocument*)>& onOpened)
{
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (!pOpener)
        return 0;
    const int iStart = m_iCurrentFrame;
    int nOpened = 0;
    // One pass over the enabled frames at most, whatever NextFrame does with a frame that left.
    for (int i = 0; i < GetNumberOfFrames(true); ++i)
    {
        if (IsFrameEnabled(m_iCurrentFrame) && m_iCurrentFrame >= m_iFirstFrame)
            if (std::unique_ptr<CImageSTM> pImage = GetFrameImage(m_iCurrentFrame, TRUE, "", processName))
                if (CDocument* pDocument = pOpener->OpenGraphInImageDocument(pImage.get(), "", ""))
                {
                    pImage.release();
                    ++nOpened;
                    if (onOpened)
                        onOpened(pDocument);
                }
        NextFrame();
        if (m_iCurrentFrame == iStart)
            break;
    }
    m_iCurrentFrame = iStart;
    LoadFrame(iStart);
    return nOpened;
}

std::unique_ptr<CImageSTM> CImageMovie::CreateAverageFrame()
{
    std::unique_ptr<CImageSTM> pAverage = GetFrameImage(GetFirstFrame(false), FALSE, "", "");
    if (!pAverage)
        return nullptr;
    const int iRows = pAverage->GetRows();
    const int iColumns = pAverage->GetColumns();
    pAverage->m_mxData.Fill(0.0);
    const int n = GetNumberOfFrames(true);
    std::unique_ptr<CProgressInterface> pProgress = MakeProgress(PROGRESS_AVERAGE_FRAME, n);
    int nAdded = 0;
    for (int f = std::max(m_iFirstFrame, 0); f < n; ++f)
    {
        StepProgress(pProgress.get());
        if (!IsFrameEnabled(f) || !LoadFrame(f) || GetFrameRows() != iRows || GetFrameColumns() != iColumns)
            continue;
        const CMx<double>& frame = *m_pFrame;
        for (int r = 0; r < iRows; ++r)
            for (int c = 0; c < iColumns; ++c)
                pAverage->m_mxData[r][c] += frame[r][iColumns - 1 - c];
        ++nAdded;
    }
    if (nAdded >= 1)
        for (int r = 0; r < iRows; ++r)
            for (int c = 0; c < iColumns; ++c)
                pAverage->m_mxData[r][c] /= nAdded;
    pAverage->UpdateLimits();
    pAverage->SetTitle(AVERAGE_TITLE_PREFIX + GetTitle());
    LoadFrame(-1);
    return pAverage;
}

std::unique_ptr<CImageSTM> CImageMovie::CreateProfileAcrossFrames(const std::vector<CPoint>& points)
{
    std::vector<CPoint> vertices;
    for (const CPoint& point : points)
        if (vertices.empty() || points.size() == 2 || point != vertices.back())
            vertices.push_back(point);
    if (vertices.size() < 2)
        return nullptr;
    long long llLength = 0;
    for (size_t i = 1; i < vertices.size(); ++i)
        llLength += std::max(std::abs(static_cast<long long>(vertices[i].x) - vertices[i - 1].x),
                             std::abs(static_cast<long long>(vertices[i].y) - vertices[i - 1].y)) +
                    1;
    const int nFrames = GetNumberOfFrames(false);
    if (llLength <= 0 || llLength > CMovFilter::MAX_SIDE * 4LL || nFrames < 1)
    {
        LogMessage("[CImageMovie::CreateProfileAcrossFrames] No profile of %lld cells over %d frames",
                   llLength, nFrames);
        return nullptr;
    }
    std::unique_ptr<CImageSTM> pImage(new (std::nothrow) CImageSTM);
    if (!pImage)
        return nullptr;
    pImage->SetSize(nFrames, static_cast<int>(llLength));
    if (pImage->GetRows() != nFrames || pImage->GetColumns() != static_cast<int>(llLength))
        return nullptr;
    pImage->ZeroData();
    std::unique_ptr<CProgressInterface> pProgress(
        MakeProgress(PROGRESS_PROFILE, static_cast<int>(vertices.size()) - 1));
    int iStart = 0;
    double lfEuclidean = 0.0;
    for (size_t i = 1; i < vertices.size(); ++i)
    {
        int iSamples = 0;
        FillProfileAcrossFrames(iStart, vertices[i - 1].x, vertices[i - 1].y, vertices[i].x, vertices[i].y,
                                &iSamples, *pImage);
        iStart += iSamples;
        lfEuclidean += std::hypot(static_cast<double>(vertices[i].x - vertices[i - 1].x),
                                  static_cast<double>(vertices[i].y - vertices[i - 1].y));
        if (pProgress)
            pProgress->StepIt();
    }
    SetTimeProfileHeader(pImage.get(), lfEuclidean);
    return pImage;
}

void CImageMovie::FillProfileAcrossFrames(int iStart, int x0, int y0, int x1, int y1, int* pLength,
                                          CImageSTM& image)
{
    const bool bHorizontal = std::abs(y1 - y0) < std::abs(x1 - x0);
    const int iSamples = (bHorizontal ? std::abs(x1 - x0) : std::abs(y1 - y0)) + 1;
    *pLength = iSamples;
    const float fSlope = bHorizontal ? static_cast<float>(y1 - y0) / static_cast<float>(x1 - x0)
                         : y1 != y0  ? static_cast<float>(x1 - x0) / static_cast<float>(y1 - y0)
                                     : 0.0f;
    std::vector<POINT> samples(static_cast<size_t>(iSamples));
    for (int k = 0; k < iSamples; ++k)
    {
        int x = 0;
        int y = 0;
        if (bHorizontal)
        {
            x = x1 < x0 ? x0 - k : x0 + k;
            y = y0 + RoundToNearestInt(fSlope * static_cast<float>(x - x0));
        }
        else
        {
            y = y1 < y0 ? y0 - k : y0 + k;
            x = x0 + RoundToNearestInt(fSlope * static_cast<float>(y - y0));
        }
        samples[static_cast<size_t>(k)] = POINT{x, y};
    }
    const int iRows = image.GetRows();
    const int iColumns = image.GetColumns();
    for (int f = m_iFirstFrame; f < GetNumberOfFrames(true); ++f)
    {
        if (!IsFrameEnabled(f) || !LoadFrame(f))
            continue;
        const int iRow = iRows - 1 - GetFramePosition(f);
        if (iRow < 0 || iRow >= iRows)
            continue;
        for (int k = 0; k < iSamples; ++k)
        {
            int x = samples[static_cast<size_t>(k)].x;
            int y = samples[static_cast<size_t>(k)].y;
            ClampIndices(&x, &y);
            const int iColumn = iColumns - 1 - (iStart + k);
            if (iColumn >= 0 && iColumn < iColumns)
                image.m_mxData[iRow][iColumn] = GetFrameValue(x, y);
        }
    }
}

void CImageMovie::SetTimeProfileHeader(CImageSTM* pImage, double lfLength)
{
    CImageHeader& header = *pImage->GetHeader();
    header.Copy(*GetHeader());
    pImage->SetHeadType("STM");
    pImage->UpdateZAmplitude();
    pImage->SetPalette(GetPalette());
    const CMeasure xAmplitude = GetXAmplitude();
    pImage->SetXAmplitude(
        CMeasure(xAmplitude.GetValue("") * lfLength / std::max(GetFrameColumns(), 1), xAmplitude.GetUnit()));
    const CMeasure total = GetTotalTime();
    pImage->SetYAmplitude(-total);
    header.SetMeasure(SECTION_GENERAL_INFO, CImageSTM::KEY_Y_STARTING_OFFSET, total.GetNormalized());
    pImage->SetNumberOfColumns(pImage->GetColumns());
    // One row per enabled frame: counting the disabled ones too would write a file whose header
    // promises more rows than it holds, and that file would not read back.
    pImage->SetNumberOfRows(pImage->GetRows());
    RemoveMovieItems(header);
    header.RemoveKey(SECTION_MISCELLANEOUS, "Acquired with version");
}
