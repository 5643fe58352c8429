#pragma once

#include "files/HeuristicOpenBuilders.h"

// The heuristic open's builders as the format table's heuristic reading asks for them: images of
// the user's layout, its text curves and the browser's automatic processes over every graph read.
class CHeuristicOpenBuilderSet : public CHeuristicOpenBuilders
{
public:
    CImageSTM* BuildHeuristicImage(CCommonStreamInterface* pStream, const CHeuristicConfiguration& config,
                                   int iFrame, const CString& xUnit, const CString& yUnit,
                                   const CString& zUnit) override;
    CCurve* ReadHeuristicType10Curves(CCommonStreamInterface* pStream, LONGLONG llOffset) override;
    void ApplyAutomaticProcesses(CGraph* pGraph) override;
};
