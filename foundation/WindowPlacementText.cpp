#include "foundation/WindowPlacementText.h"

#include "platform/win/CRuntime.h"

namespace
{
constexpr int PLACEMENT_FIELDS = 11;
constexpr const char* PLACEMENT_FORMAT = "%u, %u, %u, %ld, %ld, %ld, %ld, %ld, %ld, %ld, %ld";
} // namespace

bool ParseWindowPlacement(const CString& strText, WINDOWPLACEMENT* pPlacement)
{
    if (!pPlacement)
        return false;
    unsigned int u[3] = {pPlacement->length, pPlacement->flags, pPlacement->showCmd};
    long l[8] = {pPlacement->ptMinPosition.x,        pPlacement->ptMinPosition.y,
                 pPlacement->ptMaxPosition.x,        pPlacement->ptMaxPosition.y,
                 pPlacement->rcNormalPosition.left,  pPlacement->rcNormalPosition.top,
                 pPlacement->rcNormalPosition.right, pPlacement->rcNormalPosition.bottom};
    const int nRead = SscanfC(strText.GetString(), PLACEMENT_FORMAT, &u[0], &u[1], &u[2], &l[0], &l[1], &l[2],
                              &l[3], &l[4], &l[5], &l[6], &l[7]);
    pPlacement->length = u[0];
    pPlacement->flags = u[1];
    pPlacement->showCmd = u[2];
    pPlacement->ptMinPosition = {static_cast<decltype(POINT::x)>(l[0]),
                                 static_cast<decltype(POINT::y)>(l[1])};
    pPlacement->ptMaxPosition = {static_cast<decltype(POINT::x)>(l[2]),
                                 static_cast<decltype(POINT::y)>(l[3])};
    pPlacement->rcNormalPosition = {
        static_cast<decltype(RECT::left)>(l[4]), static_cast<decltype(RECT::top)>(l[5]),
        static_cast<decltype(RECT::right)>(l[6]), static_cast<decltype(RECT::bottom)>(l[7])};
    return nRead == PLACEMENT_FIELDS;
}

CString FormatWindowPlacement(const WINDOWPLACEMENT& placement)
{
    CString strText;
    strText.Format(PLACEMENT_FORMAT, placement.length, placement.flags, placement.showCmd,
                   static_cast<long>(placement.ptMinPosition.x), static_cast<long>(placement.ptMinPosition.y),
                   static_cast<long>(placement.ptMaxPosition.x), static_cast<long>(placement.ptMaxPosition.y),
                   static_cast<long>(placement.rcNormalPosition.left),
                   static_cast<long>(placement.rcNormalPosition.top),
                   static_cast<long>(placement.rcNormalPosition.right),
                   static_cast<long>(placement.rcNormalPosition.bottom));
    return strText;
}
