#include "shell/RemoteControlCommandInfo.h"

#include <atomic>

namespace
{
std::atomic<std::uint64_t> s_uNextSerial{1};
} // namespace

CRemoteControlCommandInfo::CRemoteControlCommandInfo(int iCommandId, const CString& strTag)
    : m_iCommandId(iCommandId), m_strTag(strTag), m_uSerial(s_uNextSerial.fetch_add(1))
{
}

CString CRemoteControlCommandInfo::GetArgument(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetArgumentCount())
        return CString();
    return m_arrArguments[static_cast<std::size_t>(iIndex)];
}
