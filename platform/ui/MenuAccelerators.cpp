#include "platform/ui/MenuAccelerators.h"

#include <cctype>
#include <cstdlib>

#include "platform/ui/Menu.h"
#include "platform/ui/WindowMessages.h"

namespace
{
struct NamedKey_t
{
    const char* pszName;
    UINT nVirtKey;
};

// The names the menus write, with the usual short and long forms.
constexpr NamedKey_t NAMED_KEYS[] = {
    {"PgUp", VK_PRIOR},    {"PageUp", VK_PRIOR},  {"PgDown", VK_NEXT},   {"PgDn", VK_NEXT},
    {"PageDown", VK_NEXT}, {"Home", VK_HOME},     {"End", VK_END},       {"Ins", VK_INSERT},
    {"Insert", VK_INSERT}, {"Del", VK_DELETE},    {"Delete", VK_DELETE}, {"Left", VK_LEFT},
    {"Right", VK_RIGHT},   {"Up", VK_UP},         {"Down", VK_DOWN},     {"Space", VK_SPACE},
    {"Enter", VK_RETURN},  {"Return", VK_RETURN}, {"Esc", VK_ESCAPE},    {"Escape", VK_ESCAPE},
    {"Tab", VK_TAB},       {"Backspace", VK_BACK}};
constexpr int FUNCTION_KEYS = 24;

UINT KeyOfName(const CString& strName)
{
    if (strName.GetLength() == 1)
    {
        const char c = static_cast<char>(toupper(static_cast<unsigned char>(strName[0])));
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? static_cast<UINT>(c) : 0;
    }
    for (const NamedKey_t& named : NAMED_KEYS)
        if (strName.CompareNoCase(named.pszName) == 0)
            return named.nVirtKey;
    if (strName.GetLength() >= 2 && (strName[0] == 'F' || strName[0] == 'f'))
    {
        const CString strNumber = strName.Mid(1);
        if (strNumber.SpanIncluding("0123456789") == strNumber)
        {
            const int iNumber = atoi(strNumber);
            if (iNumber >= 1 && iNumber <= FUNCTION_KEYS)
                return VK_F1 + static_cast<UINT>(iNumber - 1);
        }
    }
    return 0;
}
} // namespace

bool IsFunctionKey(UINT nVirtKey)
{
    return nVirtKey >= VK_F1 && nVirtKey < VK_F1 + FUNCTION_KEYS;
}

bool IsCommandKey(UINT nVirtKey)
{
    return IsFunctionKey(nVirtKey) || nVirtKey == VK_PRIOR || nVirtKey == VK_NEXT || nVirtKey == VK_HOME ||
           nVirtKey == VK_END || nVirtKey == VK_INSERT || nVirtKey == VK_DELETE;
}

BOOL ParseMenuAccelerator(const CString& strItemText, MenuAcceleratorKey_t* pKey)
{
    const int iTab = strItemText.Find('\t');
    if (iTab < 0 || !pKey)
        return FALSE;
    MenuAcceleratorKey_t key;
    CString strRest = strItemText.Mid(iTab + 1);
    strRest.Trim();
    for (;;)
    {
        const int iPlus = strRest.Find('+');
        // A "+" that is the whole key ("Ctrl++") is not named by this program's menus.
        if (iPlus <= 0)
            break;
        CString strModifier = strRest.Left(iPlus);
        strModifier.Trim();
        if (strModifier.CompareNoCase("Ctrl") == 0)
            key.bControl = true;
        else if (strModifier.CompareNoCase("Alt") == 0)
            key.bAlt = true;
        else if (strModifier.CompareNoCase("Shift") == 0)
            key.bShift = true;
        else
            return FALSE;
        strRest = strRest.Mid(iPlus + 1);
        strRest.Trim();
    }
    key.nVirtKey = KeyOfName(strRest);
    if (key.nVirtKey == 0 || (!key.bControl && !key.bAlt && !IsCommandKey(key.nVirtKey)))
        return FALSE;
    *pKey = key;
    return TRUE;
}

UINT FindMenuAccelerator(CMenu* pMenu, const MenuAcceleratorKey_t& key)
{
    if (!pMenu)
        return 0;
    const int iCount = pMenu->GetMenuItemCount();
    for (int i = 0; i < iCount; ++i)
    {
        if (CMenu* pPopup = pMenu->GetSubMenu(i))
        {
            if (const UINT nID = FindMenuAccelerator(pPopup, key))
                return nID;
            continue;
        }
        const UINT nID = pMenu->GetMenuItemID(i);
        CString strText;
        MenuAcceleratorKey_t itemKey;
        // -1: a popup's or a missing item's id.
        if (nID != 0 && nID != static_cast<UINT>(-1) &&
            pMenu->GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION) > 0 &&
            ParseMenuAccelerator(strText, &itemKey) && itemKey == key)
            return nID;
    }
    return 0;
}
