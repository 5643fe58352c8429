#pragma once

#include <span>
#include <vector>

#include "platform/ui/Menu.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/win/Array.h"
#include "platform/win/Point.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ZoltView.h"
#include "view/ViewCommands.h"

class CCurve;
class CGraphicLayer;
class CLithoCurves;
class CSTMDoc;

// The window of a lithography-curves file: its base image fitted to the window with a green mark
// where each curve was taken, from which the curves open as curve documents (picked one place at
// a time, all at once, all in one curve, or joined along their strokes), the base image opens as
// an image, the layers are shown or hidden and the file is saved. GUI thread only.
class CLithoCurvesView : public CZoltView
{
    DECLARE_DYNCREATE(CLithoCurvesView)

public:
    static constexpr COLORREF HOVER_COLOR = RGB(252, 40, 40);
    static constexpr const char* SAVE_FILTER = "Lithography curves (*.litho.curves)||";
    static constexpr const char* STATUS_EXTRACT = "Select a curve (right button to cancel)";
    static constexpr const char* MESSAGE_NO_CURVES =
        "The process to 'Extract All Curves' cannot be done.\nThe file '%s' doesn't have curves.";
    static constexpr const char* MESSAGE_TOO_MANY_POINTS =
        "The process to 'Extract All Curves' cannot be done.\nThe curves of '%s' hold too many points.";
    // Matrix units within which a point curve keeps the strokes from being picked.
    static constexpr double POINT_PICK_DISTANCE = 4.0;
    // The points one curve of all the curves may hold.
    static constexpr long long MOST_POINTS_IN_ONE_CURVE = 1LL << 28;

    CLithoCurvesView();
    ~CLithoCurvesView() override;

    CSTMDoc* GetSTMDocument() const;
    // The document's curves; null without them.
    CLithoCurves* GetLithoCurves() const;
    const CArray<CGraphicLayer*>& GetLayers() const { return m_arrLayers; }
    bool IsExtractMode() const { return m_bExtractMode; }
    int GetHoveredCurve() const { return m_iHovered; }

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    static std::span<const ViewCommand_t<CLithoCurvesView>> GetCommands();
    static std::vector<MenuItemTemplate_t> BuildMenu();

    void OnExtractCurve();
    void OnExtractAllCurves();
    void OnExtractAllCurvesToOneView();
    void OnExtractOverlappingCurves();
    void OnExtractImage();
    // The open curves taken over the base image, those chosen copied into the curves.
    void OnAddCurves();
    // The curves' Info on a copy of them, whose name edited there becomes the document's.
    void OnInfo();
    void OnLayers();
    void OnFileSaveAs();
    // The curves at the path, the document then named after it; false when nothing was written.
    bool SaveAs(const CString& path);
    // Every curve's lines in one new curve, shorter lines completed by repeating their last point;
    // null, after a message, when no curve has points or they are too many.
    CCurve* BuildAllCurvesInOne() const;
    // The curve nearest to a matrix position as extract mode picks it; -1 without curves.
    int FindNearestCurve(CPoint matrix) const;

protected:
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

private:
    // Extract mode ends: the cursor is free again and the status text empty.
    void EndExtractMode();
    // The same, nothing left hovered: the mode given up without a pick.
    void CancelExtractMode();
    // The curve as a curve document titled after its index and the curves.
    void OpenCurveCopy(int i) const;

    CArray<CGraphicLayer*> m_arrLayers;
    bool m_bFirstDraw = true;
    bool m_bExtractMode = false;
    int m_iHovered = -1;
    int m_iPreviousHovered = -1;
};
