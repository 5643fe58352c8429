#pragma once

#include "platform/win/String.h"

// A path with its parts: whether something is there, and its folder.
class CFileName
{
public:
    explicit CFileName(const CString& strPath) : m_strPath(strPath) {}
    virtual ~CFileName() = default;

    // False for an empty path; a file or a folder, with one trailing separator left out.
    bool Exists() const;
    // The path up to and with its last separator ("/" or "\\"); empty without one.
    CString GetFolder() const;

private:
    CString m_strPath;
};
