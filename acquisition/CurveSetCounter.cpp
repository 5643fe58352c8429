#include "acquisition/CurveSetCounter.h"

#include "acquisition/ChannelInput.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveDAArray.h"
#include "acquisition/FZDAData.h"
#include "data/Curve.h"

bool CCurveSetCounter::CountCurrentChannel(CFZDAData* pData, double lfMinimum, double lfMaximum, int nClasses,
                                           int* pCounts, CString* pChannelName, CString* pUnit)
{
    CCurveDAArray* pArrays = pData && pData->m_pSettings ? pData->m_pSettings->m_pCurveDAArray : nullptr;
    if (!pArrays || !pCounts || !pChannelName || !pUnit)
        return false;
    const int iView = pData->GetSelectedView();
    if (!pArrays->CountView(iView, lfMinimum, lfMaximum, nClasses, pCounts))
        return false;
    const CCurve* pCurve = pData->GetCurve(iView);
    *pUnit = pCurve ? pCurve->GetYUnit() : pData->GetUnit(iView);
    const CChannelInput* pChannel = pData->GetChannel(iView);
    *pChannelName = pChannel ? pChannel->GetName() : CString();
    return true;
}
