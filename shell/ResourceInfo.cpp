#include "shell/ResourceInfo.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "foundation/Logger.h"
#include "platform/win/Resources.h"
#include "resources/Resource.h"

namespace
{
const char RESOURCE_TYPE[] = "USER_FILE";
const char PRIVATE_SECTION[] = "#ifdef APSTUDIO_INVOKED";
const char BLANKS[] = " \t";
const char WHITE_SPACE[] = " \t\r\n\v\f";

struct IdName_t
{
    int id;
    const char* pszName;
};

// Given by the dialogs themselves, whatever the header says.
const IdName_t DIALOG_BUTTON_NAMES[] = {
    {1, "IDOK"},           {2, "IDCANCEL"},       {3, "IDABORT"},
    {4, "IDRETRY"},        {5, "IDIGNORE"},       {6, "IDYES"},
    {7, "IDNO"},           {8, "IDCLOSE"},        {9, "IDHELP"},
    {10, "IDTRYAGAIN"},    {11, "IDCONTINUE"},    {12321, "ID_APPLY_NOW"},
    {12323, "ID_WIZBACK"}, {12324, "ID_WIZNEXT"}, {12325, "ID_WIZFINISH"},
};

// The framework's own command identifiers, beyond the program's table.
const IdName_t STANDARD_NAMES[] = {
    {57600, "ID_FILE_NEW"},
    {57601, "ID_FILE_OPEN"},
    {57602, "ID_FILE_CLOSE"},
    {57603, "ID_FILE_SAVE"},
    {57604, "ID_FILE_SAVE_AS"},
    {57605, "ID_FILE_PAGE_SETUP"},
    {57606, "ID_FILE_PRINT_SETUP"},
    {57607, "ID_FILE_PRINT"},
    {57608, "ID_FILE_PRINT_DIRECT"},
    {57609, "ID_FILE_PRINT_PREVIEW"},
    {57610, "ID_FILE_UPDATE"},
    {57611, "ID_FILE_SAVE_COPY_AS"},
    {57612, "ID_FILE_SEND_MAIL"},
    {57613, "ID_FILE_NEW_FRAME"},
    {57616, "ID_FILE_MRU_FIRST"},
    {57617, "ID_FILE_MRU_FILE2"},
    {57618, "ID_FILE_MRU_FILE3"},
    {57619, "ID_FILE_MRU_FILE4"},
    {57620, "ID_FILE_MRU_FILE5"},
    {57621, "ID_FILE_MRU_FILE6"},
    {57622, "ID_FILE_MRU_FILE7"},
    {57623, "ID_FILE_MRU_FILE8"},
    {57624, "ID_FILE_MRU_FILE9"},
    {57625, "ID_FILE_MRU_FILE10"},
    {57626, "ID_FILE_MRU_FILE11"},
    {57627, "ID_FILE_MRU_FILE12"},
    {57628, "ID_FILE_MRU_FILE13"},
    {57629, "ID_FILE_MRU_FILE14"},
    {57630, "ID_FILE_MRU_FILE15"},
    {57631, "ID_FILE_MRU_LAST"},
    {57632, "ID_EDIT_CLEAR"},
    {57633, "ID_EDIT_CLEAR_ALL"},
    {57634, "ID_EDIT_COPY"},
    {57635, "ID_EDIT_CUT"},
    {57636, "ID_EDIT_FIND"},
    {57637, "ID_EDIT_PASTE"},
    {57638, "ID_EDIT_PASTE_LINK"},
    {57639, "ID_EDIT_PASTE_SPECIAL"},
    {57640, "ID_EDIT_REPEAT"},
    {57641, "ID_EDIT_REPLACE"},
    {57642, "ID_EDIT_SELECT_ALL"},
    {57643, "ID_EDIT_UNDO"},
    {57644, "ID_EDIT_REDO"},
    {57648, "ID_WINDOW_NEW"},
    {57649, "ID_WINDOW_ARRANGE"},
    {57650, "ID_WINDOW_CASCADE"},
    {57651, "ID_WINDOW_TILE_HORZ"},
    {57652, "ID_WINDOW_TILE_VERT"},
    {57653, "ID_WINDOW_SPLIT"},
    {57663, "AFX_IDM_WINDOW_LAST"},
    {57664, "ID_APP_ABOUT"},
    {57665, "ID_APP_EXIT"},
    {57666, "ID_HELP_INDEX"},
    {57667, "ID_HELP_FINDER"},
    {57668, "ID_HELP_USING"},
    {57669, "ID_CONTEXT_HELP"},
    {57670, "ID_HELP"},
    {57671, "ID_DEFAULT_HELP"},
    {57680, "ID_NEXT_PANE"},
    {57681, "ID_PREV_PANE"},
    {57696, "ID_FORMAT_FONT"},
    {57856, "ID_OLE_INSERT_NEW"},
    {57857, "ID_OLE_EDIT_LINKS"},
    {57858, "ID_OLE_EDIT_CONVERT"},
    {57859, "ID_OLE_EDIT_CHANGE_ICON"},
    {57860, "ID_OLE_EDIT_PROPERTIES"},
    {57872, "ID_OLE_VERB_FIRST"},
    {57887, "ID_OLE_VERB_LAST"},
    {58112, "AFX_ID_PREVIEW_CLOSE"},
    {58113, "AFX_ID_PREVIEW_NUMPAGE"},
    {58114, "AFX_ID_PREVIEW_NEXT"},
    {58115, "AFX_ID_PREVIEW_PREV"},
    {58116, "AFX_ID_PREVIEW_PRINT"},
    {58117, "AFX_ID_PREVIEW_ZOOMIN"},
    {58118, "AFX_ID_PREVIEW_ZOOMOUT"},
    {65280, "AFX_IDM_FIRST_MDICHILD"},
};

// Optional sign and decimal digits only, within int.
bool ReadDecimal(const CString& token, int* pValue)
{
    int start = token[0] == '-' || token[0] == '+' ? 1 : 0;
    if (start >= token.GetLength())
        return false;
    for (int index = start; index < token.GetLength(); ++index)
        if (token[index] < '0' || token[index] > '9')
            return false;
    errno = 0;
    const long value = std::strtol(token.GetString(), nullptr, 10);
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return false;
    *pValue = static_cast<int>(value);
    return true;
}
} // namespace

