#include "view3d/IsoSurfaceView.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>

#include "data/GraphDocumentOpener.h"
#include "data/ImageIsoSurface.h"
#include "data/ImageSTM.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DC.h"
#include "platform/ui/DrawDib.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/GlobalMemory.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltFileDialog.h"
#include "shell/ZoltMainFrame.h"
#include "view/DialogLut.h"
#include "view/DialogZScaleControl.h"
#include "view/STMDoc.h"
#include "view3d/Dialog3DSettingsIsoSurface.h"
#include "view3d/DialogCenterLDOSData.h"
#include "view3d/DialogChangeIsoValue.h"
#include "view3d/DialogCreateSTMTypeIsoSurface.h"
#include "view3d/DialogIsoSurfaceChangeAtomsAndBonds.h"
#include "view3d/DialogIsoSurfacePreview.h"

IMPLEMENT_DYNCREATE(CIsoSurfaceView)

BEGIN_MESSAGE_MAP(CIsoSurfaceView, CZoltView)
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_LBUTTONDBLCLK()
ON_MESSAGE(WM_APPLY_Z_SCALE, &CIsoSurfaceView::OnApplyZScale)
END_MESSAGE_MAP()

namespace
{
bool HasSurface(const CIsoSurfaceView& view)
{
    return view.GetSurface() != nullptr;
}

bool HasData(const CIsoSurfaceView& view)
{
    const CImageIsoSurface* pSurface = view.GetSurface();
    return pSurface && pSurface->m_pfData;
}

bool HasAtoms(const CIsoSurfaceView& view)
{
    const CImageIsoSurface* pSurface = view.GetSurface();
    return pSurface && pSurface->m_bAtoms && pSurface->m_iAtoms > 0;
}

using Command_t = ViewCommand_t<CIsoSurfaceView>;
using View_t = CIsoSurfaceView;

constexpr std::array COMMANDS = {
    Command_t{ID_FILE_SAVE_AS, "&File/Save &As...", &View_t::OnFileSaveAs, HasSurface, nullptr},
    Command_t{ID_EDIT_COPYTOCLIPBOARD, "&Edit/&Copy to clipboard", &View_t::OnCopyToClipboard, HasSurface,
              nullptr},
    Command_t{ID_DISPLAY_CHANGE_ISOVALUE, "&Display/&Change Isovalue...", &View_t::OnChangeIsoValue, HasData,
              nullptr},
    Command_t{ID_DISPLAY_3DSETTINGS, "&Display/3D &Settings and Preview...", &View_t::On3DSettings,
              HasSurface, nullptr},
    Command_t{ID_DISPLAY_ATOMS_AND_BONDS_SETTINGS, "&Display/&Atoms and Bonds Settings...",
              &View_t::OnAtomsAndBonds, HasAtoms, nullptr},
    Command_t{ID_DISPLAY_INFO, "&Display/&Info...", &View_t::OnInfo, HasSurface, nullptr},
    Command_t{ID_PROCESS_FILTER_DUPLICATE, "&Process/D&uplicate", &View_t::OnDuplicate, HasSurface, nullptr},
    Command_t{ID_PROCESS_FILTER_REVERSEZ, "&Process/&Reverse Z", &View_t::OnReverseZ, HasData, nullptr},
    Command_t{ID_PROCESS_FILTER_CENTER_LDOS_DATA, "&Process/&Center LDOS Data...", &View_t::OnCenterData,
              HasData, nullptr},
    Command_t{ID_PROCESS_FILTER_CHANGE_X_FOR_Z, "&Process/Change &X for Z", &View_t::OnChangeXForZ, HasData,
              nullptr},
    Command_t{ID_PROCESS_FILTER_CHANGE_Y_FOR_Z, "&Process/Change &Y for Z", &View_t::OnChangeYForZ, HasData,
              nullptr},
    Command_t{ID_PROCESS_FILTER_CREATE_STM_TYPE_IMAGE, "&Process/Create &STM type image...",
              &View_t::OnCreateSTMTypeImage, HasData, nullptr},
    Command_t{ID_SCREEN_Z_SCALE_CONTROL, "&Screen/&Z Scale Control", &View_t::OnZScaleControl, HasSurface,
              nullptr},
    Command_t{ID_SCREEN_LUT_SETTING, "&Screen/Palette &Settings...", &View_t::OnPaletteSettings, HasSurface,
              nullptr},
};

CZoltMainFrame* RepresentationFrame()
{
    const CCommonApp* pApp = GetCommonApp();
    return pApp ? pApp->GetRepresentationFrame() : nullptr;
}
} // namespace

