#pragma once

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devices/MinichillerFrames.h"
#include "devices/PseudoTerminalMaster.h"

// A circulating chiller on a pseudo-terminal: it keeps every frame it gets (up to its carriage
// return), answers the identification with its model, a general command with its set point and
// bath temperature (taking the set point a frame carries) and the limits command with its range.
// Faults: a number of frames left unanswered, the limits command left unanswered, checksums off
// by one, and a length field that announces more bytes than the reply holds.
class CMinichillerSimulator
{
public:
    CMinichillerSimulator()
    {
        m_master = OpenPseudoTerminalMaster(&m_strSlavePath);
        if (m_master >= 0)
            m_thread = std::thread([this] { Run(); });
    }
    ~CMinichillerSimulator()
    {
        m_bStop.store(true);
        if (m_thread.joinable())
            m_thread.join();
        if (m_master >= 0)
            close(m_master);
    }
    CMinichillerSimulator(const CMinichillerSimulator&) = delete;
    CMinichillerSimulator& operator=(const CMinichillerSimulator&) = delete;

    const std::string& GetSlavePath() const { return m_strSlavePath; }
    void SetModel(const std::string& model)
    {
        Locked([&] { m_model = model; });
    }
    // Hundredths of a degree, as the unit keeps them.
    void SetBath(int iHundredths)
    {
        Locked([&] { m_iBath = iHundredths; });
    }
    void SetSetPoint(int iHundredths)
    {
        Locked([&] { m_iSetPoint = iHundredths; });
    }
    void SetLimits(int iLower, int iUpper)
    {
        Locked([&] { m_iLower = iLower, m_iUpper = iUpper; });
    }
    int GetSetPoint()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_iSetPoint;
    }
    // A unit that keeps its range to itself leaves the limits command unanswered.
    void RefuseLimits(bool bRefuse) { m_bRefuseLimits.store(bRefuse); }
    void LeaveUnanswered(int iFrames) { m_iUnanswered.store(iFrames); }
    void SpoilChecksum(bool bSpoil) { m_bSpoilChecksum.store(bSpoil); }
    void OverstateLength(bool bOverstate) { m_bOverstateLength.store(bOverstate); }
    // The frames received, carriage returns included.
    std::vector<std::string> GetFrames()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_frames;
    }
    void ClearFrames()
    {
        Locked([&] { m_frames.clear(); });
    }

    // A unit's frame: "[S01", the command, L, the data, the checksum and a carriage return.
    static std::string UnitFrame(char cCommand, const std::string& data, bool bSpoilChecksum = false,
                                 bool bOverstateLength = false)
    {
        char header[8] = {};
        const unsigned uLength = static_cast<unsigned>(7 + data.size());
        std::snprintf(header, sizeof(header), "[S01%c%02X", cCommand,
                      bOverstateLength ? uLength + 1 : uLength);
        const std::string body = header + data;
        int iSum =
            MinichillerChecksum(reinterpret_cast<const BYTE*>(body.data()), static_cast<DWORD>(body.size()));
        if (bSpoilChecksum)
            iSum = (iSum + 1) % 256;
        char checksum[3] = {};
        std::snprintf(checksum, sizeof(checksum), "%02X", static_cast<unsigned>(iSum));
        return body + checksum + "\r";
    }
    static std::string Field(int iHundredths)
    {
        char field[5] = {};
        std::snprintf(field, sizeof(field), "%04hX", static_cast<unsigned short>(iHundredths & 0xFFFF));
        return field;
    }

private:
    template <typename F> void Locked(F f)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        f();
    }
    void Run()
    {
        std::string pending;
        while (!m_bStop.load())
        {
            pollfd fd{m_master, POLLIN, 0};
            if (poll(&fd, 1, 10) <= 0 || !(fd.revents & POLLIN))
                continue;
            char buffer[64];
            const ssize_t count = read(m_master, buffer, sizeof(buffer));
            if (count <= 0)
                continue;
            pending.append(buffer, static_cast<size_t>(count));
            for (size_t end = pending.find('\r'); end != std::string::npos; end = pending.find('\r'))
            {
                // A frame starts at its last "[": bytes before it are another device's noise.
                const size_t start = pending.rfind('[', end);
                const std::string frame = pending.substr(start == std::string::npos ? 0 : start,
                                                         end + 1 - (start == std::string::npos ? 0 : start));
                pending.erase(0, end + 1);
                Answer(frame);
            }
        }
    }
    void Answer(const std::string& frame)
    {
        std::string reply;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_frames.push_back(frame);
            if (m_iUnanswered.load() > 0)
            {
                m_iUnanswered.fetch_sub(1);
                return;
            }
            if (frame.size() < 10 || frame.compare(0, 4, "[M01") != 0)
                return;
            const bool bSpoil = m_bSpoilChecksum.load();
            const bool bOverstate = m_bOverstateLength.load();
            switch (frame[4])
            {
            case 'V':
                reply = UnitFrame('V', m_model, bSpoil, bOverstate);
                break;
            case 'G':
                if (frame.compare(9, 4, "****") != 0)
                    m_iSetPoint = static_cast<short>(std::stoi(frame.substr(9, 4), nullptr, 16));
                reply =
                    UnitFrame('G', "00" + Field(m_iSetPoint) + Field(m_iBath) + "0000", bSpoil, bOverstate);
                break;
            case 'L':
                if (m_bRefuseLimits.load())
                    return;
                reply = UnitFrame('L', Field(m_iLower) + Field(m_iUpper) + "00000000", bSpoil, bOverstate);
                break;
            default:
                return;
            }
        }
        if (write(m_master, reply.data(), reply.size()) < 0)
            return;
    }

    int m_master = -1;
    std::string m_strSlavePath;
    std::mutex m_mutex;
    std::string m_model = "MC-250";
    int m_iBath = 2200;
    int m_iSetPoint = 2000;
    int m_iLower = -1000;
    int m_iUpper = 4000;
    std::vector<std::string> m_frames;
    std::atomic<int> m_iUnanswered{0};
    std::atomic<bool> m_bSpoilChecksum{false};
    std::atomic<bool> m_bOverstateLength{false};
    std::atomic<bool> m_bRefuseLimits{false};
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
