#pragma once

#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CZoltToolBar;

// The section of the toolbar settings that lists the hidden and shown buttons of each toolbar.
inline constexpr char TOOLBAR_HIDE_SHOW_SECTION[] = "Toolbars Hide/Show Button";

// Edits of the program's toolbars that keep the toolbar's per-button flags in step with the
// control's buttons, and the search of the shown face's toolbars. GUI thread only.

// To a main frame from any thread: wParam one of its toolbars, lParam the button index in the
// high word and the image's bitmap id in the low one (MakeToolbarButtonImage); the frame applies
// it with SetToolbarButtonImage when the toolbar is still one of its own.
inline constexpr UINT WM_SET_TOOLBAR_BUTTON_IMAGE = 0x8077;
inline LPARAM MakeToolbarButtonImage(int nButton, UINT nImageKey)
{
    return static_cast<LPARAM>((static_cast<unsigned>(nButton) << 16) | (nImageKey & 0xFFFF));
}

// Gives the button the image recorded for the key, keeping its command and style, and redraws
// the bar. FALSE for a null toolbar; TRUE otherwise, also when the key has no image (a missing key
// or image 0), which changes nothing.
BOOL SetToolbarButtonImage(CZoltToolBar* pToolBar, int nButton, UINT nImageKey);
// A separator in front of the button at the index, with flags that show it; the shown main frame
// then lays its bars out again. FALSE for a null toolbar or when the control refuses the button
// (the flags are then left alone).
BOOL InsertToolbarSeparator(CZoltToolBar* pToolBar, int nIndex);
// FALSE for a null toolbar or when the control refuses (no such button); otherwise the button's
// flags go too.
BOOL DeleteToolbarButton(CZoltToolBar* pToolBar, int nIndex);
// The id stands in the list as a number of its own: not a part of a longer number, nor the
// number of a separator.
bool ListNamesCommand(const CString& strList, UINT nID);
// The first toolbar that has a button with the command; null when none has (or no array).
CZoltToolBar* FindToolbarWithCommand(const CArray<CZoltToolBar*>* pToolBars, UINT nCommandID);
// Loads the toolbar's buttons (its own LoadToolBar, so a derived bar makes its controls) and, when
// that worked, applies the lists of section "Toolbars Hide/Show Button" of the toolbar settings:
// the keys are the toolbar's name followed by " Hide" and " Show"; a list names command ids in
// decimal (an id counts only as a whole number) and separators as "Separator" and their number.
// For each button the first list that names it decides: the user's Hide, the user's Show, the
// shipped Hide, the shipped Show. Each "Separator<n>" of the user's Hide list, in order, deletes
// the n-th separator of the bar as loaded (0 and 1 the first).
void ApplyToolbarHideShowSettings(CZoltToolBar* pToolBar, UINT nIDResource);
// The text of the command's item in the shown main frame's menu; "" when it has none.
CString GetCommandMenuText(UINT nCommandID);
// A TBN_DROPDOWN's button: the toolbar that holds it shows the drop-down menu of its group. It is
// looked for among the toolbars of the shown face's main frame (in the acquisition face then
// pViewToolBar, the toolbar of the view, when given). Nothing when no toolbar holds the button.
void ShowToolbarDropDownMenu(UINT nCommandID, CZoltToolBar* pViewToolBar, UINT nIconToolBarID);
