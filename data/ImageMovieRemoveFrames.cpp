#include <algorithm>

#include "data/ImageMovie.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"

BOOL CImageMovie::RemoveFrames(int iPosition, int iMode)
{
    const int nEnabled = GetNumberOfFrames(false);
    const bool bEmpties = (iMode == REMOVE_TO_LAST && iPosition == 0) ||
                          (iMode == REMOVE_FROM_FIRST && iPosition == nEnabled - 1) ||
                          (iMode == REMOVE_CURRENT && nEnabled <= 1);
    if (bEmpties || iPosition < 0 || iPosition >= nEnabled || iMode < REMOVE_CURRENT ||
        iMode > REMOVE_FROM_FIRST)
    {
        LogMessage("[CImageMovie::RemoveFrames] Position %d of %d in mode %d is refused", iPosition, nEnabled,
                   iMode);
        return FALSE;
    }
    const int f = GetFrameOfPosition(iPosition);
    const bool bBiasRamp = GetBiasStep().GetValue("") != 0.0;
    const bool bSetPointRamp = GetSetPointStep().GetValue("") != 0.0;
    // The frame that ends the movie afterwards: the one before the tail, or the last but the frame
    // taken out when that was the last.
    int iLast = GetFrameOfPosition(nEnabled - 1);
    if (iMode == REMOVE_TO_LAST || (iMode == REMOVE_CURRENT && iPosition == nEnabled - 1))
        iLast = GetFrameOfPosition(iPosition - 1);
    // Frame times that give the last frame no time (only frame 0's entry, as a movie made of
    // images holds) say nothing of when the frames were taken: the total time stays then.
    const bool bTimed = m_FramesTimes.GetTime(GetFrameOfPosition(nEnabled - 1)).GetValue("s") > 0.0;
    // Both ends of a ramp are taken with the frames' times before the removal.
    const CMeasure finalBias = GetBiasAtFrame(iLast);
    const CMeasure finalSetPoint = GetSetPointAtFrame(iLast);
    const CMeasure initialBias = GetBiasAtFrame(f + 1);
    const CMeasure initialSetPoint = GetSetPointAtFrame(f + 1);
    CImageHeader* pHeader = GetHeader();
    if (bBiasRamp)
        pHeader->SetMeasure(SECTION_PARAMETERS_EVOLUTION, KEY_FINAL_BIAS, finalBias);
    if (bSetPointRamp)
        pHeader->SetMeasure(SECTION_PARAMETERS_EVOLUTION, KEY_FINAL_SET_POINT, finalSetPoint);
    switch (iMode)
    {
    case REMOVE_TO_LAST:
        SetNumberOfFrames(f);
        break;
    case REMOVE_FROM_FIRST:
        if (bBiasRamp)
            pHeader->SetMeasure(SECTION_PARAMETERS_EVOLUTION, KEY_INITIAL_BIAS, initialBias);
        if (bSetPointRamp)
            pHeader->SetMeasure(SECTION_PARAMETERS_EVOLUTION, KEY_INITIAL_SET_POINT, initialSetPoint);
        SetFirstFrame(f + 1);
        break;
    default:
        EnableFrame(f, false);
        break;
    }
    m_FramesTimes.RemoveFrames(f, iMode);
    // Each frame's ramped value comes from its time over the total time: the movie ends with the
    // frame that ends it now, so the frames kept show the values they were taken at.
    if (bTimed)
        SetTotalTime(m_FramesTimes.GetTime(iLast));
    // The current frame stays one that takes part.
    if (!IsFrameEnabled(m_iCurrentFrame) || m_iCurrentFrame < m_iFirstFrame ||
        m_iCurrentFrame >= GetNumberOfFrames(true))
        m_iCurrentFrame = GetFrameOfPosition(std::min(iPosition, GetNumberOfFrames(false) - 1));
    RecalculateMaximumAndMinimum(FALSE, TRUE);
    m_bRedraw = TRUE;
    return TRUE;
}
