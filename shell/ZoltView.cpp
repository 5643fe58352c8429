#include "shell/ZoltView.h"

#include <new>

#include "foundation/MeasurePair.h"
#include "foundation/UnitAlgebra.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/WinApp.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

namespace
{
constexpr int WINDOW_SIZE_PANE = 3;
const char WINDOW_SIZE_TEXT[] = "Window's size in pixels:";
} // namespace

IMPLEMENT_DYNCREATE(CZoltView)

BEGIN_MESSAGE_MAP(CZoltView, CScrollView)
ON_WM_SIZE()
ON_COMMAND(ID_EDIT_COPYTOCLIPBOARD, &CZoltView::OnCopyToClipboard)
ON_COMMAND(ID_EDIT_CURVE_COPYONIMAGE, &CZoltView::OnCopyCurveOnImage)
END_MESSAGE_MAP()

CZoltView::CZoltView() = default;

CZoltView::~CZoltView() = default;

void CZoltView::OnDraw(CDC*) {}

void CZoltView::OnSize(UINT nType, int cx, int cy)
{
    CScrollView::OnSize(nType, cx, cy);
    const CCommonApp* pApp = GetCommonApp();
    CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr;
    if (pFrame && pFrame->GetStatusText(WINDOW_SIZE_PANE).Find(WINDOW_SIZE_TEXT) >= 0)
        pFrame->SetStatusText("", WINDOW_SIZE_PANE, FALSE);
}

void CZoltView::MakeWindowSquare(int iSide)
{
    CWnd* pMain = AfxGetMainWnd();
    CFrameWnd* pFrame = GetParentFrame();
    if (!pFrame || (!pMain && iSide <= 0))
        return;
    CRect rcMain;
    if (pMain)
        pMain->GetClientRect(&rcMain);
    const int side = iSide > 0 ? iSide : rcMain.Height() / 2;
    WINDOWPLACEMENT view{};
    WINDOWPLACEMENT frame{};
    view.length = frame.length = sizeof(WINDOWPLACEMENT);
    if (side <= 0 || !GetWindowPlacement(&view) || !pFrame->GetWindowPlacement(&frame))
        return;
    int viewWidth = view.rcNormalPosition.right - view.rcNormalPosition.left;
    int viewHeight = view.rcNormalPosition.bottom - view.rcNormalPosition.top;
    if (viewWidth <= 0 || viewHeight <= 0)
    {
        // Not laid out before its frame shows: the view will fill the frame's layout area.
        CRect rcArea;
        pFrame->GetEffectiveClientRect(&rcArea);
        viewWidth = rcArea.Width();
        viewHeight = rcArea.Height();
    }
    const int grownWidth = side - viewWidth;
    const int grownHeight = side - viewHeight;
    view.rcNormalPosition.right = view.rcNormalPosition.left + side;
    view.rcNormalPosition.bottom = view.rcNormalPosition.top + side;
    frame.rcNormalPosition.right += grownWidth;
    frame.rcNormalPosition.bottom += grownHeight;
    if (!pFrame->IsWindowVisible())
        frame.showCmd = SW_HIDE;
    pFrame->SetWindowPlacement(&frame);
    SetWindowPlacement(&view);
}

void CZoltView::ShowWindowSizeInStatus(const RECT& rect)
{
    const CCommonApp* pApp = GetCommonApp();
    CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr;
    if (!pFrame)
        return;
    CString strText;
    strText.Format("%s (%d, %d)", WINDOW_SIZE_TEXT, static_cast<int>(rect.right - rect.left),
                   static_cast<int>(rect.bottom - rect.top));
    pFrame->SetStatusText(strText, WINDOW_SIZE_PANE, FALSE);
}

void CZoltView::ComputeRecalibration(MeasurePair_t* pPair, double lfOldStart, double lfOldEnd,
                                     const CString& strOldUnit, double lfDestinationMin,
                                     double lfDestinationMax, const CString& strDestinationUnit)
{
    if (!pPair)
        return;
    if (lfOldEnd == lfOldStart)
    {
        pPair->Set(true, CMeasure(lfDestinationMin, strDestinationUnit),
                   CMeasure(lfDestinationMax, strDestinationUnit));
        return;
    }
    const double lfFactor = (lfDestinationMax - lfDestinationMin) / (lfOldEnd - lfOldStart);
    const double lfOffset = lfDestinationMin - lfOldStart * lfFactor;
    pPair->Set(false, CMeasure(lfFactor, DivideUnits(strDestinationUnit, strOldUnit)),
               CMeasure(lfOffset, strDestinationUnit));
}

void CZoltView::CountDataWindow(bool bMade)
{
    CCommonApp* pApp = GetCommonApp();
    CWnd* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr;
    if (!pFrame)
        pFrame = AfxGetMainWnd();
    if (pFrame && pFrame->GetSafeHwnd())
        pFrame->SendMessage(bMade ? WM_INCREMENT_NUM_WINDOWS : WM_DECREMENT_NUM_WINDOWS);
}
