#pragma once

#include "platform/win/Array.h"
#include "platform/win/Types.h"

class CZoltToolBar;

// Edits of the program's toolbars that keep the toolbar's per-button flags in step with the
// control's buttons, and the search of the shown face's toolbars. GUI thread only.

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
// The first toolbar that has a button with the command; null when none has (or no array).
CZoltToolBar* FindToolbarWithCommand(const CArray<CZoltToolBar*>* pToolBars, UINT nCommandID);
// A TBN_DROPDOWN's button: the toolbar that holds it shows the drop-down menu of its group. It is
// looked for among the toolbars of the shown face's main frame (in the acquisition face then
// pViewToolBar, the toolbar of the view, when given). Nothing when no toolbar holds the button.
void ShowToolbarDropDownMenu(UINT nCommandID, CZoltToolBar* pViewToolBar, UINT nIconToolBarID);
