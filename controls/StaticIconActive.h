#pragma once

#include "controls/ZoltStatic.h"

class CCmdUI;

// The on/off indicator of the acquisition bars: the collection's red ball while inactive, the
// green one while active, at the picture's own size. GUI thread only.
class CStaticIconActive : public CZoltStatic
{
public:
    static constexpr int INACTIVE_PICTURE = 3;
    static constexpr int ACTIVE_PICTURE = 6;

    CStaticIconActive() = default;

    // Takes the parent's item over, showing the inactive picture.
    BOOL SubclassIcon(int nID, CWnd* pParent);
    // Enables the command-UI object when one is given, then shows the state.
    void SetActive(CCmdUI* pCmdUI, bool bActive);
};
