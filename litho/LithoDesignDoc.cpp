#include "litho/LithoDesignDoc.h"

#include "litho/instructions/LithoInstBlock.h"

IMPLEMENT_DYNCREATE(CLithoDesignDoc)

CLithoDesignDoc::~CLithoDesignDoc()
{
    EmptySelectionList();
}

void CLithoDesignDoc::ClearSelection()
{
    if (!m_pSelection)
        return;
    for (int i = 0; i < m_pSelection->GetChildCount(); ++i)
        m_pSelection->GetChild(i)->SetSelected(false);
    EmptySelectionList();
}

void CLithoDesignDoc::EmptySelectionList()
{
    while (m_pSelection && !m_pSelection->IsEmpty())
        m_pSelection->RemoveChild(m_pSelection->GetChildCount() - 1);
}

void CLithoDesignDoc::MarkSelectionSelected()
{
    for (int i = 0; m_pSelection && i < m_pSelection->GetChildCount(); ++i)
        m_pSelection->GetChild(i)->SetSelected(true);
}

void CLithoDesignDoc::AddToSelection(CLithoInstruction* pInstruction)
{
    if (!pInstruction)
        return;
    if (!m_pSelection)
        m_pSelection = std::make_unique<CLithoInstBlock>();
    m_pSelection->AddChild(pInstruction);
}

void CLithoDesignDoc::RemoveToggledPairs()
{
    if (!m_pSelection)
        return;
    int i = 0;
    while (i < m_pSelection->GetChildCount() - 1)
    {
        const CLithoInstruction* pFirst = m_pSelection->GetChild(i);
        int j = i + 1;
        while (j < m_pSelection->GetChildCount() && m_pSelection->GetChild(j) != pFirst)
            ++j;
        if (j == m_pSelection->GetChildCount())
        {
            ++i;
            continue;
        }
        m_pSelection->GetChild(i)->SetSelected(false);
        m_pSelection->RemoveChild(i);
        m_pSelection->RemoveChild(j - 1);
    }
}

void CLithoDesignDoc::ClearClipboard()
{
    m_pClipboard.reset();
}

void CLithoDesignDoc::AddCopyToClipboard(const CLithoInstruction* pInstruction)
{
    CLithoInstruction* pCopy = pInstruction ? pInstruction->CreateCopy() : nullptr;
    if (!pCopy)
        return;
    if (!m_pClipboard)
        m_pClipboard = std::make_unique<CLithoInstBlock>();
    if (m_pClipboard->AddChild(pCopy) < 0)
        delete pCopy;
}

CLithoInstruction* CLithoDesignDoc::GetClipboardCopy(int iIndex) const
{
    const CLithoInstruction* pEntry = m_pClipboard ? m_pClipboard->GetChild(iIndex) : nullptr;
    return pEntry ? pEntry->CreateCopy() : nullptr;
}