CIsoSurfaceView::CIsoSurfaceView()
{
    CountDataWindow(true);
}

CIsoSurfaceView::~CIsoSurfaceView()
{
    CountDataWindow(false);
}

std::span<const ViewCommand_t<CIsoSurfaceView>> CIsoSurfaceView::GetCommands()
{
    return COMMANDS;
}

std::vector<MenuItemTemplate_t> CIsoSurfaceView::BuildMenu()
{
    std::vector<MenuItemTemplate_t> menu = BuildDataWindowMenu(GetCommands());
    MoveSaveAsToFileTop(menu);
    std::vector<MenuItemTemplate_t>& file = menu.front().arrPopup;
    // The frame's own settings sheet, where the initial iso value of new grids is set.
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(OpenCommandsOfFileMenu().size()),
                MenuItemTemplate_t("&Representation Settings...", ID_FILE_REPRESENTATION_SETTINGS));
    return menu;
}

BOOL CIsoSurfaceView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (RouteViewCommand(this, GetCommands(), nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CZoltView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CSTMDoc* CIsoSurfaceView::GetSTMDocument() const
{
    return dynamic_cast<CSTMDoc*>(GetDocument());
}

CImageIsoSurface* CIsoSurfaceView::GetSurface() const
{
    const CSTMDoc* pDoc = GetSTMDocument();
    CGraph* pGraph = pDoc ? pDoc->GetGraph() : nullptr;
    return pGraph && pGraph->IsIsoSurface() ? dynamic_cast<CImageIsoSurface*>(pGraph) : nullptr;
}

void CIsoSurfaceView::OnInitialUpdate()
{
    CZoltView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, SIZE{0, 0});
    CRect client;
    GetClientRect(&client);
    // Before its frame shows the view is not laid out: it will fill the frame's layout area.
    if (client.Height() <= 0)
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->GetEffectiveClientRect(&client);
    // Square, half as high as it came.
    if (client.Height() / 2 > 0)
        MakeWindowSquare(client.Height() / 2);
}

void CIsoSurfaceView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate)
        if (CZoltMainFrame* pFrame = RepresentationFrame())
            pFrame->SetToolBarsForResource(IDR_ISOSURFACE, false);
    CZoltView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CIsoSurfaceView::OnDraw(CDC* pDC)
{
    CImageIsoSurface* pSurface = GetSurface();
    if (!pSurface || !pDC)
        return;
    if (m_bFirstPaint)
    {
        pSurface->m_bRedraw = TRUE;
        if (pSurface->m_hDrawDib)
            DrawDibClose(pSurface->m_hDrawDib);
        pSurface->m_hDrawDib = DrawDibOpen();
        m_bFirstPaint = false;
    }
    CRect client;
    GetClientRect(&client);
    pSurface->Draw(pDC, pSurface->m_hDrawDib, client.Width(), client.Height(), POINT{0, 0});
}

void CIsoSurfaceView::OnSize(UINT nType, int cx, int cy)
{
    CZoltView::OnSize(nType, cx, cy);
    if (CImageIsoSurface* pSurface = GetSurface(); pSurface && !m_bFirstPaint)
        pSurface->m_bRedraw = TRUE;
}

void CIsoSurfaceView::OnDestroy()
{
    if (CImageIsoSurface* pSurface = GetSurface(); pSurface && pSurface->m_hDrawDib)
    {
        DrawDibClose(pSurface->m_hDrawDib);
        pSurface->m_hDrawDib = nullptr;
    }
    CZoltView::OnDestroy();
}

void CIsoSurfaceView::OnLButtonDblClk(UINT, CPoint)
{
    OnInfo();
}

LRESULT CIsoSurfaceView::OnApplyZScale(WPARAM, LPARAM lParam)
{
    CImageIsoSurface* pSurface = GetSurface();
    const auto* pImage = reinterpret_cast<const CZoltImage*>(lParam);
    if (pSurface && pImage)
    {
        pSurface->SetZScaleFactor(pImage->GetZScaleFactor());
        pSurface->SetZScaleOffset(pImage->GetZScaleOffset());
        pSurface->m_bRedraw = TRUE;
    }
    Invalidate(FALSE);
    UpdateWindow();
    return 0;
}

