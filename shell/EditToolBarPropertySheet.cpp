#include "shell/EditToolBarPropertySheet.h"

#include "shell/ToolbarNames.h"

CEditToolBarPropertySheet::CEditToolBarPropertySheet(const CArray<CZoltToolBar*>* pToolBars,
                                                     const CArray<UINT>* pIDs, LPCTSTR pszCaption,
                                                     CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
    if (!pToolBars || !pIDs)
        return;
    for (int i = 0; i < pToolBars->GetSize(); ++i)
        m_arrToolBars.push_back((*pToolBars)[i]);
    for (int i = 0; i < pIDs->GetSize(); ++i)
        m_arrIDs.push_back((*pIDs)[i]);
    for (std::size_t i = 0; i < m_arrIDs.size() && i < m_arrToolBars.size(); ++i)
    {
        m_arrTitles.push_back(GetToolbarName(m_arrIDs[i]));
        m_arrPages.push_back(std::make_unique<CEditToolBarPage>(m_arrIDs[i], m_arrToolBars[i]));
        m_arrPages.back()->SetCaption(m_arrTitles.back());
        AddPage(m_arrPages.back().get());
    }
}

CEditToolBarPropertySheet::~CEditToolBarPropertySheet() = default;

CEditToolBarPage* CEditToolBarPropertySheet::GetToolBarPage(int nPage) const
{
    return nPage >= 0 && nPage < static_cast<int>(m_arrPages.size())
               ? m_arrPages[static_cast<std::size_t>(nPage)].get()
               : nullptr;
}
