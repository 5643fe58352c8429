#pragma once

#include <vector>

#include "data/ButtonPreviewWithTools.h"
#include "foundation/RealRect.h"
#include "platform/win/Array.h"
#include "platform/win/Rect.h"
#include "process/FlattenPath.h"

// The image preview of the flatten pages on which the user draws the flatten geometry: paths with
// a width (the flat zones of "Flatten using paths") and rectangles (the zones "Flatten discarding
// regions" and "Flatten Plus" leave out). The geometry is kept in client pixels and, beside it, as
// fractions of the client size, so that it follows resizing. The pages receive the clicks and
// call the operations; the control draws, gives hover feedback, moves what the state says and
// answers keys. The cursor's confinement is a rectangle the page clamps its points to.
// GUI thread only.
class CButtonPWTDraw : public CButtonPreviewWithTools
{
public:
    // Display modes: what is drawn over the image.
    static constexpr int MODE_NOTHING = 0;
    static constexpr int MODE_PATHS_DRAWING = 1;
    static constexpr int MODE_PATHS = 2;
    static constexpr int MODE_REGIONS = 4;
    static constexpr int MODE_REGIONS_DRAWING = 5;
    // Interaction states.
    static constexpr int STATE_IDLE = 6;
    static constexpr int STATE_NEW_REGION = 7;
    static constexpr int STATE_MOVE_REGION = 8;
    static constexpr int STATE_RESIZE_REGION = 9;
    static constexpr int STATE_NEW_PATH = 10;
    static constexpr int STATE_MOVE_PATH = 11;
    static constexpr int STATE_MOVE_VERTEX = 12;
    // Corners of a region; CORNER_NONE for none.
    static constexpr int CORNER_TOP_LEFT = 15;
    static constexpr int CORNER_TOP_RIGHT = 16;
    static constexpr int CORNER_BOTTOM_LEFT = 17;
    static constexpr int CORNER_BOTTOM_RIGHT = 18;
    static constexpr int CORNER_NONE = 6;
    static constexpr COLORREF SELECTED_COLOR = RGB(40, 252, 80);
    static constexpr COLORREF OTHER_COLOR = RGB(43, 211, 255);
    static constexpr COLORREF HANDLE_COLOR = RGB(252, 252, 40);
    // The notification code of WM_COMMAND from the pane to its page when Page Up or Page Down
    // changed the selection.
    static constexpr WORD PWT_SELECTION_CHANGED = 0x7001;
    static constexpr const char* WIDTHS_CLAMPED =
        "Some path widths out of range. Widths were set within the range.";

    CButtonPWTDraw() = default;
    ~CButtonPWTDraw() override = default;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    void SetMode(int iMode) { m_iMode = iMode; }
    int GetMode() const { return m_iMode; }
    void SetState(int iState) { m_iState = iState; }
    int GetState() const { return m_iState; }
    // Out of range: none.
    void SetSelectedRegion(int index);
    void SetSelectedPath(int index);
    int GetSelectedRegion() const { return m_iSelectedRegion; }
    int GetSelectedPath() const { return m_iSelectedPath; }
    void SetLastMousePos(int x, int y) { m_ptLastMousePos = CPoint(x, y); }
    bool IsOverSelected() const { return m_bOverSelected; }
    bool IsOverCorner() const { return m_bOnCorner; }
    bool IsOverVertex() const { return m_bOnVertex; }
    int GetHoverCorner() const { return m_iHoverCorner; }
    int GetHoverVertex() const { return m_iHoverVertex; }
    void Redraw();
    // The cursor onto the centre of the pane.
    void CentreCursor();

    // The cursor's confinement, in client pixels: the pages clamp the points they act on into
    // it. Limited to the drawn image when there is one.
    void ClipCursorToImage(const CRect& rect);
    void ReleaseCursorClip();
    void ClipCursorForRegionMove(int x, int y, const CRect& region);
    void ClipCursorForPathMove(int x, int y, int iPath);
    void ClipCursorForVertexMove(int iDirection);
    CPoint ConfinePoint(const CPoint& point) const;
    const CRect& GetConfinement() const { return m_rectConfinement; }

    // Paths.
    void StartPath(int x, int y, int iWidth, int iDirection);
    void AddPathVertex(int x, int y, int iDirection);
    // A path of one vertex goes; a longer one counts as completed.
    void FinishPath();
    void SetSelectedPathWidth(int iWidth);
    // 1 when none is selected.
    int GetSelectedPathWidth() const;
    void RemoveSelectedPath();
    void RemoveAllPaths();
    // Every completed path's width into 1 .. maximum, with one message when one changed.
    void ClampPathWidths(int iMaximum);
    int GetCompletedPathCount() const { return m_nCompletedPaths; }
    int GetPathCount() const { return static_cast<int>(m_paths.size()); }
    const CFlattenPath* GetPath(int index) const;
    // The completed paths, as the flatten process takes them.
    CArray<CFlattenPath> GetCompletedPaths() const;
    // The path with an edge near the point (the selected one first), or -1.
    int HitTestPaths(const CPoint& point) const;
    void HoverPath(int x, int y, int iPath);

    // Regions.
    void BeginRegionDrag(int x, int y);
    void AddRegionFromDrag(int x, int y);
    void AddRegion(const CRealRect& relative);
    void NormalizeSelectedRegion();
    void RemoveSelectedRegion();
    void RemoveAllRegions();
    int GetRegionCount() const { return static_cast<int>(m_regions.size()); }
    // An empty rectangle out of range.
    CRect GetRegionRect(int index) const;
    const std::vector<CRealRect>& GetRelativeRegions() const { return m_relativeRegions; }
    // The region with an edge near the point (the selected one first), or -1.
    int HitTestRegions(int x, int y) const;
    void HoverRegion(int x, int y, int iRegion);

    // The path direction the pane was drawn for (a path is one vertex per line crossed).
    int m_iDirection = 0;

protected:
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnSize(UINT nType, int cx, int cy);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CRect GetClient() const;
    // The paths or the regions, as the mode says, over the picture.
    void DrawGeometry(CDC* pDC);
    // Inverted, so that drawing it again takes it away: the rubber line from the last vertex to the
    // end, or the rubber rectangle.
    void DrawRubber(CDC* pDC, bool bLine, const CPoint& end);
    void EraseRubberLine();
    // The path's width in drawn pixels, at least 1.
    int DrawnWidth(const CFlattenPath& path) const;
    CRealRect Relative(const CRect& rect) const;
    void UpdateRelativePoints(int iPath);
    // The selection after removing index from a list of count entries (before the removal).
    static int SelectionAfterRemoval(int iSelected, int count);

    int m_iMode = MODE_NOTHING;
    std::vector<CRect> m_regions;
    std::vector<CRealRect> m_relativeRegions;
    CRect m_rectRubber;
    bool m_bRubberRectangleShown = false;
    CPoint m_ptAnchor{NONE, NONE};
    std::vector<CFlattenPath> m_paths;
    std::vector<std::vector<CRealPoint>> m_relativePaths;
    int m_nCompletedPaths = 0;
    CPoint m_ptLastVertex{-1, -1};
    CPoint m_ptRubberEnd{-1, -1};
    int m_iSelectedPath = -1;
    int m_iState = STATE_IDLE;
    int m_iSelectedRegion = -1;
    bool m_bOverSelected = false;
    bool m_bOnCorner = false;
    bool m_bOnVertex = false;
    int m_iHoverCorner = CORNER_NONE;
    int m_iHoverVertex = CORNER_NONE;
    CPoint m_ptLastMousePos{-1, -1};
    CRect m_rectConfinement;
    bool m_bConfined = false;
};
