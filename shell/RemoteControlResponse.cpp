#include "shell/RemoteControlResponse.h"

#include <array>

#include "shell/RemoteControlAccessors.h"

namespace
{
const std::array<const char*, 9> STATUS_TEXTS = {"Ok.",
                                                 "Bad syntax.",
                                                 "Invalid value.",
                                                 "Internal error.",
                                                 "Unknown command.",
                                                 "Operation could not complete.",
                                                 "Command not available at this moment.",
                                                 "Parameter not available.",
                                                 "Incorrect lithography code."};
} // namespace

CRemoteControlResponse::CRemoteControlResponse(const CString& strTag, int iStatus, const CString& strPayload)
    : m_iStatus(iStatus)
{
    m_strText.Format("%s%s%s", strTag.IsEmpty() ? "" : (strTag + " ").GetString(),
                     GetStatusText(iStatus).GetString(),
                     strPayload.IsEmpty() ? "" : (" " + strPayload).GetString());
}

CString CRemoteControlResponse::GetStatusText(int iStatus)
{
    if (iStatus < 0 || iStatus >= static_cast<int>(STATUS_TEXTS.size()))
        return CString();
    return STATUS_TEXTS[static_cast<size_t>(iStatus)];
}

void CRemoteControlResponse::Send() const
{
    NotifyRemoteCommandAck(m_strText);
}
