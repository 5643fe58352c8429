#include "process/PathsFlattenPage.h"

#include "data/ImageSTM.h"
#include "foundation/MessageBoxes.h"
#include "foundation/RectHelpers.h"
#include "process/FlattenPropertySheet.h"
#include "process/GraphProcessFlattenPaths.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CPathsFlattenPage, CFlattenPage)
ON_CONTROL(BN_CLICKED, IDC_NEW_PATH, &CPathsFlattenPage::OnNewPath)
ON_CONTROL(BN_CLICKED, IDC_REMOVE_PATH, &CPathsFlattenPage::OnRemovePath)
ON_CONTROL(BN_CLICKED, IDC_REMOVE_ALL_PATHS, &CPathsFlattenPage::OnRemoveAllPaths)
ON_CONTROL(BN_CLICKED, IDC_CHECK_FLATTEN_PATHS_FILT, &CPathsFlattenPage::OnMarkPathsInFiltered)
ON_MESSAGE(WM_PREVIEW_LBUTTONDOWN, &CPathsFlattenPage::OnPreviewLButtonDown)
ON_MESSAGE(WM_PREVIEW_LBUTTONUP, &CPathsFlattenPage::OnPreviewLButtonUp)
ON_MESSAGE(WM_PREVIEW_RBUTTONUP, &CPathsFlattenPage::OnPreviewRButtonUp)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CPathsFlattenPage::OnNumericChanged)
ON_CONTROL(CButtonPWTDraw::PWT_SELECTION_CHANGED, IDC_BUTTON_IMG1, &CPathsFlattenPage::OnPaneSelectionChanged)
ON_CONTROL(CButtonPWTDraw::PWT_SELECTION_CHANGED, IDC_BUTTON_IMG2, &CPathsFlattenPage::OnPaneSelectionChanged)
END_MESSAGE_MAP()

CPathsFlattenPage::CPathsFlattenPage(CFlattenPropertySheet* pSheet, const CImageSTM* pImage)
    : CFlattenPage(IDD_PROPPAGE_FLATTEN_PATHS, "Flatten using paths", pSheet, pImage)
{
    BuildTemplate(
        "Apply Flatten using paths", true,
        {{"Button", "Paths Options", BS_GROUPBOX, 190, 198, 185, 58, 0},
         {"Static", "Path width:", SS_LEFT, 195, 210, 45, 10, 0},
         {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 240, 208, 30, 12, IDC_EDIT_WIDTH_PATH},
         {"ScrollBar", "", SBS_VERT, 270, 208, 10, 12, IDC_SCROLL_WIDTH},
         {"Button", "Mark paths in filtered image", BS_AUTOCHECKBOX | WS_TABSTOP, 285, 208, 88, 10,
          IDC_CHECK_FLATTEN_PATHS_FILT},
         {"Button", "New path", BS_PUSHBUTTON | WS_TABSTOP, 195, 234, 55, 14, IDC_NEW_PATH},
         {"Button", "Remove path", BS_PUSHBUTTON | WS_TABSTOP, 254, 234, 55, 14, IDC_REMOVE_PATH},
         {"Button", "Remove all paths", BS_PUSHBUTTON | WS_TABSTOP, 313, 234, 58, 14, IDC_REMOVE_ALL_PATHS}});
}

BOOL CPathsFlattenPage::OnInitDialog()
{
    CFlattenPage::OnInitDialog();
    m_editWidth.SubclassEdit(IDC_EDIT_WIDTH_PATH, this, false, 4, 0, true, 1.0, "WidthPath", -1,
                             IDC_SCROLL_WIDTH);
    m_editWidth.SetSteps(0, 1.0, 1.0, 1.0);
    m_paneLeft.SetMode(CButtonPWTDraw::MODE_PATHS);
    m_paneRight.SetMode(CButtonPWTDraw::MODE_PATHS);
    m_paneRight.EnableWindow(FALSE);
    AddToolTip(IDC_NEW_PATH, "Create new path");
    AddToolTip(IDC_REMOVE_PATH, "Remove selected path (Supr)");
    AddToolTip(IDC_REMOVE_ALL_PATHS, "Remove all created paths");
    AddToolTip(IDC_EDIT_WIDTH_PATH, "Selected path width");
    AddToolTip(IDC_SCROLL_WIDTH, "Selected path width");
    return TRUE;
}

