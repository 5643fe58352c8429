#pragma once

#include <atomic>
#include <thread>

#include "acquisition/ThreadDSP.h"

// A DSP thread that takes every action it is given at once, as the scan loop does between lines.
class CEchoingThread
{
public:
    CEchoingThread()
        : m_worker(
              [this]
              {
                  while (!m_bStop)
                  {
                      m_thread.SetAck(m_thread.GetAction());
                      std::this_thread::yield();
                  }
              })
    {
    }
    CEchoingThread(const CEchoingThread&) = delete;
    CEchoingThread& operator=(const CEchoingThread&) = delete;
    ~CEchoingThread()
    {
        m_bStop = true;
        m_worker.join();
    }
    CThreadDSP& Get() { return m_thread; }

private:
    CThreadDSP m_thread;
    std::atomic<bool> m_bStop{false};
    std::thread m_worker;
};
