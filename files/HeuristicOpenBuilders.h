#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCommonStreamInterface;
class CCurve;
class CGraph;
class CImageSTM;
struct CHeuristicConfiguration;

// What the heuristic reading needs of the heuristic open, which stands above the files: its image
// builder, its reader of its own curve layout and the processes the user switched on for every
// opened graph. The heuristic open registers its builders at start-up; while none are
// registered, heuristic images and type-10 curves cannot be read.
class CHeuristicOpenBuilders
{
public:
    virtual ~CHeuristicOpenBuilders() = default;

    // Frame iFrame of the configuration's image layout, a new image or null.
    virtual CImageSTM* BuildHeuristicImage(CCommonStreamInterface* pStream,
                                           const CHeuristicConfiguration& config, int iFrame,
                                           const CString& xUnit, const CString& yUnit,
                                           const CString& zUnit) = 0;
    // The curves of the heuristic open's own layout at the offset, a new curve or null.
    virtual CCurve* ReadHeuristicType10Curves(CCommonStreamInterface* pStream, LONGLONG llOffset) = 0;
    // The processes switched on in the settings, applied to a graph just read.
    virtual void ApplyAutomaticProcesses(CGraph* pGraph) = 0;
};

// Null while no builders are registered; the registration is not owned.
CHeuristicOpenBuilders* GetHeuristicOpenBuilders();
void SetHeuristicOpenBuilders(CHeuristicOpenBuilders* pBuilders);
