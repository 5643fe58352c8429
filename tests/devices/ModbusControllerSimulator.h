#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devices/CAL9500.h"
#include "devices/PseudoTerminalMaster.h"

// A temperature controller on a pseudo-terminal: it keeps the 8-byte requests it gets, answers a
// read (function 3) with the register's two bytes and a CRC, and echoes every other request,
// storing the value of a function-6 write. Like a unit on a Modbus line it hears only frames for
// its address and takes a silence as the end of a frame. It can leave a number of requests unanswered and
// spoil the CRC of its read replies.
class CModbusControllerSimulator
{
public:
    CModbusControllerSimulator()
    {
        m_master = OpenPseudoTerminalMaster(&m_strSlavePath);
        if (m_master < 0)
            return;
        m_registers[981] = 1;
        m_thread = std::thread([this] { Run(); });
    }
    ~CModbusControllerSimulator()
    {
        m_bStop.store(true);
        if (m_thread.joinable())
            m_thread.join();
        if (m_master >= 0)
            close(m_master);
    }
    CModbusControllerSimulator(const CModbusControllerSimulator&) = delete;
    CModbusControllerSimulator& operator=(const CModbusControllerSimulator&) = delete;

    const std::string& GetSlavePath() const { return m_strSlavePath; }
    void SetRegister(int iRegister, WORD wValue)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_registers[iRegister] = wValue;
    }
    WORD GetRegister(int iRegister)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_registers[iRegister];
    }
    void LeaveUnanswered(int iRequests) { m_iUnanswered.store(iRequests); }
    void SpoilCrc(bool bSpoil) { m_bSpoilCrc.store(bSpoil); }
    std::vector<CCAL9500::Request_t> GetRequests()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    void ClearRequests()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.clear();
    }

private:
    static constexpr BYTE SLAVE_ADDRESS = 1;

    void Run()
    {
        std::vector<BYTE> pending;
        while (!m_bStop.load())
        {
            pollfd fd{m_master, POLLIN, 0};
            if (poll(&fd, 1, 10) <= 0 || !(fd.revents & POLLIN))
            {
                // A silence ends a Modbus frame: the rest of one too short to be a request is noise.
                pending.clear();
                continue;
            }
            BYTE buffer[64];
            const ssize_t count = read(m_master, buffer, sizeof(buffer));
            if (count <= 0)
                continue;
            pending.insert(pending.end(), buffer, buffer + count);
            while (pending.size() >= 8)
            {
                CCAL9500::Request_t request;
                std::copy(pending.begin(), pending.begin() + 8, request.begin());
                pending.erase(pending.begin(), pending.begin() + 8);
                // Frames for another unit address, such as another accessory's probe, are not its.
                if (request[0] == SLAVE_ADDRESS)
                    Answer(request);
            }
        }
    }
    void Answer(const CCAL9500::Request_t& request)
    {
        std::vector<BYTE> reply;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(request);
            if (m_iUnanswered.load() > 0)
            {
                m_iUnanswered.fetch_sub(1);
                return;
            }
            const int iRegister = (request[2] << 8) | request[3];
            if (request[1] == 3)
            {
                const WORD wValue = m_registers[iRegister];
                reply = {request[0], 3, 2, static_cast<BYTE>(wValue >> 8), static_cast<BYTE>(wValue & 0xFF)};
                WORD wCrc = CCAL9500::ComputeCrc(reply.data(), static_cast<DWORD>(reply.size()));
                if (m_bSpoilCrc.load())
                    wCrc ^= 0x0100;
                reply.push_back(static_cast<BYTE>(wCrc & 0xFF));
                reply.push_back(static_cast<BYTE>(wCrc >> 8));
            }
            else
            {
                if (request[1] == 6)
                    m_registers[iRegister] = static_cast<WORD>((request[4] << 8) | request[5]);
                reply.assign(request.begin(), request.end());
            }
        }
        if (write(m_master, reply.data(), reply.size()) < 0)
            return;
    }

    int m_master = -1;
    std::string m_strSlavePath;
    std::mutex m_mutex;
    std::map<int, WORD> m_registers;
    std::vector<CCAL9500::Request_t> m_requests;
    std::atomic<int> m_iUnanswered{0};
    std::atomic<bool> m_bSpoilCrc{false};
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