void CIsoSurfaceView::Redraw()
{
    if (CImageIsoSurface* pSurface = GetSurface())
        pSurface->m_bRedraw = TRUE;
    Invalidate(TRUE);
    UpdateWindow();
}

void CIsoSurfaceView::OpenInNewDocument(CImageIsoSurface* pSurface, const CString& processName)
{
    if (!pSurface)
        return;
    pSurface->AddProcess(processName);
    // The new document owns the surface; without one it goes here.
    if (!::OpenGraphInNewDocument(pSurface))
        delete pSurface;
}

void CIsoSurfaceView::OnChangeIsoValue()
{
    CImageIsoSurface* pSurface = GetSurface();
    if (!pSurface)
        return;
    CDialogChangeIsoValue dialog(pSurface, this);
    if (dialog.DoModal() == IDOK && dialog.GetSurface())
        pSurface->CopyTriangles(*dialog.GetSurface());
    Redraw();
}

void CIsoSurfaceView::On3DSettings()
{
    CImageIsoSurface* pSurface = GetSurface();
    if (!pSurface)
        return;
    CDialog3DSettingsIsoSurface dialog(pSurface, this);
    if (dialog.DoModal() != IDOK || !dialog.GetSurface())
        return;
    const CImageIsoSurface& result = *dialog.GetSurface();
    pSurface->m_3DParam.Copy(result.m_3DParam);
    pSurface->m_iCellsV1 = result.m_iCellsV1;
    pSurface->m_iCellsV2 = result.m_iCellsV2;
    pSurface->m_iCellsV3 = result.m_iCellsV3;
    Redraw();
}

void CIsoSurfaceView::OnAtomsAndBonds()
{
    CImageIsoSurface* pSurface = GetSurface();
    if (!pSurface)
        return;
    CDialogIsoSurfaceChangeAtomsAndBonds dialog(pSurface, this);
    if (dialog.DoModal() == IDOK && dialog.GetSurface())
        pSurface->CopyAtomStyle(*dialog.GetSurface());
    Redraw();
}

void CIsoSurfaceView::OnInfo()
{
    CImageIsoSurface* pSurface = GetSurface();
    if (!pSurface)
        return;
    std::unique_ptr<CImageIsoSurface> pCopy(new (std::nothrow) CImageIsoSurface(*pSurface));
    if (!pCopy)
        return;
    CDialogIsoSurfacePreview dialog(pCopy.get(), 1, CDialogGraphPreview::MODE_EDIT_NAME, this,
                                    GetSTMDocument());
    dialog.DoModal();
}

void CIsoSurfaceView::OnDuplicate()
{
    if (const CImageIsoSurface* pSurface = GetSurface())
        OpenInNewDocument(new (std::nothrow) CImageIsoSurface(*pSurface), "duplicate");
}

void CIsoSurfaceView::OnReverseZ()
{
    if (const CImageIsoSurface* pSurface = GetSurface())
        OpenInNewDocument(pSurface->ReverseZ(), "reverse");
}

void CIsoSurfaceView::OnCenterData()
{
    const CImageIsoSurface* pSurface = GetSurface();
    if (!pSurface)
        return;
    CDialogCenterLDOSData dialog(pSurface, this);
    if (dialog.DoModal() == IDOK && dialog.GetShifted())
        OpenInNewDocument(new (std::nothrow) CImageIsoSurface(*dialog.GetShifted()), "center");
}

void CIsoSurfaceView::OnChangeXForZ()
{
    if (const CImageIsoSurface* pSurface = GetSurface())
        OpenInNewDocument(pSurface->ChangeXForZ(), "x for z");
}

void CIsoSurfaceView::OnChangeYForZ()
{
    if (const CImageIsoSurface* pSurface = GetSurface())
        OpenInNewDocument(pSurface->ChangeYForZ(), "y for z");
}

void CIsoSurfaceView::OnCreateSTMTypeImage()
{
    const CImageIsoSurface* pSurface = GetSurface();
    if (!pSurface)
        return;
    CDialogCreateSTMTypeIsoSurface dialog(pSurface, this);
    if (dialog.DoModal() != IDOK || !dialog.GetResult())
        return;
    auto* pImage = new (std::nothrow) CImageSTM(dialog.GetResult());
    if (!pImage)
        return;
    pImage->SetPalette(dialog.GetResult()->GetPalette());
    // The view comes back only when asked for; without one no document took the image.
    bool bReturnView = true;
    if (!OpenGraphInNewStmDocument(pImage, CString(), bReturnView, CString()))
        delete pImage;
}

