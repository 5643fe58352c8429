#pragma once

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devices/PseudoTerminalMaster.h"

// A positioner controller on a pseudo-terminal: it answers "ver" (with or without its carriage
// return, as a probe sends it) with its version line and keeps every command it gets, with the
// time it came. An ANC 150 also has bytes of its own queued before anyone asks; a silent one
// answers nothing.
class CPositionerControllerSimulator
{
public:
    struct Command_t
    {
        std::string strText;
        std::chrono::steady_clock::time_point time;
    };

    explicit CPositionerControllerSimulator(const std::string& strVersion = "attocube ANC300 1.2")
        : m_strVersion(strVersion)
    {
        m_master = OpenPseudoTerminalMaster(&m_strSlavePath);
        if (m_master >= 0)
            m_thread = std::thread([this] { Run(); });
    }
    ~CPositionerControllerSimulator()
    {
        m_bStop.store(true);
        if (m_thread.joinable())
            m_thread.join();
        if (m_master >= 0)
            close(m_master);
    }
    CPositionerControllerSimulator(const CPositionerControllerSimulator&) = delete;
    CPositionerControllerSimulator& operator=(const CPositionerControllerSimulator&) = delete;

    const std::string& GetSlavePath() const { return m_strSlavePath; }
    void SetSilent(bool bSilent) { m_bSilent.store(bSilent); }
    // Bytes the controller sends unasked, as an ANC 150 does when it is switched on.
    void QueueUnasked(const std::string& strBytes)
    {
        if (write(m_master, strBytes.data(), strBytes.size()) < 0)
            return;
    }
    std::vector<Command_t> GetCommands()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_commands;
    }
    std::vector<std::string> GetTexts()
    {
        std::vector<std::string> texts;
        for (const Command_t& command : GetCommands())
            texts.push_back(command.strText);
        return texts;
    }
    void ClearCommands()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_commands.clear();
    }

private:
    void Run()
    {
        std::string pending;
        while (!m_bStop.load())
        {
            pollfd fd{m_master, POLLIN, 0};
            if (poll(&fd, 1, 10) <= 0 || !(fd.revents & POLLIN))
                continue;
            char buffer[128];
            const ssize_t count = read(m_master, buffer, sizeof(buffer));
            if (count <= 0)
                continue;
            pending.append(buffer, static_cast<size_t>(count));
            for (size_t end = pending.find('\r'); end != std::string::npos; end = pending.find('\r'))
            {
                // A bare carriage return ends a "ver" already answered.
                if (end > 0)
                    Take(pending.substr(0, end));
                pending.erase(0, end + 1);
            }
            // The probe's "ver" comes without its carriage return, maybe after another device's.
            if (pending.size() >= 3 && pending.compare(pending.size() - 3, 3, "ver") == 0)
            {
                Take("ver");
                pending.clear();
            }
        }
    }
    void Take(const std::string& strText)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_commands.push_back({strText, std::chrono::steady_clock::now()});
        }
        if (strText != "ver" || m_bSilent.load())
            return;
        const std::string reply = m_strVersion + "\r\n";
        if (write(m_master, reply.data(), reply.size()) < 0)
            return;
    }

    std::string m_strVersion;
    int m_master = -1;
    std::string m_strSlavePath;
    std::mutex m_mutex;
    std::vector<Command_t> m_commands;
    std::atomic<bool> m_bSilent{false};
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
