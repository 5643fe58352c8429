#pragma once

#include "platform/win/String.h"

// The status codes of the answers to remote commands.
enum RemoteResponseCode_t
{
    REMOTE_RESPONSE_OK = 0,
    REMOTE_RESPONSE_BAD_SYNTAX = 1,
    REMOTE_RESPONSE_INVALID_VALUE = 2,
    REMOTE_RESPONSE_INTERNAL_ERROR = 3,
    REMOTE_RESPONSE_UNKNOWN_COMMAND = 4,
    REMOTE_RESPONSE_NOT_COMPLETED = 5,
    REMOTE_RESPONSE_NOT_AVAILABLE_NOW = 6,
    REMOTE_RESPONSE_PARAMETER_NOT_AVAILABLE = 7,
    REMOTE_RESPONSE_INCORRECT_LITHO_CODE = 8
};

// The answer to one remote command: "<tag> <status text> <payload>", the tag and the payload with
// their blanks left out when empty ("{3} Internal error."). It reaches the client as a "Command
// ACK" notice on the notifications port.
class CRemoteControlResponse
{
public:
    CRemoteControlResponse(const CString& strTag, int iStatus, const CString& strPayload);
    virtual ~CRemoteControlResponse() = default;

    const CString& GetText() const { return m_strText; }
    // Hands the text to the notifications, which drop it while no notifications server runs or
    // the "Command ACK" notice is off.
    void Send() const;
    int GetStatus() const { return m_iStatus; }
    // Empty for a code outside the table.
    static CString GetStatusText(int iStatus);

protected:
    int m_iStatus;
    CString m_strText;
};
