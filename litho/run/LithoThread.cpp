#include "litho/run/LithoThread.h"

namespace
{
std::atomic<CLithoThread*> s_pLithoThread{nullptr};
}

CLithoThread::CLithoThread() : CCommonThread("Litho Thread") {}

CLithoThread* GetLithoThread()
{
    return s_pLithoThread.load(std::memory_order_acquire);
}

void SetLithoThread(CLithoThread* pThread)
{
    s_pLithoThread.store(pThread, std::memory_order_release);
}
