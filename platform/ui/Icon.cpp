#include "platform/ui/Icon.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <unordered_set>

#include "platform/ui/GuiThread.h"
#include "platform/ui/IconData.h"
#include "platform/win/LogSink.h"

namespace
{
constexpr DWORD ICON_RESOURCE_VERSION = 0x00030000;
constexpr DWORD ICON_DIRECTORY_SIZE = 6;
constexpr DWORD ICON_ENTRY_SIZE = 16;
constexpr BYTE PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct SystemIcon_t
{
    UINT_PTR uName;
    QStyle::StandardPixmap pixmap;
};

// The desktop's message icons, drawn by the style.
const SystemIcon_t SYSTEM_ICONS[] = {
    {SYSTEM_ICON_HAND, QStyle::SP_MessageBoxCritical},
    {SYSTEM_ICON_QUESTION, QStyle::SP_MessageBoxQuestion},
    {SYSTEM_ICON_EXCLAMATION, QStyle::SP_MessageBoxWarning},
    {SYSTEM_ICON_ASTERISK, QStyle::SP_MessageBoxInformation},
};

std::mutex g_mutexIcons;
std::unordered_set<HICON__*> g_setIcons;
// The shared icons LoadIcon made, by resource number. Like the system cursors they live for the
// whole run, so the map is never destroyed.
std::map<UINT_PTR, HICON>& SharedIcons()
{
    static auto* s_pIcons = new std::map<UINT_PTR, HICON>;
    return *s_pIcons;
}

WORD ReadWord(const BYTE* pBytes)
{
    return static_cast<WORD>(pBytes[0] | (pBytes[1] << 8));
}

DWORD ReadDword(const BYTE* pBytes)
{
    return static_cast<DWORD>(pBytes[0]) | (static_cast<DWORD>(pBytes[1]) << 8) |
           (static_cast<DWORD>(pBytes[2]) << 16) | (static_cast<DWORD>(pBytes[3]) << 24);
}

// Only PNG images are built: the program's icons are drawn as PNG.
BOOL DecodeImage(const BYTE* pBytes, DWORD dwSize, QImage& image)
{
    if (dwSize < sizeof(PNG_SIGNATURE) || std::memcmp(pBytes, PNG_SIGNATURE, sizeof(PNG_SIGNATURE)) != 0)
        return FALSE;
    if (dwSize > static_cast<DWORD>(INT32_MAX) ||
        !image.loadFromData(pBytes, static_cast<int>(dwSize), "PNG") || image.isNull())
        return FALSE;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return TRUE;
}
const SystemIcon_t* FindSystemIcon(UINT_PTR uName)
{
    for (const SystemIcon_t& icon : SYSTEM_ICONS)
        if (icon.uName == uName)
            return &icon;
    return nullptr;
}

HICON MakeSystemIcon(const SystemIcon_t& systemIcon)
{
    if (!IsGuiThread())
    {
        LogMessage("[LoadIcon] The desktop's icons are drawn on the GUI thread only");
        return nullptr;
    }
    QImage image = QApplication::style()
                       ->standardIcon(systemIcon.pixmap)
                       .pixmap(BIG_ICON_SIZE, BIG_ICON_SIZE)
                       .toImage()
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return nullptr;
    try
    {
        auto* pIcon = new HICON__;
        pIcon->arrFrames.push_back({image.scaled(BIG_ICON_SIZE, BIG_ICON_SIZE), {0, 0}});
        return RegisterIcon(pIcon);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[LoadIcon] Out of memory");
        return nullptr;
    }
}
} // namespace

HICON__* LookUpIcon(HICON hIcon)
{
    const std::lock_guard<std::mutex> lock(g_mutexIcons);
    return g_setIcons.count(hIcon) ? hIcon : nullptr;
}

HICON RegisterIcon(HICON__* pIcon)
{
    try
    {
        const std::lock_guard<std::mutex> lock(g_mutexIcons);
        g_setIcons.insert(pIcon);
        return pIcon;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[RegisterIcon] Out of memory");
        delete pIcon;
        return nullptr;
    }
}

