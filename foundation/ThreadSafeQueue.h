#pragma once

#include <atomic>
#include <deque>
#include <new>
#include <utility>

#include "foundation/ObjectWithMutex.h"
#include "platform/win/Array.h"
#include "platform/win/DebugOutput.h"

// A FIFO shared between threads, under one mutex, with an optional largest size: a push into a
// full queue is refused, or drops the oldest item when the queue is set to.
template <class T> class CThreadSafeQueue : public CObjectWithMutex
{
public:
    CThreadSafeQueue() : CObjectWithMutex("Thread Safe Queue", 1) {}
    ~CThreadSafeQueue() override { RemoveAll(); }

    // Set once by the owner, before other threads use the queue. -1 is no largest size.
    void SetMaxSize(int iMaxSize) { m_iMaxSize = iMaxSize; }
    void SetDropOldest(bool bDropOldest) { m_bDropOldest = bDropOldest; }
    int GetMaxSize() const { return m_iMaxSize; }
    bool HasMaxSize() const { return m_iMaxSize != -1; }

    bool Push(const T& item)
    {
        if (!Lock("CThreadSafeQueue::Push"))
            return false;
        bool bPushed = false;
        try
        {
            const bool bFull = HasMaxSize() && Size() >= m_iMaxSize;
            if (!bFull || m_bDropOldest)
            {
                // Copy first, so that a failed copy loses nothing.
                T copy(item);
                if (bFull && !m_items.empty())
                    m_items.pop_front();
                m_items.push_back(std::move(copy));
                bPushed = true;
            }
        }
        catch (const std::bad_alloc&)
        {
            Report("[CThreadSafeQueue::Push] Out of memory: item lost");
        }
        Unlock();
        return bPushed;
    }

    // Never drops: refused when the queue is full.
    bool PushFront(const T& item)
    {
        if (!Lock("CThreadSafeQueue::PushFront"))
            return false;
        bool bPushed = false;
        try
        {
            if (m_iMaxSize < 0 || Size() < m_iMaxSize)
            {
                m_items.push_front(item);
                bPushed = true;
            }
        }
        catch (const std::bad_alloc&)
        {
            Report("[CThreadSafeQueue::PushFront] Out of memory: item lost");
        }
        Unlock();
        return bPushed;
    }

    // The oldest item, removed; an empty item when the queue is empty.
    T Pop()
    {
        T item{};
        if (!Lock("CThreadSafeQueue::Pop"))
            return item;
        if (!m_items.empty())
        {
            item = std::move(m_items.front());
            m_items.pop_front();
        }
        Unlock();
        return item;
    }

    bool IsEmpty()
    {
        if (!Lock("CThreadSafeQueue::IsEmpty"))
            return true;
        const bool bEmpty = m_items.empty();
        Unlock();
        return bEmpty;
    }

    // Read without the lock: it may be stale by the time it is used.
    int GetCount() const { return m_iCount.load(); }

    // Appends every item, oldest first; a push cannot move the items meanwhile.
    void CopyTo(CArray<T>* pOut)
    {
        if (!pOut || !Lock("CThreadSafeQueue::CopyTo"))
            return;
        CopyLocked(pOut);
    }

    // The same with a wait of at most dwMilliseconds for the lock; false, with nothing copied,
    // when the lock was not obtained.
    bool CopyTo(CArray<T>* pOut, DWORD dwMilliseconds)
    {
        if (!pOut)
            return false;
        const int wait = WaitMutex(0, dwMilliseconds);
        if (wait != static_cast<int>(WAIT_OBJECT_0) && wait != static_cast<int>(WAIT_ABANDONED))
            return false;
        CopyLocked(pOut);
        return true;
    }

    void RemoveAll()
    {
        if (!Lock("CThreadSafeQueue::RemoveAll"))
            return;
        m_items.clear();
        Unlock();
    }

private:
    // Releases the lock.
    void CopyLocked(CArray<T>* pOut)
    {
        try
        {
            for (const T& item : m_items)
                pOut->Add(item);
        }
        catch (const std::bad_alloc&)
        {
            Report("[CThreadSafeQueue::CopyTo] Out of memory: nothing copied");
        }
        Unlock();
    }

    // The log is itself a queue: its problems go to the debugger output, never back into the log.
    static void Report(const char* text)
    {
        OutputDebugStringA(text);
        OutputDebugStringA("\n");
    }
    bool Lock(const char* caller) { return LockMutex(0, caller, &Report) != FALSE; }
    int Size() const { return static_cast<int>(m_items.size()); }
    void Unlock()
    {
        m_iCount = Size();
        ReleaseMutex(0);
    }

    // A deque, so that dropping the oldest of a full log does not move the other lines.
    std::deque<T> m_items;
    std::atomic<int> m_iCount{0};
    int m_iMaxSize = -1;
    bool m_bDropOldest = false;
};
