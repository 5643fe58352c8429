#pragma once

#include <chrono>
#include <functional>
#include <semaphore>
#include <thread>
#include <utility>

// Takes something (a lock, the clipboard) on a thread of its own and holds it for as long as this
// object lives, so that a test can show what the code under test does while another thread keeps
// it busy. Both waits are bounded, so a fault never hangs the test program.
class CHeldOnOtherThread
{
public:
    CHeldOnOtherThread(std::function<bool()> take, std::function<void()> give)
        : m_take(std::move(take)), m_give(std::move(give)), m_thread(
                                                                [this]
                                                                {
                                                                    m_bHeld = m_take();
                                                                    m_taken.release();
                                                                    m_released.try_acquire_for(BOUND);
                                                                    if (m_bHeld)
                                                                        m_give();
                                                                })
    {
        m_taken.try_acquire_for(BOUND);
    }

    ~CHeldOnOtherThread()
    {
        m_released.release();
        m_thread.join();
    }

    CHeldOnOtherThread(const CHeldOnOtherThread&) = delete;
    CHeldOnOtherThread& operator=(const CHeldOnOtherThread&) = delete;

    bool IsHeld() const { return m_bHeld; }

private:
    static constexpr std::chrono::seconds BOUND{10};
    std::function<bool()> m_take;
    std::function<void()> m_give;
    std::binary_semaphore m_taken{0};
    std::binary_semaphore m_released{0};
    bool m_bHeld = false;
    std::thread m_thread;
};
