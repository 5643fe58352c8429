#include "devices/ControlUnitSimulator.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>

#include "devices/PseudoTerminalMaster.h"

namespace
{
constexpr int POLL_PERIOD_MS = 5;
// A stream of unknown length ends when no byte came for this long.
constexpr double STREAM_QUIET_MS = 40.0;

struct SpeedCode_t
{
    int iBaudRate;
    speed_t speed;
};
constexpr SpeedCode_t SPEEDS[] = {{1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},
                                  {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}};

double SteadyMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

const std::regex DISPLAY_ROW(R"(IR \d+,\d+)");
} // namespace

CControlUnitSimulator::CControlUnitSimulator(int iBaudRate) : m_lfStartMs(SteadyMs()), m_iBaudRate(iBaudRate)
{
    m_replies["*ver?"] = "3.2.1 27/03/12\r";
    m_replies["*idn?"] = "STM/AFM KORVANE\r";
    m_replies["SYS:T1?"] = "0\r";
    m_replies["SYS:T2?"] = "0\r";
    m_master = OpenPseudoTerminalMaster(&m_strSlavePath);
    if (m_master < 0)
        return;
    m_thread = std::thread([this] { Run(); });
}

CControlUnitSimulator::~CControlUnitSimulator()
{
    m_bStop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    CloseMaster();
}

void CControlUnitSimulator::CloseMaster()
{
    if (m_master >= 0)
    {
        close(m_master);
        m_master = -1;
    }
}

double CControlUnitSimulator::NowMs() const
{
    return SteadyMs() - m_lfStartMs;
}

void CControlUnitSimulator::SetBaudRate(int iBaudRate)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_iBaudRate = iBaudRate;
}

int CControlUnitSimulator::GetBaudRate() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_iBaudRate;
}

int CControlUnitSimulator::GetLineBaudRate() const
{
    termios settings{};
    if (m_master < 0 || tcgetattr(m_master, &settings) != 0)
        return 0;
    for (const SpeedCode_t& code : SPEEDS)
        if (code.speed == cfgetospeed(&settings))
            return code.iBaudRate;
    return 0;
}

bool CControlUnitSimulator::IsLineCtsFlowOn() const
{
    termios settings{};
    return m_master >= 0 && tcgetattr(m_master, &settings) == 0 && (settings.c_cflag & CRTSCTS) != 0;
}

void CControlUnitSimulator::SetMode(Mode mode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mode = mode;
}

void CControlUnitSimulator::SetOpcReply(OpcReply reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_opcReply = reply;
}

void CControlUnitSimulator::SetReply(const std::string& command, const std::string& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies[command] = reply;
}

void CControlUnitSimulator::SetPower(bool bOn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (bOn && !m_bPowered && m_bWasOff)
        m_loader = Loader::Waiting;
    if (!bOn)
        m_loader = Loader::Off;
    m_bWasOff = m_bWasOff || !bOn;
    m_bPowered = bOn;
    m_changed.notify_all();
}

bool CControlUnitSimulator::IsPoweredOn() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bPowered;
}

void CControlUnitSimulator::SetLoaderReplies(const std::string& erase, const std::string& load,
                                             const std::string& final)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_eraseReply = erase;
    m_loadReply = load;
    m_finalReply = final;
}

void CControlUnitSimulator::SetStreamLength(std::size_t length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_streamLength = length;
}

std::string CControlUnitSimulator::GetStream() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stream;
}

bool CControlUnitSimulator::IsLoaderDone() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loader == Loader::Done;
}

std::vector<CControlUnitSimulator::Line_t> CControlUnitSimulator::GetLines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

std::vector<std::string> CControlUnitSimulator::GetLineTexts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> texts;
    for (const Line_t& line : m_lines)
        texts.push_back(line.text);
    return texts;
}

std::vector<CControlUnitSimulator::Chunk_t> CControlUnitSimulator::GetChunks() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_chunks;
}

void CControlUnitSimulator::ClearRecords()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
    m_chunks.clear();
    m_stream.clear();
}

