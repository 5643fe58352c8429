#pragma once

#include <vector>

#include "platform/win/Types.h"

class CWnd;

// The place of one child control of a resizable window, taken when the window is initialised:
// the horizontal place and width as fractions of the parent's client width, the vertical place,
// height, font height and combo-box item height in pixels with the parent's client height they
// belong to (the reference height). Resizing scales those pixels by new height / reference height;
// collapsible panels shift and stretch them by pixel amounts. Every scaled value is truncated
// toward zero, computed from the whole pixels so that a size equal to the one captured gives the
// pixels back exactly. The control is found again by its place in the parent's list of children,
// so controls without an id are handled alike. A record taken from a parent without client area,
// or whose reference height panels brought to 0 or below, moves nothing. GUI thread only.
class CControlPos
{
public:
    // The empty record.
    CControlPos() = default;
    // Captures the child at the index at once.
    CControlPos(CWnd* pParent, int nIndex);
    // The same for the child at the index found already.
    CControlPos(CWnd* pParent, int nIndex, CWnd* pControl);
    virtual ~CControlPos() = default;

    void Capture();
    // The child at the record's index, or null.
    CWnd* GetControl() const;
    int GetControlID() const;
    // Moves the control for a parent client size; nothing at a width or height of 0.
    void Reposition(int nWidth, int nHeight) const;
    // Gives the control the shared font for the parent client height.
    void RescaleFont(int nHeight) const;

    // A collapsible panel grew (positive) or shrank the room of the controls; the record of a
    // panel's group box takes the box's height again.
    void AdjustReferenceHeight(int nDelta);
    void OffsetTop(int nDelta) { m_nTop += nDelta; }
    void OffsetHeight(int nDelta) { m_nHeight += nDelta; }
    void DisableFontScaling() { m_bKeepFont = true; }
    void SetReferenceHeight(int nHeight) { m_nReferenceHeight = nHeight; }

    // The pixel values over the reference height; 0 while that is not positive.
    double GetTopRatio() const { return Ratio(m_nTop); }
    double GetHeightRatio() const { return Ratio(m_nHeight); }
    double GetFontRatio() const { return Ratio(m_nFontHeight); }
    double GetItemHeightRatio() const { return Ratio(m_nItemHeight); }

    int GetIndex() const { return m_nIndex; }
    int GetReferenceHeight() const { return m_nReferenceHeight; }
    bool IsFontKept() const { return m_bKeepFont; }

    // The parent's children in list order, walked as GetControl walks them.
    static std::vector<CWnd*> GetChildrenInOrder(const CWnd* pParent);
    // Reposition and AdjustReferenceHeight for the record's control found already (null: none),
    // so that a whole layout walks the children once.
    void RepositionControl(CWnd* pControl, int nWidth, int nHeight) const;
    void AdjustReferenceHeight(CWnd* pControl, int nDelta);

private:
    double Ratio(int nPixels) const
    {
        return m_nReferenceHeight > 0 ? static_cast<double>(nPixels) / m_nReferenceHeight : 0.0;
    }
    void CaptureControl(CWnd* pControl);
    void SetControlFont(CWnd* pControl, int nHeight) const;

    CWnd* m_pParent = nullptr;
    int m_nIndex = -1;
    int m_nReferenceHeight = 0;
    int m_nFontHeight = 0;
    // The left place and width over the parent's client width make the fractions.
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nItemHeight = 0;
    bool m_bKeepFont = false;
    int m_nReferenceWidth = 0;
};
