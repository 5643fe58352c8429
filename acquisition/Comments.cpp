#include "acquisition/Comments.h"

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "dsp/DspWindowMessages.h"

CComments::CComments()
{
    InitializeCriticalSection(&m_lock);
}

CComments::~CComments()
{
    DeleteCriticalSection(&m_lock);
}

CString CComments::GetText() const
{
    EnterCriticalSection(&m_lock);
    const CString strText = m_strText;
    LeaveCriticalSection(&m_lock);
    return strText;
}

void CComments::SetText(const CString& strText)
{
    EnterCriticalSection(&m_lock);
    m_strText = strText;
    LeaveCriticalSection(&m_lock);
}

void CComments::ClearDialog() const
{
    PostToDspWindow(DSP_WINDOW_COMMENTS_DIALOG, WM_CLEAR_COMMENTS, 0, 0);
}

CString CComments::Consume()
{
    const bool bKeep = m_bKeep;
    EnterCriticalSection(&m_lock);
    const CString strText = m_strText;
    if (!bKeep)
        m_strText = " ";
    LeaveCriticalSection(&m_lock);
    if (!bKeep)
        ClearDialog();
    return strText;
}

CString TakeAcquisitionComments()
{
    CDADoc* pDoc = GetDADoc();
    CComments* pComments = pDoc ? pDoc->GetComments() : nullptr;
    return pComments ? pComments->Consume() : CString();
}
