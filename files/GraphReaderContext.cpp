#include "files/GraphReaderContext.h"

#include "foundation/ProgressInterface.h"

namespace
{
// Fewer graphs read too quickly to be worth a bar.
constexpr int PROGRESS_MINIMUM_GRAPHS = 3;
} // namespace

CGraphReaderContext::~CGraphReaderContext()
{
    EndProgress();
}

void CGraphReaderContext::StartProgress(int nCount, const CString& text)
{
    if (!m_bShowProgress || nCount < PROGRESS_MINIMUM_GRAPHS || m_pProgress)
        return;
    m_pProgress = MakeProgress(text, nCount).release();
}

void CGraphReaderContext::StepProgress()
{
    if (m_pProgress)
        m_pProgress->StepIt();
}

void CGraphReaderContext::PostProgressText(const CString& text)
{
    if (m_pProgress)
        m_pProgress->PostText(text);
}

void CGraphReaderContext::EndProgress()
{
    delete m_pProgress;
    m_pProgress = nullptr;
}
