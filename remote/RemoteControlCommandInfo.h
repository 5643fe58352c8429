#pragma once

#include "foundation/StringsArray.h"
#include "platform/win/String.h"

// One command of a remote-control client as a window executes it: its command id and the tag the
// client gave it ("{17}", or empty), which the answer repeats. The commands server owns it.
class CRemoteControlCommandInfo
{
public:
    CRemoteControlCommandInfo(int iCommandId, const CString& strTag)
        : m_iCommandId(iCommandId), m_strTag(strTag)
    {
    }
    virtual ~CRemoteControlCommandInfo() = default;

    int GetCommandId() const { return m_iCommandId; }
    const CString& GetTag() const { return m_strTag; }
    // The command's arguments as the client wrote them, in order; empty out of range.
    CString GetArgument(int iIndex) const { return GetTextAt(m_arrArguments, iIndex); }
    void AddArgument(const CString& strArgument) { m_arrArguments.Add(strArgument); }

protected:
    int m_iCommandId;
    CString m_strTag;
    CStringArray m_arrArguments;
};
