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
    CImageHeader* pHeader = GetHeader();
    switch (iMode)
    {
    case REMOVE_TO_LAST:
        SetNumberOfFrames(f);
        if (bBiasRamp)
            pHeader->SetMeasure(SECTION_PARAMETERS_EVOLUTION, KEY_FINAL_BIAS, GetBiasAtFrame(f - 1));
        if (bSetPointRamp)
            pHeader->SetMeasure(SECTION_PARAMETERS_EVOLUTION, KEY_FINAL_SET_POINT, GetSetPointAtFrame(f - 1));
        break;
    case REMOVE_FROM_FIRST:
        SetFirstFrame(f + 1);
        if (bBiasRamp)
            pHeader->SetMeasure(SECTION_PARAMETERS_EVOLUTION, KEY_INITIAL_BIAS, GetBiasAtFrame(f + 1));
        if (bSetPointRamp)
            pHeader->SetMeasure(SECTION_PARAMETERS_EVOLUTION, KEY_INITIAL_SET_POINT,
                                GetSetPointAtFrame(f + 1));
        break;
    default:
        EnableFrame(f, false);
        break;
    }
    m_FramesTimes.RemoveFrames(f, iMode);
    // The current frame stays one that takes part.
    if (!IsFrameEnabled(m_iCurrentFrame) || m_iCurrentFrame < m_iFirstFrame ||
        m_iCurrentFrame >= GetNumberOfFrames(true))
        m_iCurrentFrame = GetFrameOfPosition(std::min(iPosition, GetNumberOfFrames(false) - 1));
    RecalculateMaximumAndMinimum(FALSE, TRUE);
    m_bRedraw = TRUE;
    return TRUE;
}
