#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

// The private-profile functions over plain INI files ("[section]" lines and "key=value" lines,
// names compared ignoring ASCII case). A file whose path is registered with a handler has its
// integer reads and string writes served by that handler instead; string reads always read the
// file on disk.

class CPrivateProfileHandler
{
public:
    virtual ~CPrivateProfileHandler() = default;
    virtual UINT GetProfileInt(LPCSTR section, LPCSTR key, int nDefault) = 0;
    // A null key removes the section, a null value the key.
    virtual BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) = 0;
};

// The path is compared exactly (case-sensitive) with the file names of the calls. Registering a
// path again replaces its handler; unregistering removes it only while pHandler still serves it.
void RegisterPrivateProfileHandler(const CString& path, CPrivateProfileHandler* pHandler);
void UnregisterPrivateProfileHandler(const CString& path, CPrivateProfileHandler* pHandler);

// The leading decimal integer of the value; nDefault when the key is absent or its value empty.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int nDefault, LPCSTR fileName);
// A null key removes the section, a null value the key; the file is replaced through a temporary
// file beside it. FALSE without a section or when the file cannot be written.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
// The value (surrounding quotes removed) or the default (trailing blanks removed); with a null key
// the section's key names, with a null section the section names, each ended by a zero and the
// list by a second one. The characters copied without the final zero; a cut text gives size - 1,
// a cut list size - 2.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName);
