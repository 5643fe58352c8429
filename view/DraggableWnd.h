#pragma once

#include "controls/TextProperties.h"
#include "foundation/RealPoint.h"
#include "foundation/RealRect.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Rect.h"
#include "platform/win/String.h"

class CDC;
class CParametersFile;

// Posted by the view that owns the text windows with its own key-down and key-up: wParam the key,
// lParam the repeat count.
inline constexpr UINT WM_TEXT_KEY_DOWN = WM_APP + 0x0E;
inline constexpr UINT WM_TEXT_KEY_UP = WM_APP + 0x72;

// A small child window over a view that shows one formatted text and that the user selects, moves
// by mouse or arrow keys and resizes by its corner grips. Its place and size are kept as fractions
// of the parent, so it follows the parent's size; a move or resize that would leave no corner in
// the parent is refused. GUI thread only.
class CDraggableWnd : public CWnd
{
public:
    static constexpr int STATE_IDLE = 1;
    static constexpr int STATE_MOVING = 2;
    static constexpr int STATE_SELECTED = 3;
    static constexpr int STATE_RESIZING = 4;
    static constexpr int STATE_EDITING = 5;
    static constexpr int HIT_TEXT = 1;
    static constexpr int HIT_FRAME = 2;
    static constexpr int HIT_OUTSIDE = 3;
    static constexpr int HIT_GRIP = 4;
    // The frame around the text, which holds the grips.
    static constexpr int BORDER = 9;

    explicit CDraggableWnd(const CString& name);
    ~CDraggableWnd() override;

    // FALSE when the window exists or cannot be made. A stored relative rectangle wins over the
    // given one; a rectangle with no corner in the parent, or smaller than "L", becomes
    // (0, 0, 100, 100). iTextAngle applies when the properties hold no orientation.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, int iTextAngle, UINT nID);

    // "L" in an 8-pixel "Times New Roman": the smallest text and content of the window.
    CSize GetMinimumExtent() const { return MeasureMinimumExtent(const_cast<CDraggableWnd*>(this)); }
    // The same in the device context of any window.
    static CSize MeasureMinimumExtent(CWnd* pWnd);
    // The font follows the parent's size by the relative size, at least 8 pixels high.
    void ScaleFont();
    // The window fits its text (+ 18 each way) at its top-left corner, or centred on the drag
    // rectangle while the text-properties dialog holds it.
    void UpdateSize();
    void PaintText(CDC* pDC);
    // For export: the background and, unless moving or resizing, the text in the rectangle.
    void DrawInto(CDC* pDC, const RECT& rect);
    // A press outside the window: a selected window goes idle.
    void Deselect();
    // At least one corner of the rectangle lies in the parent's client area.
    bool IsInParent(const RECT& rect) const;
    int HitTest(CPoint point);

    virtual void Reposition();
    virtual void OnTextEdited() {}
    virtual void StoreSize();
    virtual void StorePosition();

    // "<name> position" of "Axis Texts" as the window rectangle over the parent's client size;
    // FALSE without a parent.
    BOOL WriteToHeader(CParametersFile* pFile) const;
    // A stored (-1, -1, -1, -1) means no position.
    void ReadFromHeader(CParametersFile* pFile);
    void RemoveFromHeader(CParametersFile* pFile) const;

    CRect GetWindowRectInParent() const { return m_rcWindow; }
    void SetWindowRectInParent(const CRect& rect) { m_rcWindow = rect; }
    // The rectangle the text-properties dialog puts the window back to on Cancel.
    CRect GetRestoreRect() const { return m_rcRestore; }
    void SetRestoreRect(const CRect& rect) { m_rcRestore = rect; }
    // The window goes back to that rectangle, its fractions following.
    void Restore();
    CRect GetDragRect() const { return m_rcDrag; }
    void SetDragRect(const CRect& rect) { m_rcDrag = rect; }
    int GetState() const { return m_nState; }
    void SetState(int nState) { m_nState = nState; }
    CTextProperties& GetTextProperties() { return m_textProperties; }
    bool GetAutoSize() const { return m_bAutoSize; }
    void SetAutoSize(bool bAutoSize) { m_bAutoSize = bAutoSize; }
    bool IsCtrlDown() const { return m_bCtrlDown; }
    CRealPoint GetPositionFractions() const { return m_ptPosition; }
    CRealRect GetRelativeRect() const { return m_rcRelative; }
    const CString& GetName() const { return m_strName; }
    CRect GetInnerRect() const { return m_rcInner; }

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnPaint();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnTextKeyDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnTextKeyUp(WPARAM wParam, LPARAM lParam);

    // The parent's client size.
    CSize GetParentSize() const;
    void RefreshRects();
    // The parent's pixel of a point of this window.
    CPoint ToParent(CPoint point) const;
    // Erases the previous outline (unless it is the first) and draws the current one.
    void DrawOutline();
    void InvertOutline(const CRect* pPrevious, const CRect& current);
    // Moves the window to the rectangle (in parent coordinates) when it changed.
    void MoveTo(const CRect& rect);
    // After a move or resize was accepted: the fractions follow the new rectangle.
    virtual void StoreAfterMove(bool bResized);
    bool IsVertical() const;

    DECLARE_MESSAGE_MAP()

    CWnd* m_pParent = nullptr;
    CRect m_rcInner;
    CRect m_rcClient;
    CRect m_rcWindow;
    CRealRect m_rcRelative{-1, -1, -1, -1};
    CRect m_rcDrag;
    CRect m_rcPreviousDrag;
    CRect m_rcRestore;
    int m_nGrabX = 0;
    int m_nGrabY = 0;
    int m_nState = STATE_IDLE;
    CRect m_arrGrips[4];
    int m_nGrip = 0;
    CTextProperties m_textProperties;
    CRealPoint m_ptPosition{0.5, 0.0};
    CSize m_sizeText{10, 10};
    bool m_bAutoSize = true;
    double m_lfWidthFraction = 0.5;
    double m_lfHeightFraction = 0.5;
    bool m_bCtrlDown = false;
    bool m_bFirstOutline = false;
    CString m_strName;
};
