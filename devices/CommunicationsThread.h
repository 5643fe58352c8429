#pragma once

#include <atomic>
#include <deque>
#include <memory>

#include "foundation/ObjectWithMutex.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CArduinoLogger;
class CLowLevelTransmitter;
class CNotificationManager;

// The longest frame that travels to the board, its delimiters included.
inline constexpr int ARDUINO_MAX_FRAME = 64;
// Bytes kept without an end delimiter before they are dropped as noise.
inline constexpr int ARDUINO_MAX_PENDING_BYTES = 1024;
// A frame not acknowledged within this time counts as lost, and the next one may go.
inline constexpr DWORD ARDUINO_ACKNOWLEDGE_BOUND_MS = 2000;
// How long a reply waits for the frames before it to go out.
inline constexpr DWORD ARDUINO_SEND_BOUND_MS = 2000;
inline constexpr DWORD ARDUINO_LOOP_MS = 10;

// The worker of an Arduino link: it writes the queued frames one at a time, each once the board
// acknowledged the one before, reads the board's frames byte by byte and sorts them into replies
// and notifications, and hands notifications to the notification manager. Six mutexes, taken
// outer Send or Recv, inner LLT or SendAck; Logger and NotifMgr alone.
class CCommunicationsThread : public CObjectWithMutex
{
public:
    enum eMutex
    {
        MUTEX_SEND,
        MUTEX_RECV,
        MUTEX_SEND_ACK,
        MUTEX_LOGGER,
        MUTEX_NOTIFICATION_MANAGER,
        MUTEX_TRANSMITTER,
        MUTEX_COUNT
    };

    // Starts the worker, with a closed COM port as its transport.
    CCommunicationsThread();
    ~CCommunicationsThread() override;

    // The old transport is handed back; a null one leaves the link without a transport.
    std::unique_ptr<CLowLevelTransmitter> SetTransmitter(std::unique_ptr<CLowLevelTransmitter> pTransmitter);
    void CloseTransmitter();
    void SetLogger(CArduinoLogger* pLogger);
    void SetNotificationManager(CNotificationManager* pManager);

    // Queued at the end. False, nothing queued, for a frame longer than ARDUINO_MAX_FRAME (logged).
    bool QueueFrame(const CString& frame);
    // Waits for the frames queued before to go out and be acknowledged, then for the oldest reply
    // within dwTimeoutMs. False, *pbTimedOut set when given, when either did not happen.
    bool WaitForReply(CString* pReply, DWORD dwTimeoutMs, bool* pbTimedOut);
    // Replies that came after their command stopped waiting, dropped (logged) before a new command
    // that waits for one, so that none is taken for its answer.
    void DropStaleReplies(const CString& command);
    void ResetQueues();

    // The content of a frame ("{ R1 }" gives "R1"); false when the buffer holds no whole frame
    // ending at its last character.
    static bool ExtractFrameContent(const CString& buffer, CString* pContent);

private:
    static DWORD ThreadProc(LPVOID pParameter);
    void SendStep();
    void ReceiveStep();
    void NotifyStep();
    void HandleFrame(const CString& frame);
    void Log(const CString& text);
    bool IsBusy();

    HANDLE m_hThread = nullptr;
    std::atomic<bool> m_bStop{false};
    // Under MUTEX_SEND.
    std::deque<CString> m_arrSendQueue;
    // Under MUTEX_RECV.
    std::deque<CString> m_arrReplies;
    std::deque<CString> m_arrNotifications;
    CString m_strReceived;
    // Under MUTEX_SEND_ACK: the last frame written, when, and whether the board took it.
    bool m_bAcknowledged = true;
    CString m_strInFlight;
    ULONGLONG m_ulSentAt = 0;
    // Under MUTEX_TRANSMITTER.
    std::unique_ptr<CLowLevelTransmitter> m_pTransmitter;
    // Not owned; under MUTEX_LOGGER and MUTEX_NOTIFICATION_MANAGER.
    CArduinoLogger* m_pLogger = nullptr;
    CNotificationManager* m_pNotificationManager = nullptr;
};
