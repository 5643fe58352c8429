#pragma once

#include "controls/NumericEdit.h"
#include "process/FlattenPage.h"

// "Flatten using paths": only bands around the paths drawn on one of the panes (the left one, or
// the right one with "Mark paths in filtered image") are fitted. "New path" starts one: each click
// adds a vertex, and the path ends with a right click or on reaching the image's bottom row (rows)
// or last column (columns). Changing the subtract type or the direction removes every path. The
// width edit's scroll bar steps the selected path's width.
class CPathsFlattenPage : public CFlattenPage
{
public:
    static constexpr const char* TOO_FEW_PATHS =
        "There are less paths than needed to perform the selected process. A fit will be used.";

    CPathsFlattenPage(CFlattenPropertySheet* pSheet, const CImageSTM* pImage);

    const char* GetRuntimeClassName() const override { return "CPathsFlattenPage"; }
    BOOL OnInitDialog() override;
    int GetKind() const override { return KIND_PATHS; }
    CImageSTM* CreatePreviewResult(CImageSTM* pInput, CImageSTM** ppMask, bool bApply) override;
    void OnParametersChanged() override { OnRemoveAllPaths(); }
    CString GetHelpText() const override;

    CButtonPWTDraw& GetPathsPane() { return m_bPathsOnFiltered ? m_paneRight : m_paneLeft; }
    int GetPathWidth() const { return m_iPathWidth; }
    void SetPathWidth(int iWidth);
    void MovePaths();

    void OnNewPath();
    void OnRemovePath();
    void OnRemoveAllPaths();
    void OnMarkPathsInFiltered();
    // Page Up or Page Down on the pane chose another path: the width field shows its width.
    void OnPaneSelectionChanged();

protected:
    LRESULT OnPreviewLButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnPreviewLButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnPreviewRButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void EndNewPath();

    int m_iPathWidth = 1;
    CNumericEdit m_editWidth;
    bool m_bDrawingPath = false;
    bool m_bPathStarted = false;
    bool m_bPathsOnFiltered = false;
};
