#pragma once

#include <functional>

#include "platform/ui/ControlMessages.h"
#include "platform/win/Types.h"

class CWnd;

// For the layer's controls: what owner-drawn statics and buttons share. The drawing routine is the
// control's own DrawItem.
using DrawItemRoutine = std::function<void(LPDRAWITEMSTRUCT)>;

// The paint of an owner-drawn control in its state (ODS_*): the item goes to the parent's
// WM_DRAWITEM, which hands it back to the control's reflected answer, or straight to the routine for
// a control without a parent.
void PaintOwnerDrawnControl(CWnd* pControl, UINT nCtlType, UINT nItemState, const DrawItemRoutine& drawItem);
// The control's reflected answer to its parent's WM_DRAWITEM; FALSE for any other message.
BOOL AnswerDrawItem(UINT message, LPARAM lParam, LRESULT* pResult, const DrawItemRoutine& drawItem);
