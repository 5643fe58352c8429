#pragma once

#include "platform/ui/ComboBox.h"
#include "platform/win/Array.h"

// Enables (or, with bPostToParent, asks the parent through WM_ENABLE_DLG_ITEM to enable) every
// control lying wholly inside the group box, the group box included, and repaints the parent;
// the number of controls, 0 when the window is no group box or has no parent.
int EnableGroupBoxControls(CWnd* pGroupBox, BOOL bEnable, bool bPostToParent);
// Empties the combo box and adds the texts in order; the number of texts.
int FillComboBox(CComboBox* pComboBox, const CArray<CString>& arrTexts);
