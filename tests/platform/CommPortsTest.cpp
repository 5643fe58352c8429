#include "platform/win/CommPorts.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <dirent.h>
#include <string>

#include "common/LogLines.h"
#include "common/TemporaryFolder.h"
#include "foundation/Logger.h"

namespace
{
// A pseudo-terminal whose master the test holds.
class CPseudoTerminal
{
public:
    CPseudoTerminal()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0 &&
            ptsname_r(m_master, name, sizeof(name)) == 0)
            m_strSlave = name;
    }
    ~CPseudoTerminal() { CloseMaster(); }
    CPseudoTerminal(const CPseudoTerminal&) = delete;
    CPseudoTerminal& operator=(const CPseudoTerminal&) = delete;

    void CloseMaster()
    {
        if (m_master >= 0)
            close(m_master);
        m_master = -1;
    }
    // What the master has got within the time.
    std::string ReadMaster(size_t expected, int timeoutMs = 2000) const
    {
        std::string bytes;
        while (bytes.size() < expected)
        {
            pollfd request{m_master, POLLIN, 0};
            if (poll(&request, 1, timeoutMs) != 1)
                break;
            char buffer[256];
            const ssize_t count = read(m_master, buffer, sizeof(buffer));
            if (count <= 0)
                break;
            bytes.append(buffer, static_cast<size_t>(count));
        }
        return bytes;
    }
    void WriteMaster(const std::string& bytes) const
    {
        ASSERT_EQ(write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    termios Settings() const
    {
        termios settings{};
        tcgetattr(m_master, &settings);
        return settings;
    }
    // Bytes that the slave side has received and not read yet, once they are there.
    int WaitSlaveQueue(HANDLE port, DWORD expected) const
    {
        COMSTAT stat;
        DWORD errors = 0;
        for (int i = 0; i < 2000; ++i)
        {
            if (!ClearCommError(port, &errors, &stat))
                return -1;
            if (stat.cbInQue >= expected)
                return static_cast<int>(stat.cbInQue);
            pollfd request{m_master, 0, 0};
            poll(&request, 1, 1);
        }
        return static_cast<int>(stat.cbInQue);
    }

    int m_master = -1;
    std::string m_strSlave;
};

int OpenDescriptorCount()
{
    int count = 0;
    if (DIR* pFolder = opendir("/proc/self/fd"))
    {
        while (readdir(pFolder))
            ++count;
        closedir(pFolder);
    }
    return count;
}

DCB LineSettings(DWORD baudRate, BOOL bCts = FALSE)
{
    DCB dcb;
    dcb.BaudRate = baudRate;
    dcb.fOutxCtsFlow = bCts;
    return dcb;
}

BOOL SetLine(HANDLE port, DWORD baudRate, BOOL bCts = FALSE)
{
    const DCB dcb = LineSettings(baudRate, bCts);
    return SetCommState(port, &dcb);
}
} // namespace

TEST(CommPorts, OpensRawExclusiveEightNOneAndReleasesOnClose)
{
    CPseudoTerminal terminal;
    ASSERT_FALSE(terminal.m_strSlave.empty());
    const int descriptors = OpenDescriptorCount();
    HANDLE port = OpenCommPort(terminal.m_strSlave.c_str());
    ASSERT_NE(port, nullptr);
    const termios settings = terminal.Settings();
    EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_NE(settings.c_cflag & CLOCAL, 0u);
    EXPECT_EQ(settings.c_lflag & (ECHO | ICANON | ISIG), 0u);
    EXPECT_EQ(settings.c_iflag & (ICRNL | INLCR | IGNCR | IXON), 0u);
    EXPECT_EQ(settings.c_oflag & OPOST, 0u);

    // A second open of the device fails, for root too.
    EXPECT_EQ(OpenCommPort(terminal.m_strSlave.c_str()), nullptr);
    EXPECT_TRUE(CloseHandle(port));
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
    HANDLE again = OpenCommPort(terminal.m_strSlave.c_str());
    EXPECT_NE(again, nullptr);
    CloseHandle(again);
}

TEST(CommPorts, RefusesWhatIsNoTerminalDevice)
{
    CTemporaryFolder folder;
    const std::string file = folder.WriteFile("COM1", "x");
    EXPECT_FALSE(IsCharacterDevicePath(file.c_str()));
    EXPECT_EQ(OpenCommPort(file.c_str()), nullptr);
    EXPECT_EQ(OpenCommPort(folder.Path().string().c_str()), nullptr);
    EXPECT_EQ(OpenCommPort("/dev/zolt-no-such-port"), nullptr);
    EXPECT_TRUE(IsCharacterDevicePath("/dev/null"));
    // A character device that is no terminal.
    EXPECT_EQ(OpenCommPort("/dev/null"), nullptr);
}

