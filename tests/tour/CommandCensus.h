#pragma once

#include <string>
#include <vector>

#include "platform/win/Types.h"

class CView;

// What the tour knows of each command a window offers in its menus and toolbars.
enum class CensusKind_e
{
    // A tour case runs it from its menu or button and checks what it shows.
    EXERCISED,
    // No tour case runs it: the census triggers it on a fresh window and it must show something.
    TRIGGERED,
    // It needs what this machine has not (hardware, a Windows-only service): it must be disabled.
    CANNOT_WORK_HERE,
    // A later issue builds it: it must be disabled until then.
    WAITS_FOR_ISSUE,
    // It is enabled and does nothing visible yet; the issue it belongs to is named.
    KNOWN_GAP,
    // It is disabled on a fresh window and no tour case runs it yet; what enables it is named.
    NOT_TOURED,
};

// One command of one window. The window is the face and, in a face with documents, the resource of
// the front window's kind ("Analysis/IDR_STM"); "Analysis" alone is the main window without one.
// pszWhy names the tour cases for EXERCISED, the reason or the issue for the others.
struct CensusRow_t
{
    const char* pszWindow;
    UINT nID;
    CensusKind_e eKind;
    const char* pszWhy;
};

const std::vector<CensusRow_t>& CommandCensus();

// The census's name of the window in front, of the face shown now and the view in front of it.
std::string CensusWindow(const CView* pFrontView);

// With ZOLT_TOUR_COMMAND_LOG naming a file, each command a tour case runs from a menu or a toolbar
// is appended to it as "case<TAB>window<TAB>id", the record the census's table is kept from.
void RecordTourCommand(UINT nID, const std::string& strWindow);
