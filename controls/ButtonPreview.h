#pragma once

#include "platform/ui/Button.h"
#include "platform/win/Types.h"

// The owner-drawn button that previews a data object; here only the part that the re-layout of
// resizable windows relies on: a preview keeps its own font and may keep itself square.
class CButtonPreview : public CButton
{
public:
    CButtonPreview() = default;

    // Shrinks the window to a square of its shorter side, top-left corner kept, and keeps it square
    // at every re-layout from then on. The width and height removed go to *pRemoved, which is
    // returned.
    SIZE* MakeSquare(SIZE* pRemoved);
    bool IsSquare() const { return m_bSquare; }

private:
    bool m_bSquare = false;
};
