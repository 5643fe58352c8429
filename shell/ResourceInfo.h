#pragma once

#include "platform/win/Array.h"
#include "platform/win/String.h"

// The symbolic names of the program's resource identifiers ("ID_DATA_ADQUISITION" for 40081),
// read once from the resource header that the program carries inside itself, for the log lines
// of commands and controls. Read only after construction: any thread may ask.
class CResourceInfo
{
public:
    // One name per identifier from 0 up to the header's next free command value.
    static constexpr int RESOURCE_ID_TABLE_SIZE = 40468;

    // Reads the built-in header; without it every identifier gets a standard or numeric name.
    CResourceInfo();
    virtual ~CResourceInfo() = default;
    CResourceInfo(const CResourceInfo&) = delete;
    CResourceInfo& operator=(const CResourceInfo&) = delete;

    // The table's name (empty when the header does not define the identifier) inside the table's
    // range; outside it the framework's standard name, or "<0x%x>".
    CString GetIdName(int id) const;

    // Fills the table from a header's text: "#define NAME decimal" lines up to the resource
    // editor's private section; the first identifier beyond the table ends the reading. The
    // dialog-button names take their slots in any case.
    void ParseHeader(const CString& text);
    // TRUE for exactly "#define", a name and a decimal number, separated by blanks or tabs.
    static BOOL ParseDefineLine(const CString& line, CString* pName, int* pValue);

private:
    CArray<CString> m_arrNames;
};
