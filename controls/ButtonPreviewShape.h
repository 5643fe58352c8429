#pragma once

#include "platform/ui/Button.h"
#include "platform/win/Types.h"

// The part of a preview button that the re-layout of resizable windows knows: a preview keeps its
// own font, and once made square it keeps itself square. The preview button itself draws graphs,
// which live on a higher floor than the layout.
class CButtonPreviewShape : public CButton
{
public:
    CButtonPreviewShape() = default;

    // Shrinks the window to a square of its shorter side, top-left corner kept; from then on the
    // button keeps itself square. The width and height removed go to *pRemoved, which is returned.
    SIZE* MakeSquare(SIZE* pRemoved);
    bool IsSquare() const { return m_bSquare; }

private:
    bool m_bSquare = false;
};
