#pragma once

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "devices/PseudoTerminalMaster.h"

// An attocube controller on a pseudo-terminal: it answers "ver" with its version line only when
// the line runs at its speed, and, like the ANC 150, it may greet each opening of the line with a
// start-up banner. A silent one sends its banner and never answers.
class CAttocubeSimulator
{
public:
    CAttocubeSimulator(speed_t speed, bool bBanner, bool bAnswers = true)
        : m_speed(speed), m_bBanner(bBanner), m_bAnswers(bAnswers)
    {
        m_master = OpenPseudoTerminalMaster(&m_strSlavePath);
        if (m_master < 0)
            return;
        // Held and let go once, the line hangs up until the program opens it: its opening shows.
        if (const int slave = open(m_strSlavePath.c_str(), O_RDWR | O_NOCTTY); slave >= 0)
            close(slave);
        m_thread = std::thread([this] { Run(); });
    }
    ~CAttocubeSimulator()
    {
        m_bStop.store(true);
        if (m_thread.joinable())
            m_thread.join();
        if (m_master >= 0)
            close(m_master);
    }
    CAttocubeSimulator(const CAttocubeSimulator&) = delete;
    CAttocubeSimulator& operator=(const CAttocubeSimulator&) = delete;

    const std::string& GetSlavePath() const { return m_strSlavePath; }
    // Unplugged, in effect: it greets but no longer answers.
    void SetAnswering(bool bAnswers) { m_bAnswers.store(bAnswers); }
    std::string GetReceived()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_strReceived;
    }

private:
    void Run()
    {
        bool bOpen = false;
        std::string strPending;
        while (!m_bStop.load())
        {
            pollfd fd{m_master, POLLIN, 0};
            const int iReady = poll(&fd, 1, 5);
            // The master hangs up while no one holds the line.
            const bool bNowOpen = iReady >= 0 && !(fd.revents & POLLHUP);
            if (bNowOpen && !bOpen && m_bBanner)
                Write("ANC150 Piezo Step Controller\r\nReady\r\n");
            bOpen = bNowOpen;
            if (iReady <= 0 || !(fd.revents & POLLIN))
                continue;
            char buffer[64];
            const ssize_t count = read(m_master, buffer, sizeof(buffer));
            if (count <= 0)
                continue;
            strPending.append(buffer, static_cast<std::size_t>(count));
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_strReceived.append(buffer, static_cast<std::size_t>(count));
            }
            const std::size_t at = strPending.find("ver");
            if (at == std::string::npos)
                continue;
            strPending.erase(0, at + 3);
            termios line{};
            if (m_bAnswers.load() && tcgetattr(m_master, &line) == 0 && cfgetospeed(&line) == m_speed)
                Write("attocube ANC v1.2\r\n");
        }
    }
    void Write(const std::string& strText)
    {
        if (write(m_master, strText.data(), strText.size()) < 0)
            return;
    }

    speed_t m_speed;
    bool m_bBanner;
    std::atomic<bool> m_bAnswers;
    int m_master = -1;
    std::string m_strSlavePath;
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    std::mutex m_mutex;
    std::string m_strReceived;
};
