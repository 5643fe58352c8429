#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/String.h"

// One command of a remote-control client as a window executes it: its command id, the tag the
// client gave it ("{17}", or empty), which the answer repeats, and its arguments in order. Each
// command gets a serial number of its own, by which a late answer is matched to the command it
// answers. The commands server owns it until it is answered.
class CRemoteControlCommandInfo
{
public:
    CRemoteControlCommandInfo(int iCommandId, const CString& strTag);
    virtual ~CRemoteControlCommandInfo() = default;

    int GetCommandId() const { return m_iCommandId; }
    const CString& GetTag() const { return m_strTag; }
    std::uint64_t GetSerial() const { return m_uSerial; }

    void AddArgument(const CString& strArgument) { m_arrArguments.push_back(strArgument); }
    // Empty outside the arguments.
    CString GetArgument(int iIndex) const;
    int GetArgumentCount() const { return static_cast<int>(m_arrArguments.size()); }

protected:
    int m_iCommandId;
    CString m_strTag;
    std::vector<CString> m_arrArguments;
    std::uint64_t m_uSerial;
};
