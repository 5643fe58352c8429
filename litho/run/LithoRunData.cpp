#include "litho/run/LithoRunData.h"

#include <algorithm>
#include <memory>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/LithoCurvesBaseImage.h"
#include "acquisition/ManipulationSettings.h"
#include "acquisition/SavingOptions.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "data/LithoCurves.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/SystemHelpers.h"
#include "litho/instructions/LithoInstruction.h"
#include "litho/run/LithoProgram.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/CriticalSection.h"

namespace
{
struct ValuePoints_t
{
    CRITICAL_SECTION lock;
    CArray<CImageSTM::CScatteredPoint*> arrPoints[LITHO_INPUT_CHANNEL_INDICES];
};

ValuePoints_t& Points()
{
    static ValuePoints_t points;
    return points;
}

bool IsIndex(int iIndex)
{
    return iIndex >= 0 && iIndex < LITHO_INPUT_CHANNEL_INDICES;
}

void FreePoints(CArray<CImageSTM::CScatteredPoint*>& arrPoints)
{
    for (int i = 0; i < arrPoints.GetSize(); ++i)
        delete arrPoints[i];
    arrPoints.RemoveAll();
}

CString PrimaryChannelName(int iIndex)
{
    const CChannelsManagerInput* pManager = GetChannelsManagerInput();
    const CChannelPrimary* pPrimary = pManager ? pManager->GetPrimaryChannelByIndex(iIndex) : nullptr;
    return pPrimary ? pPrimary->m_strName : CString();
}

struct RunCurves_t
{
    CRITICAL_SECTION lock;
    std::unique_ptr<CLithoCurves> pCurves;
};

RunCurves_t& Curves()
{
    static RunCurves_t curves;
    return curves;
}

// Saves the list's image; the points are freed whatever the outcome.
bool SaveImage(int iIndex, const CChannel& channel, CSavingOptions& options,
               CArray<CImageSTM::CScatteredPoint*>& arrPoints)
{
    CString path = options.GetCurrentFilePath();
    options.IncrementFileNumber();
    path += ".litho";
    const auto pImage = std::make_unique<CImageSTM>();
    const BOOL bGrid = pImage->InterpolateScattered(arrPoints, "nm", "nm", channel.GetUnitName(), true, false,
                                                    false, -1, -1);
    FreePoints(arrPoints);
    if (!bGrid)
    {
        LogMessage("[LithoSaveImages] The points of input %d form no grid (none, or all on one line off a "
                   "raster) and are dropped",
                   iIndex);
        return false;
    }
    pImage->SetAcquisitionChannel(channel.GetName());
    pImage->SetAcquisitionPrimaryChannel(PrimaryChannelName(iIndex));
    if (!pImage->SaveToFile(path))
    {
        LogMessage("[LithoSaveImages] The image of input %d could not be saved to %s", iIndex,
                   path.GetString());
        return false;
    }
    return true;
}
} // namespace

void LithoAddValuePoint(int iIndex, double lfX, double lfY, double lfValue)
{
    if (!IsIndex(iIndex))
        return;
    ValuePoints_t& points = Points();
    EnterCriticalSection(&points.lock);
    points.arrPoints[iIndex].Add(new CImageSTM::CScatteredPoint(lfX, lfY, lfValue));
    LeaveCriticalSection(&points.lock);
}

int LithoGetValuePointCount(int iIndex)
{
    if (!IsIndex(iIndex))
        return 0;
    ValuePoints_t& points = Points();
    EnterCriticalSection(&points.lock);
    const int count = points.arrPoints[iIndex].GetSize();
    LeaveCriticalSection(&points.lock);
    return count;
}

int LithoSaveImages()
{
    CSavingOptions* pOptions = GetSavingOptions();
    if (!pOptions)
        return 0;
    ValuePoints_t& points = Points();
    int saved = 0;
    EnterCriticalSection(&points.lock);
    for (int i = 0; i < LITHO_INPUT_CHANNEL_INDICES; ++i)
    {
        const CChannel* pChannel = CLithoInstruction::GetInputChannelForIndex(i);
        if (points.arrPoints[i].GetSize() > 0 && pChannel &&
            SaveImage(i, *pChannel, *pOptions, points.arrPoints[i]))
            ++saved;
    }
    LeaveCriticalSection(&points.lock);
    return saved;
}

void LithoClearValuePoints()
{
    ValuePoints_t& points = Points();
    EnterCriticalSection(&points.lock);
    for (CArray<CImageSTM::CScatteredPoint*>& arrPoints : points.arrPoints)
        FreePoints(arrPoints);
    LeaveCriticalSection(&points.lock);
}

void LithoAddRunCurve(std::unique_ptr<CCurve> pCurve)
{
    if (!pCurve)
        return;
    RunCurves_t& curves = Curves();
    EnterCriticalSection(&curves.lock);
    const CManipulationSettings* pManipulation = GetManipulationSettings();
    if (!curves.pCurves && !(pManipulation && pManipulation->m_bActive))
        curves.pCurves = std::make_unique<CLithoCurves>();
    if (curves.pCurves)
        curves.pCurves->AddCurve(std::move(pCurve));
    else
        LogMessage(
            "[LithoAddRunCurve] A curve recorded during a manipulation has no collection; it is dropped");
    LeaveCriticalSection(&curves.lock);
}

int LithoGetRunCurveCount()
{
    RunCurves_t& curves = Curves();
    EnterCriticalSection(&curves.lock);
    const int count = curves.pCurves ? curves.pCurves->GetCurveCount() : 0;
    LeaveCriticalSection(&curves.lock);
    return count;
}

bool LithoSaveCurves()
{
    RunCurves_t& curves = Curves();
    EnterCriticalSection(&curves.lock);
    std::unique_ptr<CLithoCurves> pCurves = std::move(curves.pCurves);
    LeaveCriticalSection(&curves.lock);
    CSavingOptions* pOptions = GetSavingOptions();
    if (!pCurves || !pOptions)
        return false;
    // A run's number moves on even when its file fails: the next run never writes over it.
    const CString path = LithoCurvesFilePath();
    pOptions->IncrementFileNumber();
    if (SaveLithoCurvesOverAcquisition(pCurves.get(), path))
        return true;
    // The run's thread opens no window: the acquisition frame tells why the curves were not kept.
    PostMessageBoxToAcquisitionFrame(FormatErrorMessage(CLithoCurves::MESSAGE_SAVE_FAILED, "", true),
                                     MB_ICONHAND | MB_OK);
    return false;
}

CString LithoCurvesFilePath()
{
    const CSavingOptions* pOptions = GetSavingOptions();
    return pOptions ? pOptions->GetCurrentFilePath() + "." + CLithoCurves::FILE_EXTENSION : CString();
}

void LithoClearRunCurves()
{
    RunCurves_t& curves = Curves();
    EnterCriticalSection(&curves.lock);
    curves.pCurves.reset();
    LeaveCriticalSection(&curves.lock);
}

std::vector<int> LithoLineCurveChannels(const std::vector<int>& arrShown, int iManipulated)
{
    std::vector<int> arrChannels;
    for (const int iIndex : arrShown)
        if (iIndex >= 0 && iIndex != iManipulated &&
            std::find(arrChannels.begin(), arrChannels.end(), iIndex) == arrChannels.end())
            arrChannels.push_back(iIndex);
    if (iManipulated >= 0)
        arrChannels.push_back(iManipulated);
    return arrChannels;
}
