#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/ui/Static.h"
#include "platform/ui/View.h"
#include "platform/win/String.h"

class CBrowserDrawingView;
class CZoltDoc;

// The browser's top left pane: which files the list shows (a file type of the table, or a file
// mask that stands for the names beginning with it), the five preview filters that the program
// applies to every image it opens, and the Load, Show and Stop buttons, which start disabled.
// Load, and a double click in the list, open the selected files.
class CBrowserFilterView : public CView
{
    DECLARE_DYNCREATE(CBrowserFilterView)

public:
    // The pattern of a file-type text: between its first "(" and the first ")" after it.
    static CString GetPattern(const CString& strFileType);

    CBrowserFilterView() = default;

    CZoltDoc* GetBrowserDocument() const;
    void OnDraw(CDC*) override {}
    // The list of types, the application's browser type selected and its pattern the document's.
    void OnInitialUpdate() override;

    CString GetFileMask() const;
    // The mask into its edit; the list follows as for a typed mask.
    void SetFileMask(const CString& strMask);
    void EnableShowAndStop(bool bEnable);
    void EnableShowAndLoad(bool bEnable);
    // Opens the selected files of the list with the chosen type; without a selection, says so.
    void OnLoad();
    // Show: the selected rows (one row and every row after it) as thumbnails; without a
    // selection, says so.
    void ShowThumbnails();
    // Stop and Continue: pauses or resumes the thumbnails' loader.
    void OnStop();
    CBrowserDrawingView* GetDrawingView() const;
    // The file type in force when Show was last pressed.
    int GetShownFileType() const { return m_iShownFileType; }

    // Whether the preview filter of a check box may be switched for a file-type index: Plane and
    // Reverse for images, movies, group files and all files; the other three not for group files.
    static bool IsFilterEnabled(UINT nID, int iFileType);

    CComboBox m_comboFileType;
    CEdit m_editFileMask;
    CButton m_buttonLoad;
    CButton m_buttonStop;
    CButton m_buttonShow;
    CButton m_checkPlane;
    CButton m_checkDerivative;
    CButton m_checkFlatten;
    CButton m_checkReverse;
    CButton m_checkEqualize;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The chosen type becomes the application's and the document's, and the list follows.
    void OnFileTypeChanged();
    // The typed mask becomes the document's; the list follows, and the tree goes to the mask when
    // it names a folder.
    void OnFileMaskChanged();
    void TunnelToMask();
    // A check box clicked: its value becomes the program's filter and the thumbnails are read again.
    void OnFilterClicked(UINT nID);
    void OnFilterChanged();
    // The check boxes enabled by the file type chosen.
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void UpdateFilterChecks();

    DECLARE_MESSAGE_MAP()

private:
    CStatic m_staticFileMask;
    CStatic m_staticFileType;
    int m_iShownFileType = -1;
};
