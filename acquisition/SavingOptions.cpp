#include "acquisition/SavingOptions.h"

#include <atomic>

namespace
{
std::atomic<CSavingOptions*> s_pSavingOptions{nullptr};
}

CString CSavingOptions::GetCurrentFilePath() const
{
    CString path;
    path.Format("%s/%s_%0*d", m_strFolder.GetString(), m_strBaseName.GetString(), m_iNumberWidth,
                m_iFileNumber);
    return path;
}

void CSavingOptions::IncrementFileNumber()
{
    ++m_iFileNumber;
}

CSavingOptions* GetSavingOptions()
{
    return s_pSavingOptions.load(std::memory_order_acquire);
}

void SetSavingOptions(CSavingOptions* pOptions)
{
    s_pSavingOptions.store(pOptions, std::memory_order_release);
}