bool CControlUnitSimulator::WaitForLines(std::size_t count, int iTimeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(iTimeoutMs),
                              [&] { return m_lines.size() >= count; });
}

bool CControlUnitSimulator::WaitForLine(const std::string& text, std::size_t count, int iTimeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(iTimeoutMs),
                              [&]
                              {
                                  std::size_t found = 0;
                                  for (const Line_t& line : m_lines)
                                      found += line.text == text ? 1 : 0;
                                  return found >= count;
                              });
}

std::size_t CControlUnitSimulator::WaitForBytes(std::size_t count, int iTimeoutMs) const
{
    const auto received = [this]
    {
        std::size_t total = 0;
        for (const Chunk_t& chunk : m_chunks)
            total += chunk.bytes.size();
        return total;
    };
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::milliseconds(iTimeoutMs), [&] { return received() >= count; });
    return received();
}

void CControlUnitSimulator::Disconnect()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The thread closes the master at its next turn.
    m_bCloseRequested = true;
}

std::string CControlUnitSimulator::Garbage()
{
    std::string bytes;
    const int length = 4 + static_cast<int>(m_uRandom % 9);
    for (int i = 0; i < length; ++i)
    {
        m_uRandom = m_uRandom * 1103515245u + 12345u;
        bytes += static_cast<char>((m_uRandom >> 16) & 0xFF);
    }
    // NUL and 0xFF always among them, behind a first byte that is neither NUL nor the status byte.
    bytes[1] = '\0';
    bytes[2] = static_cast<char>(0xFF);
    if (bytes[0] == 0 || bytes[0] == 1)
        bytes[0] = 2;
    return bytes;
}

void CControlUnitSimulator::Run()
{
    double lfLastByteMs = 0.0;
    std::string secondPiece;
    double lfSecondPieceDueMs = 0.0;
    while (!m_bStop.load() && m_master >= 0)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_bCloseRequested)
            {
                CloseMaster();
                m_changed.notify_all();
                break;
            }
        }
        pollfd request{m_master, POLLIN, 0};
        const int result = poll(&request, 1, POLL_PERIOD_MS);
        if (!secondPiece.empty() && NowMs() >= lfSecondPieceDueMs)
        {
            Answer(secondPiece);
            secondPiece.clear();
        }
        if (result == 1 && (request.revents & POLLIN))
        {
            char buffer[4096];
            const ssize_t count = read(m_master, buffer, sizeof(buffer));
            if (count > 0)
            {
                lfLastByteMs = NowMs();
                HandleBytes(buffer, static_cast<std::size_t>(count));
            }
        }
        std::string reply;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_loader == Loader::Streaming && m_streamLength == 0 && !m_stream.empty() &&
                NowMs() - lfLastByteMs > STREAM_QUIET_MS)
            {
                m_loader = Loader::Done;
                reply = m_finalReply;
                m_changed.notify_all();
            }
            if (m_mode == Mode::TwoPieces && !m_partial.empty())
            {
                secondPiece = m_partial;
                m_partial.clear();
                lfSecondPieceDueMs = NowMs() + SECOND_PIECE_DELAY_MS;
            }
        }
        if (!reply.empty())
            Answer(reply);
    }
}

void CControlUnitSimulator::HandleBytes(const char* pBytes, std::size_t count)
{
    std::string final;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_chunks.push_back({std::string(pBytes, count), NowMs()});
        // The speed as close to the bytes' arrival as the unit can read it.
        m_iChunkBaudRate = GetLineBaudRate();
        m_changed.notify_all();
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_bCloseRequested)
                return;
            if (m_loader == Loader::Streaming)
            {
                m_stream += pBytes[i];
                if (m_streamLength > 0 && m_stream.size() >= m_streamLength)
                {
                    m_loader = Loader::Done;
                    // A disconnecting unit goes at the end of its stream instead of answering.
                    if (m_mode == Mode::Disconnect)
                        m_bCloseRequested = true;
                    else
                        final = m_finalReply;
                }
                m_changed.notify_all();
                continue;
            }
        }
        if (!final.empty())
        {
            Answer(final);
            final.clear();
        }
        if (pBytes[i] != '\r')
        {
            m_lineBuffer += pBytes[i];
            continue;
        }
        const std::string text = m_lineBuffer;
        m_lineBuffer.clear();
        HandleLine(text);
    }
    if (!final.empty())
        Answer(final);
}

