#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/win/Rect.h"
#include "platform/win/Types.h"

class CWnd;

// The bars and panels lay their templates out in code, in dialog units as a resource editor
// would; these turn a row of such a layout into a control.

// The Update and Close buttons several bars and panels have, under one number each.
inline constexpr UINT IDC_BUTTON_UPDATE = 2764;
inline constexpr UINT IDC_BUTTON_CLOSE = 3565;

// The pixels of a rectangle given in dialog units by its corner and size.
CRect DialogUnitRect(int x, int y, int cx, int cy);

// A push button, check box, radio button or group box of a layout (the button style bits).
struct DialogButtonRow_t
{
    UINT nID;
    const char* pszText;
    DWORD dwStyle;
    int x;
    int y;
    int cx;
    int cy;
};

// The row's control made a visible child of the parent (tab stop included) and kept with the
// parent's other controls; FALSE when its window cannot be made.
BOOL CreateDialogButton(const DialogButtonRow_t& row, CWnd* pParent,
                        std::vector<std::unique_ptr<CWnd>>& arrControls);

// The controls of a layout in dialog units (as a dialog template declares them) made visible
// children of the parent, which need not be a dialog, and kept with its other controls; FALSE when
// one cannot be made.
BOOL CreateDialogItems(const std::vector<CDialog::UnitItem_t>& arrItems, CWnd* pParent,
                       std::vector<std::unique_ptr<CWnd>>& arrControls);
