#pragma once

#include <span>
#include <vector>

#include "platform/ui/Menu.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ZoltView.h"
#include "view/ViewCommands.h"

class CImageIsoSurface;
class CSTMDoc;

// The window of a volume image: its iso-surface, atoms and bonds rendered off screen, with the
// commands that change the iso value, the 3D look and the atoms, show its information, set its
// palette and Z scale, open the volume processes as new documents, save it as an LDOS grid or a
// bitmap and copy the rendering. GUI thread only.
class CIsoSurfaceView : public CZoltView
{
    DECLARE_DYNCREATE(CIsoSurfaceView)

public:
    static constexpr const char* SAVE_FILTER = "LDOS Files (*.ldos)|*.ldos|Bitmap Files (*.bmp)|*.bmp||";
    static constexpr int SAVE_LDOS = 1;
    static constexpr int SAVE_BITMAP = 2;
    static constexpr const char* MESSAGE_NO_CLIPBOARD = "Error when opening clipboard!";

    CIsoSurfaceView();
    ~CIsoSurfaceView() override;

    CSTMDoc* GetSTMDocument() const;
    // The document's surface; null without one.
    CImageIsoSurface* GetSurface() const;

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnCopyToClipboard() override;

    static std::span<const ViewCommand_t<CIsoSurfaceView>> GetCommands();
    static std::vector<MenuItemTemplate_t> BuildMenu();

    void OnChangeIsoValue();
    void On3DSettings();
    void OnAtomsAndBonds();
    void OnInfo();
    void OnDuplicate();
    void OnReverseZ();
    void OnCenterData();
    void OnChangeXForZ();
    void OnChangeYForZ();
    void OnCreateSTMTypeImage();
    void OnZScaleControl();
    void OnPaletteSettings();
    void OnFileSaveAs();
    // The LDOS grid (SAVE_LDOS) or the last rendering (SAVE_BITMAP) at the path, the document then
    // named after it; FALSE (after a message) when nothing was written.
    BOOL SaveAs(const CString& path, int iFilter);
    // The surface in a new document of the iso-surface window with the process in its list; the
    // surface is deleted when no document can be made. Null opens nothing.
    void OpenInNewDocument(CImageIsoSurface* pSurface, const CString& processName);
    // The surface renders anew and the window shows it at once.
    void Redraw();
    // The picture the window shows, rendered at its size when there is none yet or it is out of
    // date: what Copy and a bitmap Save As take.
    void EnsureRendering();

protected:
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    LRESULT OnApplyZScale(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    bool m_bFirstPaint = true;
};
