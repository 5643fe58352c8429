#pragma once

#include <memory>

#include "platform/ui/RuntimeClass.h"
#include "platform/ui/ScrollView.h"

class CShellTree;
class CZoltDoc;
struct NMTREEVIEW;

// The browser's middle left pane: the folder tree. Selecting a folder makes it the browser
// document's folder and title and rebuilds the file list; the program's current directory never
// changes. The view class of the browser's document template.
class CBrowserTreeView : public CScrollView
{
    DECLARE_DYNCREATE(CBrowserTreeView)

public:
    CBrowserTreeView();
    ~CBrowserTreeView() override;

    // The tree, once the first update made it; null before.
    CShellTree* GetShellTree() const { return m_pShellTree.get(); }
    CZoltDoc* GetBrowserDocument() const;
    void OnDraw(CDC* pDC) override;
    // Makes the tree with its roots and opens it at "Default path" of "Browser settings" when
    // that folder exists.
    void OnInitialUpdate() override;

    // While the filter pane moves the tree to a typed folder, the typed mask stays as it is.
    bool m_bTunnelling = false;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // A newly selected folder that can be listed becomes the document's; the filter pane's Show
    // and Stop go off, a mask naming a folder keeps only its last part, and the lists refill.
    void OnTreeSelChanged(NMTREEVIEW* pNotification);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CShellTree> m_pShellTree;
};