CImageSTM* CPathsFlattenPage::CreatePreviewResult(CImageSTM* pInput, CImageSTM**, bool bApply)
{
    if (!m_pSheet)
        return nullptr;
    CButtonPWTDraw& pane = GetPathsPane();
    // Offset needs one path, Line two, Parabola three.
    if (bApply && pane.GetCompletedPathCount() < m_iSubtractType + 1)
        ShowMessageOwned(TOO_FEW_PATHS, nullptr);
    pane.ClampPathWidths(pInput->GetColumns());
    SetPathWidth(pane.GetSelectedPathWidth());
    CRect client;
    if (pane.GetSafeHwnd())
        pane.GetClientRect(&client);
    CGraph* pResult = nullptr;
    if (m_pSheet->RunOne(new CGraphProcessFlattenPaths(m_iSubtractType, m_iDirection, client.left, client.top,
                                                       client.right, client.bottom, pane.GetCompletedPaths()),
                         pInput, &pResult) != GRAPH_PROCESS_RESULT_OK)
    {
        delete pResult;
        return nullptr;
    }
    return static_cast<CImageSTM*>(pResult);
}

void CPathsFlattenPage::SetPathWidth(int iWidth)
{
    m_iPathWidth = iWidth;
    if (m_editWidth.GetSafeHwnd())
        m_editWidth.SetValue(iWidth, false, true);
}

void CPathsFlattenPage::OnNewPath()
{
    CButtonPWTDraw& pane = GetPathsPane();
    CRect client;
    pane.GetClientRect(&client);
    pane.Redraw();
    pane.CentreCursor();
    pane.ClipCursorToImage(client);
    pane.SetState(CButtonPWTDraw::STATE_NEW_PATH);
    SetPathWidth(1);
    m_bDrawingPath = true;
    m_bPathStarted = false;
}

void CPathsFlattenPage::OnRemovePath()
{
    CButtonPWTDraw& pane = GetPathsPane();
    pane.RemoveSelectedPath();
    SetPathWidth(pane.GetSelectedPathWidth());
    pane.Redraw();
}

void CPathsFlattenPage::OnRemoveAllPaths()
{
    GetPathsPane().RemoveAllPaths();
    GetPathsPane().Redraw();
}

void CPathsFlattenPage::OnPaneSelectionChanged()
{
    SetPathWidth(GetPathsPane().GetSelectedPathWidth());
}

void CPathsFlattenPage::OnMarkPathsInFiltered()
{
    MovePaths();
}

void CPathsFlattenPage::MovePaths()
{
    CButtonPWTDraw& source = GetPathsPane();
    m_bPathsOnFiltered = !m_bPathsOnFiltered;
    CButtonPWTDraw& target = GetPathsPane();
    target.RemoveAllPaths();
    for (int p = 0; p < source.GetCompletedPathCount(); ++p)
    {
        const CFlattenPath* pPath = source.GetPath(p);
        if (!pPath || pPath->GetSize() == 0)
            continue;
        target.StartPath(pPath->GetPoint(0).x, pPath->GetPoint(0).y, m_iPathWidth, m_iDirection);
        for (int i = 1; i < pPath->GetSize(); ++i)
            target.AddPathVertex(pPath->GetPoint(i).x, pPath->GetPoint(i).y, m_iDirection);
        target.FinishPath();
    }
    source.RemoveAllPaths();
    for (CButtonPWTDraw* pPane : {&source, &target})
    {
        pPane->ReleaseCursorClip();
        pPane->SetMode(CButtonPWTDraw::MODE_PATHS);
        pPane->Redraw();
    }
    target.EnableWindow(TRUE);
    source.EnableWindow(FALSE);
}