TEST(CommPorts, TakesTheEightSpeedsAndCtsFlowOnly)
{
    CPseudoTerminal terminal;
    HANDLE port = OpenCommPort(terminal.m_strSlave.c_str());
    ASSERT_NE(port, nullptr);
    for (const DWORD baudRate :
         {CBR_1200, CBR_2400, CBR_4800, CBR_9600, CBR_19200, CBR_38400, CBR_57600, CBR_115200})
    {
        SCOPED_TRACE(baudRate);
        ASSERT_TRUE(SetLine(port, baudRate));
        DCB read;
        ASSERT_TRUE(GetCommState(port, &read));
        EXPECT_EQ(read.BaudRate, baudRate);
        EXPECT_EQ(read.ByteSize, 8);
        EXPECT_FALSE(read.fOutxCtsFlow);
    }
    ASSERT_TRUE(SetLine(port, CBR_19200, TRUE));
    EXPECT_NE(terminal.Settings().c_cflag & CRTSCTS, 0u);
    termios settings = terminal.Settings();
    EXPECT_EQ(cfgetospeed(&settings), static_cast<speed_t>(B19200));

    for (const DWORD baudRate : {0u, 230400u, 300u, 12345u})
    {
        SCOPED_TRACE(baudRate);
        EXPECT_FALSE(SetLine(port, baudRate));
    }
    DCB parity = LineSettings(CBR_9600);
    parity.Parity = EVENPARITY;
    EXPECT_FALSE(SetCommState(port, &parity));
    DCB dsr = LineSettings(CBR_9600);
    dsr.fOutxDsrFlow = TRUE;
    EXPECT_FALSE(SetCommState(port, &dsr));
    // Nothing of the refused settings was taken.
    settings = terminal.Settings();
    EXPECT_EQ(cfgetospeed(&settings), static_cast<speed_t>(B19200));
    CloseHandle(port);
}

TEST(CommPorts, WritesAndReadsBytesUnchanged)
{
    CPseudoTerminal terminal;
    HANDLE port = OpenCommPort(terminal.m_strSlave.c_str());
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(SetLine(port, CBR_57600));
    const std::string bytes("a\rb\nc\0\xFF\x03", 8);
    DWORD written = 0;
    ASSERT_TRUE(WriteCommPort(port, bytes.data(), static_cast<DWORD>(bytes.size()), &written));
    EXPECT_EQ(written, bytes.size());
    EXPECT_EQ(terminal.ReadMaster(bytes.size()), bytes);

    DWORD read = 99;
    char buffer[32];
    ASSERT_TRUE(ReadCommPort(port, buffer, sizeof(buffer), &read));
    EXPECT_EQ(read, 0u);
    terminal.WriteMaster(bytes);
    ASSERT_EQ(terminal.WaitSlaveQueue(port, static_cast<DWORD>(bytes.size())),
              static_cast<int>(bytes.size()));
    ASSERT_TRUE(ReadCommPort(port, buffer, sizeof(buffer), &read));
    EXPECT_EQ(std::string(buffer, read), bytes);
    CloseHandle(port);
}

TEST(CommPorts, AWriteWithoutRoomFailsWithinItsBound)
{
    CPseudoTerminal terminal;
    HANDLE port = OpenCommPort(terminal.m_strSlave.c_str());
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(SetLine(port, CBR_57600));
    // Nobody reads the master: the terminal's buffers fill, and a write that finds no room gives up
    // after the time its bytes take at line speed and a second.
    const std::string block(1000, 'x');
    DWORD written = 0;
    bool bFailed = false;
    for (int i = 0; i < 1000 && !bFailed; ++i)
        bFailed = !WriteCommPort(port, block.data(), static_cast<DWORD>(block.size()), &written);
    EXPECT_TRUE(bFailed);
    EXPECT_LT(written, block.size());
    EXPECT_FALSE(IsCommPortLost(port));
    CloseHandle(port);
}

TEST(CommPorts, AHangUpLosesThePortWithOneLogLine)
{
    CLogger logger;
    CPseudoTerminal terminal;
    HANDLE port = OpenCommPort(terminal.m_strSlave.c_str());
    ASSERT_NE(port, nullptr);
    terminal.WriteMaster("half");
    terminal.CloseMaster();
    COMSTAT stat;
    DWORD errors = 0;
    EXPECT_FALSE(ClearCommError(port, &errors, &stat));
    EXPECT_TRUE(IsCommPortLost(port));
    char buffer[8];
    DWORD count = 0;
    EXPECT_FALSE(ReadCommPort(port, buffer, sizeof(buffer), &count));
    EXPECT_FALSE(WriteCommPort(port, "x", 1, &count));
    EXPECT_FALSE(GetCommState(port, nullptr));
    int lines = 0;
    for (const CString& line : LogLines())
        lines += line.Find("hung up") >= 0 ? 1 : 0;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(CloseHandle(port));
    EXPECT_TRUE(IsCommPortLost(port));
}

TEST(CommPorts, NullAndClosedHandlesFail)
{
    DCB dcb;
    COMSTAT stat;
    DWORD count = 0;
    char byte = 0;
    EXPECT_FALSE(GetCommState(nullptr, &dcb));
    EXPECT_FALSE(SetCommState(nullptr, &dcb));
    EXPECT_FALSE(ClearCommError(nullptr, &count, &stat));
    EXPECT_FALSE(WriteCommPort(nullptr, &byte, 1, &count));
    EXPECT_FALSE(ReadCommPort(nullptr, &byte, 1, &count));
    EXPECT_TRUE(IsCommPortLost(nullptr));
}

TEST(CommPorts, AnUnresolvablePathIsItsOwnResolution)
{
    EXPECT_EQ(ResolveDevicePath("/dev/zolt-no-such-port"), "/dev/zolt-no-such-port");
}