void CControlUnitSimulator::HandleLine(const std::string& text)
{
    std::string reply;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string whole = text;
        if (m_heldRow.empty() && std::regex_match(text, DISPLAY_ROW))
        {
            m_heldRow = text;
            return;
        }
        if (!m_heldRow.empty())
        {
            if (text.rfind("TX", 0) == 0)
                whole = m_heldRow + "\r" + text;
            else
                m_lines.push_back({m_heldRow, NowMs(), m_iChunkBaudRate});
            m_heldRow.clear();
        }
        m_lines.push_back({whole, NowMs(), m_iChunkBaudRate});
        m_changed.notify_all();
        reply = ReplyTo(whole);
    }
    if (!reply.empty())
        Answer(reply);
}

void CControlUnitSimulator::SetWrongReadBack(bool bWrong)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_bWrongReadBack = bWrong;
}

bool CControlUnitSimulator::DynamicBoardReply(const std::string& line, std::string& reply)
{
    static const char* const kSettings[] = {"vco:ampl", "vco:fas", "vco:div"};
    for (const char* pszSetting : kSettings)
    {
        const std::string setting = pszSetting;
        if (line == setting + "?")
        {
            reply = (m_bWrongReadBack ? std::string("-1") : m_readBack[line]) + "\r";
            return true;
        }
        // "tap1:" or "tap2:", the setting, a blank and the value.
        if (line.size() > 5 + setting.size() + 1 && line.compare(0, 3, "tap") == 0 && line[4] == ':' &&
            line.compare(5, setting.size() + 1, setting + " ") == 0)
        {
            m_readBack[setting + "?"] = line.substr(5 + setting.size() + 1);
            return true;
        }
    }
    return false;
}

std::string CControlUnitSimulator::ReplyTo(const std::string& line)
{
    if (!m_bPowered || m_mode == Mode::Silent)
        return std::string();
    // Obeyed at any speed: the program changes the line's speed right after this command, and a
    // pseudo-terminal cannot tell at what speed bytes were written once it has changed.
    if (line == "sys:speed 19200")
    {
        m_iBaudRate = 19200;
        return std::string();
    }
    if (m_iChunkBaudRate != m_iBaudRate || m_mode == Mode::Garbage)
        return Garbage();
    if (m_loader == Loader::Waiting)
    {
        if (line == "e")
            return m_eraseReply;
        if (line == "l")
        {
            m_loader = Loader::Streaming;
            return m_loadReply;
        }
        return std::string();
    }
    std::string reply;
    if (line == "*OPC")
    {
        if (m_opcReply == OpcReply::Status)
            reply = "\x01\r";
        else if (m_opcReply == OpcReply::Prompt)
            reply = "Tessarel 3.2.1 >\r";
    }
    else if (const auto found = m_replies.find(line); found != m_replies.end())
        reply = found->second;
    else
        DynamicBoardReply(line, reply);
    if (reply.empty())
        return reply;
    if (m_mode == Mode::TwoPieces)
    {
        m_partial = reply.substr(reply.size() / 2);
        return reply.substr(0, reply.size() / 2);
    }
    if (m_mode == Mode::Disconnect)
    {
        m_bCloseRequested = true;
        return reply.substr(0, reply.size() / 2);
    }
    return reply;
}

void CControlUnitSimulator::Answer(const std::string& reply)
{
    std::size_t written = 0;
    while (written < reply.size() && m_master >= 0)
    {
        const ssize_t count = write(m_master, reply.data() + written, reply.size() - written);
        if (count <= 0)
            break;
        written += static_cast<std::size_t>(count);
    }
}
