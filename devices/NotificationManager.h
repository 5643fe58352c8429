#pragma once

#include "platform/win/String.h"

// Where an Arduino link's unsolicited messages go, one payload at a time on the link's worker.
class CNotificationManager
{
public:
    CNotificationManager() = default;
    virtual ~CNotificationManager() = default;
    CNotificationManager(const CNotificationManager&) = delete;
    CNotificationManager& operator=(const CNotificationManager&) = delete;

    virtual void Notify(const CString& payload) = 0;
};
