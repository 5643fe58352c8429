#pragma once

#include <span>
#include <vector>

#include "data/CommonSTMViewInterface.h"
#include "platform/ui/Menu.h"
#include "platform/ui/RuntimeClass.h"
#include "process/GraphProcessList.h"
#include "shell/ZoltView.h"
#include "view/ViewCommands.h"

class CGraph;
class CGraphGroup;
class CGraphGroupDoc;
class CGraphProcess;

// The view of a graph-group window: the group's representative graph after the chain of
// processes the user chose, drawn over the client area in the group's display (2D, 3D or each
// member's own). The chain is what the export runs over every member.
class CGraphGroupView : public CZoltView, public CCommonSTMViewInterface
{
    DECLARE_DYNCREATE(CGraphGroupView)

public:
    static constexpr int VIEW_SIZE = 512;

    CGraphGroupView();
    ~CGraphGroupView() override;

    static std::vector<MenuItemTemplate_t> BuildMenu();
    static std::span<const ViewCommand_t<CGraphGroupView>> GetCommands();
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CGraphGroupDoc* GetGroupDocument() const;
    CGraphGroup* GetGroup() const;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    // Runs the process on the shown graph; on success the output is shown and the process joins
    // the chain (the view takes it), else nothing changes and the process is deleted.
    bool AddProcess(CGraphProcess* pProcess);
    // The whole chain on the group's graph; 3 without chain, group or graph, else the chain's code.
    int ReapplyProcesses();
    // Takes the chain and shows it applied.
    void SetProcesses(CGraphProcessList* pChain);
    void SetGroupAndRefresh(CGraphGroup* pGroup, bool bReapply);
    // A new copy of the group's graph, no process applied.
    void ResetShownGraph();
    const CGraphProcessList* GetProcesses() const { return m_pProcesses; }
    CGraph* GetShownGraph() const { return m_pShownGraph; }
    bool IsShownImage() const;
    bool IsShownCurve() const;
    bool HasProcesses() const { return m_pProcesses && m_pProcesses->GetSize() > 0; }
    bool IsGroupGraphImage() const;
    bool IsGroupGraphCurve() const;

    void OnHorizontalMirror();
    void OnVerticalMirror();
    void OnReverse();
    void OnSmooth();
    void OnRotate90();
    void OnRotate180();
    void OnRotateNegative90();
    void OnPlane();
    void OnImageToCurve();
    void OnCurveToImage();
    void OnDisplay2D();
    void OnDisplay3D();
    // The 3D settings dialog over the shown image with the group's parameters; OK gives them to the
    // group.
    void OnDisplay3DSettings();
    void OnDisplayDefault();
    // The window's picture, as it shows the processed representative, on the clipboard beside
    // that graph in the program's own format.
    void OnCopyToClipboard() override;
    // Info: the members and the chain edited in the information dialog.
    void OnGroupInfo();
    // Export: the chain over every member, in the export dialog.
    void OnGroupExport();
    // Save As: the group file under a chosen name; the title follows it.
    void OnFileSaveAs();
    // The same; false when the dialog was cancelled or the file not written.
    bool AskSaveGroupAs();

protected:
    void OnLButtonDblClk(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    void SetDimension(int iDimension);
    void ReplaceShownGraph(CGraph* pGraph);

    CGraphProcessList* m_pProcesses;
    CGraph* m_pShownGraph = nullptr;
};
