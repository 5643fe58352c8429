#pragma once

#include "platform/ui/Button.h"
#include "platform/win/Rect.h"
#include "platform/win/String.h"

class CDC;

// A button whose caption is written upward in Times New Roman, sized to the button's width. Only
// the caption is drawn: no face, no frame. GUI thread only.
class CButtonVertical : public CButton
{
public:
    CButtonVertical() = default;

    // Alignment: 1 bottom, 2 centre, 3 top, anything else from the top edge.
    void SetText(const CString& strCaption, int iAlignment);

    // The caption on a DC that covers the client rectangle. The window layer has no owner-draw
    // message, so the button's paint calls it.
    void DrawItem(CDC* pDC, const CRect& rcClient) const;

protected:
    void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    int m_iAlignment = 0;
    CString m_strCaption;
};
