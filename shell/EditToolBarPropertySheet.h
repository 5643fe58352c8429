#pragma once

#include <memory>
#include <vector>

#include "platform/ui/PropertySheet.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/EditToolBarPage.h"

class CWnd;
class CZoltToolBar;

// "Edit ToolBar": one page per toolbar of a main frame's set, titled with the toolbar's name.
// Changes apply at once, so the sheet has no Cancel.
class CEditToolBarPropertySheet : public CPropertySheet
{
public:
    // The two lists are the frame's toolbars and their resource ids, index for index.
    CEditToolBarPropertySheet(const CArray<CZoltToolBar*>* pToolBars, const CArray<UINT>* pIDs,
                              LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage);
    ~CEditToolBarPropertySheet() override;

    CEditToolBarPage* GetToolBarPage(int nPage) const;

private:
    std::vector<CZoltToolBar*> m_arrToolBars;
    std::vector<UINT> m_arrIDs;
    std::vector<std::unique_ptr<CEditToolBarPage>> m_arrPages;
    std::vector<CString> m_arrTitles;
};