void CPathsFlattenPage::EndNewPath()
{
    CButtonPWTDraw& pane = GetPathsPane();
    pane.ReleaseCursorClip();
    pane.SetMode(CButtonPWTDraw::MODE_PATHS);
    pane.SetState(CButtonPWTDraw::STATE_IDLE);
    if (m_bPathStarted)
        pane.FinishPath();
    pane.Redraw();
    m_bDrawingPath = false;
    m_bPathStarted = false;
}

LRESULT CPathsFlattenPage::OnPreviewLButtonDown(WPARAM wParam, LPARAM)
{
    CButtonPWTDraw& pane = GetPathsPane();
    if (reinterpret_cast<CWnd*>(wParam) != &pane || !m_pInput)
        return 0;
    const CPoint point = pane.ConfinePoint(pane.m_ptLastClick);
    if (pane.GetState() == CButtonPWTDraw::STATE_NEW_PATH)
    {
        if (!m_bPathStarted)
        {
            pane.StartPath(point.x, point.y, m_iPathWidth, m_iDirection);
            pane.SetMode(CButtonPWTDraw::MODE_PATHS_DRAWING);
            m_bPathStarted = true;
        }
        else
            pane.AddPathVertex(point.x, point.y, m_iDirection);
        // A vertex on the bottom row (rows) or the last column (columns) of the image ends it.
        CRect client;
        pane.GetClientRect(&client);
        POINT pixel = {0, 0};
        ControlPointToImagePixel(client.left, client.top, client.right, client.bottom, point.x, point.y,
                                 &pixel, m_pInput->GetRows(), m_pInput->GetColumns());
        const bool bRows = m_iDirection == 0;
        if ((bRows && pixel.y <= 0) || (!bRows && pixel.x <= 0))
            EndNewPath();
        return 0;
    }
    const int iPath = pane.HitTestPaths(point);
    if (iPath < 0)
        return 0;
    pane.HoverPath(point.x, point.y, iPath);
    if (iPath != pane.GetSelectedPath())
    {
        pane.SetSelectedPath(iPath);
        SetPathWidth(pane.GetSelectedPathWidth());
        pane.Redraw();
        return 0;
    }
    if (pane.IsOverVertex())
    {
        pane.SetState(CButtonPWTDraw::STATE_MOVE_VERTEX);
        pane.ClipCursorForVertexMove(m_iDirection);
    }
    else
    {
        pane.SetState(CButtonPWTDraw::STATE_MOVE_PATH);
        pane.ClipCursorForPathMove(point.x, point.y, iPath);
        pane.SetLastMousePos(point.x, point.y);
    }
    return 0;
}

LRESULT CPathsFlattenPage::OnPreviewLButtonUp(WPARAM, LPARAM lParam)
{
    CButtonPWTDraw& pane = GetPathsPane();
    if (reinterpret_cast<CWnd*>(lParam) != &pane || m_bDrawingPath)
        return 0;
    pane.ReleaseCursorClip();
    pane.SetState(CButtonPWTDraw::STATE_IDLE);
    return 0;
}

LRESULT CPathsFlattenPage::OnPreviewRButtonUp(WPARAM, LPARAM)
{
    ClearToolStatusText();
    if (m_bDrawingPath)
        EndNewPath();
    return 0;
}

LRESULT CPathsFlattenPage::OnNumericChanged(WPARAM, LPARAM lParam)
{
    if (reinterpret_cast<CNumericEdit*>(lParam) == &m_editWidth)
    {
        m_iPathWidth = static_cast<int>(m_editWidth.GetValue());
        GetPathsPane().SetSelectedPathWidth(m_iPathWidth);
    }
    return 0;
}

CString CPathsFlattenPage::GetHelpText() const
{
    return "- How the filter works:\n"
           "This filter scans the image line by line, calculating a Z value for each point given by the\n"
           "fit done in each line and the paths indicating the image zones assumed to be flat,\n"
           "according to the selected subtract type. In other words, paths indicate substrate base.\n\n"
           "- How to use the filter:\n"
           "Create as many paths as you wish, indicating the zones of the image assumed to be flat.\n"
           "Select the type of subtraction to be applied and click on the \"Apply Flatten using paths\" "
           "button.";
}