BOOL DecodeIconFile(const BYTE* pBytes, DWORD dwSize, int cx, int cy, HICON__::Frame_t& frame)
{
    if (!pBytes || dwSize < ICON_DIRECTORY_SIZE || ReadWord(pBytes) != 0)
        return FALSE;
    const WORD wType = ReadWord(pBytes + 2);
    const DWORD dwCount = ReadWord(pBytes + 4);
    if ((wType != 1 && wType != 2) || dwCount == 0 ||
        dwSize < ICON_DIRECTORY_SIZE + dwCount * ICON_ENTRY_SIZE)
        return FALSE;
    // The entry nearest the asked size; among equally near ones the larger, which scales down cleaner.
    DWORD dwBest = dwCount;
    long lBestDistance = 0;
    int iBestWidth = 0;
    for (DWORD i = 0; i < dwCount; ++i)
    {
        const BYTE* pEntry = pBytes + ICON_DIRECTORY_SIZE + i * ICON_ENTRY_SIZE;
        const int iWidth = pEntry[0] ? pEntry[0] : 256;
        const int iHeight = pEntry[1] ? pEntry[1] : 256;
        const long lDistance = (cx > 0 ? std::labs(iWidth - cx) : 0) + (cy > 0 ? std::labs(iHeight - cy) : 0);
        if (dwBest == dwCount || lDistance < lBestDistance ||
            (lDistance == lBestDistance && iWidth > iBestWidth))
        {
            dwBest = i;
            lBestDistance = lDistance;
            iBestWidth = iWidth;
        }
    }
    const BYTE* pEntry = pBytes + ICON_DIRECTORY_SIZE + dwBest * ICON_ENTRY_SIZE;
    const DWORD dwImageSize = ReadDword(pEntry + 8);
    const DWORD dwOffset = ReadDword(pEntry + 12);
    if (dwOffset > dwSize || dwImageSize > dwSize - dwOffset)
        return FALSE;
    QImage image;
    if (!DecodeImage(pBytes + dwOffset, dwImageSize, image))
        return FALSE;
    // A cursor file keeps the hot spot where an icon file keeps planes and bit count.
    POINT ptHotSpot = wType == 2 ? POINT{ReadWord(pEntry + 4), ReadWord(pEntry + 6)} : POINT{0, 0};
    const int iWidth = cx > 0 ? cx : image.width();
    const int iHeight = cy > 0 ? cy : image.height();
    if (iWidth != image.width() || iHeight != image.height())
    {
        ptHotSpot.x = ptHotSpot.x * iWidth / image.width();
        ptHotSpot.y = ptHotSpot.y * iHeight / image.height();
        image = image.scaled(iWidth, iHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    frame.image = image;
    frame.ptHotSpot = ptHotSpot;
    return TRUE;
}

HANDLE LoadImage(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT)
{
    if (type != IMAGE_ICON)
    {
        LogMessage("[LoadImage] Only icons are loaded (image type %u)", type);
        return nullptr;
    }
    const HRSRC hResource = FindResourceA(hInst, name, RT_ICON_FILE);
    const auto* pBytes = static_cast<const BYTE*>(LockResource(LoadResource(hInst, hResource)));
    const UINT_PTR uName = reinterpret_cast<UINT_PTR>(name);
    if (!pBytes)
    {
        LogMessage("[LoadImage] No icon resource %u", IS_INTRESOURCE(name) ? static_cast<UINT>(uName) : 0u);
        return nullptr;
    }
    HICON__* pIcon = nullptr;
    try
    {
        pIcon = new HICON__;
        pIcon->arrFrames.emplace_back();
    }
    catch (const std::bad_alloc&)
    {
        delete pIcon;
        LogMessage("[LoadImage] Out of memory");
        return nullptr;
    }
    if (!DecodeIconFile(pBytes, SizeofResource(hInst, hResource), cx, cy, pIcon->arrFrames.front()))
    {
        LogMessage("[LoadImage] The icon resource %u is damaged", static_cast<UINT>(uName));
        delete pIcon;
        return nullptr;
    }
    return RegisterIcon(pIcon);
}

HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName)
{
    if (hInstance || !IS_INTRESOURCE(lpIconName))
    {
        LogMessage("[LoadIcon] Only the program's numbered icons are loaded");
        return nullptr;
    }
    const UINT_PTR uName = reinterpret_cast<UINT_PTR>(lpIconName);
    {
        const std::lock_guard<std::mutex> lock(g_mutexIcons);
        const auto it = SharedIcons().find(uName);
        if (it != SharedIcons().end())
            return it->second;
    }
    const SystemIcon_t* pSystemIcon = FindSystemIcon(uName);
    HICON hIcon =
        pSystemIcon
            ? MakeSystemIcon(*pSystemIcon)
            : static_cast<HICON>(LoadImage(nullptr, lpIconName, IMAGE_ICON, BIG_ICON_SIZE, BIG_ICON_SIZE, 0));
    if (!hIcon)
        return nullptr;
    try
    {
        const std::lock_guard<std::mutex> lock(g_mutexIcons);
        // Two threads may have loaded it at once: the first one kept stays.
        const auto [it, bInserted] = SharedIcons().emplace(uName, hIcon);
        if (bInserted)
        {
            hIcon->bShared = true;
            return hIcon;
        }
        g_setIcons.erase(hIcon);
        delete hIcon;
        return it->second;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[LoadIcon] Out of memory");
        DestroyIcon(hIcon);
        return nullptr;
    }
}

BOOL DestroyIcon(HICON hIcon)
{
    {
        const std::lock_guard<std::mutex> lock(g_mutexIcons);
        if (!hIcon || !g_setIcons.count(hIcon) || hIcon->bShared)
            return FALSE;
        g_setIcons.erase(hIcon);
    }
    delete hIcon;
    return TRUE;
}

HICON CreateIconFromResource(const BYTE* pResBits, DWORD dwResSize, BOOL fIcon, DWORD dwVersion)
{
    if (!pResBits || dwVersion != ICON_RESOURCE_VERSION)
    {
        LogMessage("[CreateIconFromResource] No bytes or an unknown version 0x%08X", dwVersion);
        return nullptr;
    }
    HICON__* pIcon = nullptr;
    try
    {
        pIcon = new HICON__;
        pIcon->bCursor = !fIcon;
        BOOL bDecoded = FALSE;
        if (!fIcon && dwResSize >= 4 && std::memcmp(pResBits, "RIFF", 4) == 0)
            bDecoded = DecodeAnimatedCursor(pResBits, dwResSize, *pIcon);
        else
        {
            HICON__::Frame_t frame{QImage(), POINT{0, 0}};
            bDecoded = DecodeImage(pResBits, dwResSize, frame.image);
            if (bDecoded)
                pIcon->arrFrames.push_back(frame);
        }
        if (!bDecoded)
        {
            LogMessage(
                "[CreateIconFromResource] The %u bytes are no image or animated cursor, or are damaged",
                dwResSize);
            delete pIcon;
            return nullptr;
        }
    }
    catch (const std::bad_alloc&)
    {
        delete pIcon;
        LogMessage("[CreateIconFromResource] Out of memory");
        return nullptr;
    }
    return RegisterIcon(pIcon);
}

BOOL GetIconSize(HICON hIcon, SIZE* pSize)
{
    const std::lock_guard<std::mutex> lock(g_mutexIcons);
    if (!pSize || !g_setIcons.count(hIcon) || hIcon->arrFrames.empty())
        return FALSE;
    *pSize = {hIcon->arrFrames.front().image.width(), hIcon->arrFrames.front().image.height()};
    return TRUE;
}
