#include "app/HeuristicOpenBuilderSet.h"

#include "app/DocumentHelpers.h"
#include "files/HeuristicConfiguration.h"
#include "files/HeuristicLayout.h"

CImageSTM* CHeuristicOpenBuilderSet::BuildHeuristicImage(CCommonStreamInterface* pStream,
                                                         const CHeuristicConfiguration& config, int iFrame,
                                                         const CString& xUnit, const CString& yUnit,
                                                         const CString& zUnit)
{
    return ::BuildHeuristicImage(pStream, config.llDataOffset, config.nColumns, config.nRows, config.nFrames,
                                 config.bReverseBytes, config.bUnsigned, config.iDataType, config.bInvertX,
                                 config.bInvertY, config.lfXAmplitude, config.lfYAmplitude,
                                 config.lfZAmplitude, config.bCustomZ, iFrame, xUnit, yUnit, zUnit);
}

CCurve* CHeuristicOpenBuilderSet::ReadHeuristicType10Curves(CCommonStreamInterface* pStream,
                                                            LONGLONG llOffset)
{
    return ReadXYTextCurve(pStream, llOffset);
}

void CHeuristicOpenBuilderSet::ApplyAutomaticProcesses(CGraph* pGraph)
{
    ::ApplyAutomaticProcesses(pGraph);
}
