#pragma once

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "devices/PseudoTerminalMaster.h"

// An Arduino-type board running the program's firmware, on a pseudo-terminal: it takes the frames
// "->{command}", acknowledges each with "{A}" and answers the commands it has a reply for. It can
// withhold the acknowledgement of frames, answer late and send any bytes of its own.
class CArduinoBoardSimulator
{
public:
    struct Reply_t
    {
        // Sent as they stand, after the acknowledgement; pieces go out one after the other.
        std::vector<std::string> arrPieces;
        int iDelayMs = 0;
    };

    CArduinoBoardSimulator()
    {
        m_master = OpenPseudoTerminalMaster(&m_strSlavePath);
        if (m_master < 0)
            return;
        SetReply("identify", "{RArduino Due|Ampliq|1.4.2|4711}");
        m_thread = std::thread([this] { Run(); });
    }
    ~CArduinoBoardSimulator()
    {
        m_bStop.store(true);
        if (m_thread.joinable())
            m_thread.join();
        if (m_master >= 0)
            close(m_master);
    }
    CArduinoBoardSimulator(const CArduinoBoardSimulator&) = delete;
    CArduinoBoardSimulator& operator=(const CArduinoBoardSimulator&) = delete;

    bool IsReady() const { return m_master >= 0; }
    const std::string& GetSlavePath() const { return m_strSlavePath; }

    void SetReply(const std::string& command, const std::string& bytes, int iDelayMs = 0)
    {
        SetReply(command, Reply_t{{bytes}, iDelayMs});
    }
    void SetReply(const std::string& command, const Reply_t& reply)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_replies[command] = reply;
    }
    // The next frames taken are neither acknowledged nor answered.
    void WithholdAcknowledgements(int iFrames) { m_iWithheld.store(iFrames); }
    // The commands of the frames taken, in order.
    std::vector<std::string> GetCommands() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrCommands;
    }
    // Waits until this many frames were taken; false when they were not within the bound.
    bool WaitForCommands(std::size_t iCount, int iBoundMs = 5000) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(iBoundMs);
        while (GetCommands().size() < iCount)
        {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    void SendBytes(const std::string& bytes)
    {
        const std::lock_guard<std::mutex> lock(m_writeMutex);
        Write(bytes);
    }

private:
    void Run()
    {
        std::string pending;
        while (!m_bStop.load())
        {
            SendDueReplies();
            pollfd fd{m_master, POLLIN, 0};
            if (poll(&fd, 1, 5) <= 0 || !(fd.revents & POLLIN))
                continue;
            char buffer[256];
            const ssize_t count = read(m_master, buffer, sizeof(buffer));
            if (count <= 0)
                continue;
            pending.append(buffer, static_cast<std::size_t>(count));
            for (std::size_t end = pending.find('}'); end != std::string::npos; end = pending.find('}'))
            {
                const std::size_t start = pending.rfind("->{", end);
                if (start != std::string::npos)
                    Take(pending.substr(start + 3, end - start - 3));
                pending.erase(0, end + 1);
            }
        }
    }
    void Take(const std::string& command)
    {
        Reply_t reply;
        bool bAnswered = false;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_arrCommands.push_back(command);
            if (m_iWithheld.load() > 0)
            {
                m_iWithheld.fetch_sub(1);
                return;
            }
            const auto found = m_replies.find(command);
            if (found != m_replies.end())
            {
                reply = found->second;
                bAnswered = true;
            }
        }
        SendBytes("{A}");
        if (!bAnswered)
            return;
        const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.iDelayMs);
        for (const std::string& piece : reply.arrPieces)
            m_due.emplace_back(due, piece);
    }
    void SendDueReplies()
    {
        // Pieces of one reply go out in separate writes, a pass of the loop apart.
        if (!m_due.empty() && m_due.front().first <= std::chrono::steady_clock::now())
        {
            SendBytes(m_due.front().second);
            m_due.pop_front();
        }
    }
    void Write(const std::string& bytes)
    {
        if (write(m_master, bytes.data(), bytes.size()) < 0)
            return;
    }

    int m_master = -1;
    std::string m_strSlavePath;
    mutable std::mutex m_mutex;
    std::mutex m_writeMutex;
    std::map<std::string, Reply_t> m_replies;
    std::vector<std::string> m_arrCommands;
    std::deque<std::pair<std::chrono::steady_clock::time_point, std::string>> m_due;
    std::atomic<int> m_iWithheld{0};
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