CResourceInfo::CResourceInfo()
{
    HRSRC hResource = FindResourceA(nullptr, MAKEINTRESOURCEA(IDR_USER_FILE_RESOURCE_H), RESOURCE_TYPE);
    const DWORD dwSize = SizeofResource(nullptr, hResource);
    HGLOBAL hData = LoadResource(nullptr, hResource);
    const char* pBytes = static_cast<const char*>(LockResource(hData));
    if (!pBytes)
    {
        LogMessage("[CResourceInfo::CResourceInfo] The resource header is missing: identifiers are logged by "
                   "number");
        return;
    }
    try
    {
        ParseHeader(CString(pBytes, static_cast<int>(dwSize)));
    }
    catch (const std::bad_alloc&)
    {
        m_arrNames.RemoveAll();
        LogMessage("[CResourceInfo::CResourceInfo] Out of memory: identifiers are logged by number");
    }
}

void CResourceInfo::ParseHeader(const CString& text)
{
    m_arrNames.RemoveAll();
    m_arrNames.SetSize(RESOURCE_ID_TABLE_SIZE);
    int start = 0;
    while (start < text.GetLength())
    {
        int end = text.Find('\n', start);
        if (end < 0)
            end = text.GetLength();
        CString line = text.Mid(start, end - start);
        start = end + 1;
        line.Trim(WHITE_SPACE);
        if (line.IsEmpty())
            continue;
        if (line == PRIVATE_SECTION)
            break;
        CString name;
        int value = 0;
        if (!ParseDefineLine(line, &name, &value))
            continue;
        if (value >= RESOURCE_ID_TABLE_SIZE)
            break;
        if (value >= 0)
            m_arrNames[value] = name;
    }
    for (const IdName_t& button : DIALOG_BUTTON_NAMES)
        m_arrNames[button.id] = button.pszName;
}

BOOL CResourceInfo::ParseDefineLine(const CString& line, CString* pName, int* pValue)
{
    CString tokens[4];
    int count = 0;
    int position = 0;
    while (count < 4)
    {
        const CString token = line.Tokenize(BLANKS, position);
        if (position < 0)
            break;
        tokens[count++] = token;
    }
    int value = 0;
    if (count != 3 || tokens[0] != "#define" || !ReadDecimal(tokens[2], &value))
        return FALSE;
    if (pName)
        *pName = tokens[1];
    if (pValue)
        *pValue = value;
    return TRUE;
}

CString CResourceInfo::GetIdName(int id) const
{
    if (id >= 0 && id < m_arrNames.GetSize())
        return m_arrNames[id];
    for (const IdName_t& standard : STANDARD_NAMES)
        if (standard.id == id)
            return standard.pszName;
    CString name;
    name.Format("<0x%x>", static_cast<unsigned>(id));
    return name;
}
