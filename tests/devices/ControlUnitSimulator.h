#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A control unit on the master side of a pseudo-terminal, served by its own thread; the program
// opens the slave path. Every line it receives (ended by CR; a display row "IR n,m" and the
// "TX ..." after it count as one line) and every piece of bytes is recorded with its time. It
// answers only while the line runs at its own speed, read from the terminal's settings, and sends
// garbage at any other speed.
class CControlUnitSimulator
{
public:
    enum class Mode
    {
        Normal,
        // Never answers.
        Silent,
        // Answers every line with random bytes, NUL and 0xFF among them.
        Garbage,
        // Sends each reply in two writes, the second SECOND_PIECE_DELAY_MS after the first.
        TwoPieces,
        // Sends half of the next reply and closes its side; a loader closes at the end of its
        // stream instead of answering.
        Disconnect,
    };
    enum class OpcReply
    {
        // First byte 1.
        Status,
        // 17 characters, ">" at index 15.
        Prompt,
        None,
    };
    struct Line_t
    {
        std::string text;
        // Milliseconds since the simulator started, when the CR arrived.
        double lfTimeMs;
        // The line's speed then.
        int iBaudRate;
    };
    struct Chunk_t
    {
        std::string bytes;
        double lfTimeMs;
    };

    static constexpr int SECOND_PIECE_DELAY_MS = 150;

    explicit CControlUnitSimulator(int iBaudRate = 57600);
    ~CControlUnitSimulator();
    CControlUnitSimulator(const CControlUnitSimulator&) = delete;
    CControlUnitSimulator& operator=(const CControlUnitSimulator&) = delete;

    bool IsReady() const { return m_master >= 0; }
    const std::string& GetSlavePath() const { return m_strSlavePath; }

    // The unit's own speed; "sys:speed 19200" also changes it, at whatever speed it comes.
    void SetBaudRate(int iBaudRate);
    int GetBaudRate() const;
    // The speed and CTS flow control the program set on the line; 0 for another speed.
    int GetLineBaudRate() const;
    bool IsLineCtsFlowOn() const;

    void SetMode(Mode mode);
    void SetOpcReply(OpcReply reply);
    // The reply to a line equal to the command (CR included where the unit sends one); an empty
    // reply makes the unit keep quiet on it.
    void SetReply(const std::string& command, const std::string& reply);
    // The dynamic boards behind the unit: "vco:ampl?", "vco:fas?" and "vco:div?" are answered with
    // the value the last "tapN:vco:ampl ", "tapN:vco:fas " or "tapN:vco:div " set, and with a value
    // that never matches while told to.
    void SetWrongReadBack(bool bWrong);
    // Off: the unit answers nothing. On after off: the loader takes CR, "e", "l" and the stream.
    void SetPower(bool bOn);
    bool IsPoweredOn() const;
    // The loader's replies to "e" and "l", and the final one after the stream; the stream ends
    // after that many bytes.
    void SetLoaderReplies(const std::string& erase, const std::string& load, const std::string& final);
    void SetStreamLength(std::size_t length);
    std::string GetStream() const;
    bool IsLoaderDone() const;

    std::vector<Line_t> GetLines() const;
    std::vector<std::string> GetLineTexts() const;
    std::vector<Chunk_t> GetChunks() const;
    void ClearRecords();
    // Waits at most the time for the count of lines, or for the count of lines of the text; true
    // when they came.
    bool WaitForLines(std::size_t count, int iTimeoutMs) const;
    bool WaitForLine(const std::string& text, std::size_t count, int iTimeoutMs) const;
    // Waits at most the time for the count of bytes received in all; the count received then.
    std::size_t WaitForBytes(std::size_t count, int iTimeoutMs) const;
    // Closes the master side now.
    void Disconnect();

private:
    enum class Loader
    {
        Off,
        Waiting,
        Streaming,
        Done,
    };

    void Run();
    void HandleBytes(const char* pBytes, std::size_t count);
    void HandleLine(const std::string& line);
    // What the unit says to the line, under the lock; empty for nothing.
    std::string ReplyTo(const std::string& line);
    // The dynamic boards' part of it, under the lock: true when the line was theirs.
    bool DynamicBoardReply(const std::string& line, std::string& reply);
    void Answer(const std::string& reply);
    std::string Garbage();
    double NowMs() const;
    void CloseMaster();

    std::atomic<int> m_master{-1};
    std::string m_strSlavePath;
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    const double m_lfStartMs;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    int m_iBaudRate;
    // The line's speed when the last bytes were read.
    int m_iChunkBaudRate = 0;
    Mode m_mode = Mode::Normal;
    OpcReply m_opcReply = OpcReply::Status;
    std::map<std::string, std::string> m_replies;
    // The dynamic boards' last values by their question.
    std::map<std::string, std::string> m_readBack;
    bool m_bWrongReadBack = false;
    bool m_bPowered = true;
    bool m_bWasOff = false;
    Loader m_loader = Loader::Off;
    std::string m_eraseReply = "OK\r";
    std::string m_loadReply = "OK\r";
    std::string m_finalReply = "OK\r";
    std::size_t m_streamLength = 0;
    std::string m_stream;
    // The second half of a reply in two pieces.
    std::string m_partial;
    std::string m_lineBuffer;
    std::string m_heldRow;
    bool m_bCloseRequested = false;
    std::vector<Line_t> m_lines;
    std::vector<Chunk_t> m_chunks;
    unsigned m_uRandom = 12345u;
};
