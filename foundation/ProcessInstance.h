#pragma once

#include <atomic>

// Base of the objects of which the process has one, reached by a global accessor: the first
// object of the class made becomes the process's own until it is destroyed; objects made while
// one exists stay private to their owner. Any thread may ask for it. The owner (the application
// object, or a test) decides its lifetime: the accessor never transfers ownership.
template <class T> class CProcessInstance
{
public:
    static T* GetProcessInstance() { return static_cast<T*>(s_pInstance.load(std::memory_order_acquire)); }
    bool IsProcessInstance() const { return s_pInstance.load(std::memory_order_acquire) == this; }

protected:
    CProcessInstance()
    {
        CProcessInstance* pNone = nullptr;
        s_pInstance.compare_exchange_strong(pNone, this, std::memory_order_acq_rel);
    }
    ~CProcessInstance() { ReleaseProcessInstance(); }
    // The process's object stops being reachable; a derived destructor calls it first, so that no
    // thread reaches a half-destroyed object.
    void ReleaseProcessInstance()
    {
        CProcessInstance* pSelf = this;
        s_pInstance.compare_exchange_strong(pSelf, nullptr, std::memory_order_acq_rel);
    }
    CProcessInstance(const CProcessInstance&) = delete;
    CProcessInstance& operator=(const CProcessInstance&) = delete;

private:
    static inline std::atomic<CProcessInstance*> s_pInstance{nullptr};
};
