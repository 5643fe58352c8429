#pragma once

#include "platform/ui/ComboBox.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/ListBox.h"
#include "platform/win/Array.h"

class CButton;
class CFont;

// SetCheckButtonIcon's fraction that stands for the usual 0.7 of the button's size.
inline constexpr double CHECK_BUTTON_ICON_DEFAULT_FRACTION = -1.0;

// Enables (or, with bPostToParent, asks the parent through WM_ENABLE_DLG_ITEM to enable) every
// control lying wholly inside the group box, the group box included, and repaints the parent;
// the number of controls, 0 when the window is no group box or has no parent.
int EnableGroupBoxControls(CWnd* pGroupBox, BOOL bEnable, bool bPostToParent);
// Empties the combo box and adds the texts in order; the number of texts.
int FillComboBox(CComboBox* pComboBox, const CArray<CString>& arrTexts);
// Selects the first text after iStart (-1 for the top) that equals the given one exactly, case
// included, and answers its index. -1 when there is none, the selection staying as it was; an
// empty text answers iStart and selects nothing.
int SelectComboStringExact(CComboBox* pComboBox, int iStart, const CString& strText);
// A new font (the caller deletes it once the control is gone) of the height, weight and face, set on
// the control and redrawn; null, the control keeping its font, when it cannot be made. The
// program's texts are single-byte, so no double-byte system font stands in for it.
CFont* SetControlFont(CWnd* pControl, int iHeight, int iWeight, const char* pszFaceName);
// Lets the list drop as wide as its widest text in the box's font, plus a vertical scroll bar and
// one "0", plus the extra pixels; a list without texts gets the "0" and the extra pixels.
void SetComboDroppedWidth(CComboBox* pComboBox, int iExtraWidth);
// Shows the icon resource on the button at the fraction of its client size (each side cut to an
// integer) and destroys the icon the button showed before.
void SetButtonIcon(UINT nIconId, CButton* pButton, double lfFraction);
void SetButtonIconSized(UINT nIconId, CButton* pButton, int nWidth, int nHeight);
// Destroys the icon the button shows, which stays its setter's; before the button's window goes.
void DestroyButtonIcon(CButton* pButton);
// SetButtonIcon(piIconIds[i], the dialog's control piControlIds[i], lfFraction) until an icon id -1
// or a control id 0.
void SetButtonIcons(CWnd* pDialog, const int* piIconIds, const int* piControlIds, double lfFraction);
// The state lamp of an on/off button: with both ids -1 grey when not available, else green when
// on, else red; otherwise iIconOn or iIconOff by bOn alone. A fraction of -1 means 0.7. The icon id
// shown, 0 for a null button.
int SetCheckButtonIcon(CButton* pButton, bool bOn, bool bAvailable, int iIconOn, int iIconOff,
                       double lfFraction);
// An on/off switch of a panel: SetCheckButtonIcon's state lamp at the usual size and the button's
// check state. *piShown holds the lamp the button shows (0 before the first); the lamp is loaded
// only when it changes, so that a switch refreshed on every idle pass costs nothing.
void SetSwitch(CButton* pButton, bool bOn, bool bAvailable, int* piShown);
// Lets the list scroll across its widest text (plus one average character of its font); the
// extent set, 0 for an empty list.
int SetListBoxHorizontalExtent(CListBox* pListBox);
// Makes the list's window again with its current style and extended style, so that style bits
// changed after creation (sorting, selection) take effect; texts, item values, selection, font,
// place and id survive. FALSE, with the old window left, when it has no window or parent or the
// new one cannot be made.
BOOL RecreateListBox(CListBox* pListBox, LPVOID lpParam);
// The program's animated cursor of the resource (type "ANICURSORS"); null when it is missing or
// damaged.
HCURSOR LoadAnimatedCursor(UINT nResourceId);
