#pragma once

#include <atomic>
#include <vector>

#include "platform/win/CriticalSection.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CChannel;
class CChannelInput;
class CImageSTMAcquired;
class CRemoteControlThreadNotifications;

// The notices a client may ask for, in the order of their flags.
enum RemoteNotificationType_t
{
    REMOTE_NOTIFICATION_COMMAND_ACK = 0,
    REMOTE_NOTIFICATION_LINE_ACQUIRED = 1,
    REMOTE_NOTIFICATION_IMAGE_FINISHED = 2,
    REMOTE_NOTIFICATION_IMAGE_SAVED = 3,
    REMOTE_NOTIFICATION_CURVE_SAVED = 4,
    REMOTE_NOTIFICATION_TYPES = 5
};

// Which notices go out, and their texts: the answers to commands ("[ack]") and the events
// ("[info]": a line acquired, an image finished, images and curves saved), queued on the
// notifications server while one runs and dropped otherwise. The flags live in section "Remote
// Notifications" of the main settings file ("<type name> Enabled"), read when made and written when
// deleted. Any thread.
class CRemoteNotificationManager
{
public:
    CRemoteNotificationManager();
    virtual ~CRemoteNotificationManager();
    CRemoteNotificationManager(const CRemoteNotificationManager&) = delete;
    CRemoteNotificationManager& operator=(const CRemoteNotificationManager&) = delete;

    // The five names in flag order.
    static void GetTypeNames(std::vector<CString>* pNames);
    // Indexes outside the types change nothing and read false.
    void SetEnabled(int iType, bool bEnabled);
    bool IsEnabled(int iType) const;

    // The server the notices go to; null while none runs. Once this returns, the previous server
    // is given nothing more.
    void AttachServer(CRemoteControlThreadNotifications* pServer);
    // Queues the text on the server; FALSE, the text dropped, without one or with its queue full.
    BOOL Post(const CString& strText);
    void EmptyQueue();
    // False while a client reads the notices and their queue is full: a command answered now
    // would lose its answer.
    bool CanTakeAnswer() const;

    void NotifyCommandAck(const CString& strAnswer);
    void NotifyImageFinished();
    // One line notice per position where both an image and a channel are given.
    void NotifyLinesAcquired(const std::vector<CImageSTMAcquired*>& arrImages,
                             const std::vector<CChannelInput*>& arrChannels, int iLine, int iPoints);
    // The line's samples in the channel's current unit, a backward line reversed; each value with
    // six significant digits in fixed notation, "nan", "inf" or "-inf" when it is not finite.
    void NotifyLineAcquired(const CChannel* pChannel, int iPoints, const CImageSTMAcquired* pImage,
                            int iLine);
    void NotifyImageSaved(const std::vector<CString>& arrNames);
    void NotifyCurveSaved(const std::vector<CString>& arrNames);
    // A blank and the name in double quotes for each name; empty without names.
    static CString FormatFileList(const std::vector<CString>* pNames);

private:
    std::atomic<bool> m_abEnabled[REMOTE_NOTIFICATION_TYPES] = {};
    mutable CRITICAL_SECTION m_csServer;
    CRemoteControlThreadNotifications* m_pServer = nullptr;
};