void CIsoSurfaceView::OnZScaleControl()
{
    CImageIsoSurface* pSurface = GetSurface();
    if (!pSurface)
        return;
    CDialogZScaleControl dialog(this, pSurface, pSurface->GetMinimum());
    dialog.DoModal();
    Redraw();
}

void CIsoSurfaceView::OnPaletteSettings()
{
    CImageIsoSurface* pSurface = GetSurface();
    if (!pSurface)
        return;
    CDialogLut dialog(this, pSurface, CDialogLut::KIND_ISO_SURFACE);
    if (dialog.DoModal() == IDOK)
        pSurface->SetPalette(dialog.GetPalette());
    Redraw();
}

void CIsoSurfaceView::EnsureRendering()
{
    CImageIsoSurface* pSurface = GetSurface();
    if (!pSurface || (pSurface->GetBitmapInfo() && !pSurface->m_bRedraw))
        return;
    CRect client;
    GetClientRect(&client);
    if (client.Width() > 0 && client.Height() > 0)
        pSurface->RenderToCache(client.Width(), client.Height());
}

BOOL CIsoSurfaceView::SaveAs(const CString& path, int iFilter)
{
    CImageIsoSurface* pSurface = GetSurface();
    CSTMDoc* pDoc = GetSTMDocument();
    if (!pSurface || !pDoc || path.IsEmpty())
        return FALSE;
    CWaitCursor wait;
    BOOL bSaved = FALSE;
    if (iFilter == SAVE_BITMAP)
    {
        EnsureRendering();
        bSaved = pSurface->SaveBitmap(path);
    }
    else
        bSaved = pDoc->SaveToFile(path);
    if (!bSaved)
    {
        // The old file stays, and so do the document's name and its changes.
        ShowMessageBox("Could not save the file " + path, MB_ICONEXCLAMATION);
        return FALSE;
    }
    pDoc->SetGraphNameFromPath(path);
    if (CCommonApp* pApp = GetCommonApp())
        pApp->SetSaveAsPath(GetFolderOfPath(path));
    return TRUE;
}

void CIsoSurfaceView::OnFileSaveAs()
{
    const CImageIsoSurface* pSurface = GetSurface();
    if (!pSurface)
        return;
    const CString name = MakeValidFileName(GetDocumentBaseName(pSurface->GetTitle(), false, false));
    CZoltFileDialog dialog(FALSE, "ldos|bmp", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, SAVE_FILTER, this,
                           1);
    // The dialog starts in the last Save As folder; the process's current directory stays.
    if (const CCommonApp* pApp = GetCommonApp())
        dialog.m_strInitialDir = pApp->GetSaveAsPath();
    if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty())
        return;
    // A name typed with the other kind's extension is saved as that kind.
    const CString path = dialog.GetPathName();
    CString extension = path.Right(5);
    extension.MakeLower();
    const int iFilter = extension == ".ldos"           ? SAVE_LDOS
                        : extension.Right(4) == ".bmp" ? SAVE_BITMAP
                                                       : dialog.GetFilterIndex();
    SaveAs(path, iFilter);
}

void CIsoSurfaceView::OnCopyToClipboard()
{
    EnsureRendering();
    const CImageIsoSurface* pSurface = GetSurface();
    const BITMAPINFOHEADER* pInfo = pSurface ? pSurface->GetBitmapInfo() : nullptr;
    if (!pInfo || !pSurface->GetBitmapBits())
        return;
    const std::size_t size = sizeof(BITMAPINFOHEADER) + pInfo->biSizeImage;
    HGLOBAL hDib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!hDib)
        return;
    auto* pBytes = static_cast<BYTE*>(GlobalLock(hDib));
    std::memcpy(pBytes, pInfo, sizeof(BITMAPINFOHEADER));
    std::memcpy(pBytes + sizeof(BITMAPINFOHEADER), pSurface->GetBitmapBits(), pInfo->biSizeImage);
    GlobalUnlock(hDib);
    if (!OpenClipboard(m_hWnd))
    {
        GlobalFree(hDib);
        ShowMessage(MESSAGE_NO_CLIPBOARD);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_DIB, hDib))
        GlobalFree(hDib);
    CloseClipboard();
}
