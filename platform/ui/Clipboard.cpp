#include "platform/ui/Clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "platform/ui/GuiThread.h"
#include "platform/ui/MetaFileDC.h"
#include "platform/win/CodePage.h"
#include "platform/win/String.h"
#include "platform/win/Threads.h"

namespace
{
// Guards the state below, never held while the GUI thread is waited for. Only the thread that has
// the clipboard open changes the data handles.
std::mutex s_mutex;
DWORD s_dwOpenThread = 0;
// The data given to the clipboard, kept until it is emptied, and the copy last handed out.
HGLOBAL s_hGivenData = nullptr;
HGLOBAL s_hTakenData = nullptr;
HENHMETAFILE s_hGivenRecording = nullptr;

// The registered formats by number and by name; numbers are never given back.
std::map<UINT, std::string> s_formatNames;
std::map<std::string, UINT> s_formatNumbers;

// The name under which a registered format travels: a name that is a MIME type itself as it
// stands, any other the one Qt gives registered formats on Windows, so that the data keep their
// meaning between desktops.
bool GetFormatMimeType(UINT format, QString* pMimeType)
{
    const std::lock_guard<std::mutex> lock(s_mutex);
    const auto it = s_formatNames.find(format);
    if (it == s_formatNames.end())
        return false;
    const QString name = QString::fromStdString(AnsiToUtf8(CString(it->second)));
    *pMimeType =
        name.contains('/') ? name : QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(name);
    return true;
}

bool IsOpenHere()
{
    const std::lock_guard<std::mutex> lock(s_mutex);
    return s_dwOpenThread != 0 && s_dwOpenThread == GetCurrentThreadId();
}

void FreeData(HGLOBAL& memory)
{
    const std::lock_guard<std::mutex> lock(s_mutex);
    if (memory)
        GlobalFree(memory);
    memory = nullptr;
}

void KeepData(HGLOBAL& kept, HGLOBAL memory)
{
    const std::lock_guard<std::mutex> lock(s_mutex);
    if (kept && kept != memory)
        GlobalFree(kept);
    kept = memory;
}

// A recording given to the clipboard replaces the one given before.
void KeepRecording(HENHMETAFILE hRecording)
{
    HENHMETAFILE hPrevious = nullptr;
    {
        const std::lock_guard<std::mutex> lock(s_mutex);
        hPrevious = s_hGivenRecording;
        s_hGivenRecording = hRecording;
    }
    if (hPrevious && hPrevious != hRecording)
        DeleteEnhMetaFile(hPrevious);
}

// The text of a block: its bytes up to the first zero or its end.
bool ReadText(HGLOBAL memory, std::string& text)
{
    const char* bytes = static_cast<const char*>(GlobalLock(memory));
    if (!bytes)
        return false;
    const std::size_t size = GlobalSize(memory);
    const void* zero = std::memchr(bytes, 0, size);
    text.assign(bytes, zero ? static_cast<const char*>(zero) - bytes : size);
    GlobalUnlock(memory);
    return true;
}
} // namespace

UINT RegisterClipboardFormatA(LPCSTR name)
{
    if (!name || !*name)
        return 0;
    try
    {
        const std::lock_guard<std::mutex> lock(s_mutex);
        const auto it = s_formatNumbers.find(name);
        if (it != s_formatNumbers.end())
            return it->second;
        const UINT format = CLIPBOARD_FIRST_REGISTERED_FORMAT + static_cast<UINT>(s_formatNumbers.size());
        s_formatNumbers.emplace(name, format);
        s_formatNames.emplace(format, name);
        return format;
    }
    catch (const std::bad_alloc&)
    {
        return 0;
    }
}

BOOL OpenClipboard(HWND)
{
    if (!HasGuiApplication())
        return FALSE;
    const DWORD dwThread = GetCurrentThreadId();
    const std::lock_guard<std::mutex> lock(s_mutex);
    if (s_dwOpenThread != 0 && s_dwOpenThread != dwThread)
        return FALSE;
    s_dwOpenThread = dwThread;
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!IsOpenHere() || !RunOnGuiThread([] { QGuiApplication::clipboard()->clear(); }, CLIPBOARD_TIMEOUT_MS))
        return FALSE;
    FreeData(s_hGivenData);
    FreeData(s_hTakenData);
    KeepRecording(nullptr);
    return TRUE;
}

namespace
{
bool SetRegisteredData(const QString& mimeType, HGLOBAL memory)
{
    const char* bytes = static_cast<const char*>(GlobalLock(memory));
    if (!bytes)
        return false;
    auto pBytes = std::make_shared<QByteArray>(bytes, static_cast<qsizetype>(GlobalSize(memory)));
    GlobalUnlock(memory);
    return RunOnGuiThread(
               [pBytes, mimeType]
               {
                   auto* pData = new QMimeData;
                   pData->setData(mimeType, *pBytes);
                   QGuiApplication::clipboard()->setMimeData(pData);
               },
               CLIPBOARD_TIMEOUT_MS) != FALSE;
}

HGLOBAL GetRegisteredData(const QString& mimeType)
{
    auto pBytes = std::make_shared<QByteArray>();
    auto pbHasData = std::make_shared<bool>(false);
    const BOOL bRead = RunOnGuiThread(
        [pBytes, pbHasData, mimeType]
        {
            const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
            *pbHasData = pData && pData->hasFormat(mimeType);
            if (*pbHasData)
                *pBytes = pData->data(mimeType);
        },
        CLIPBOARD_TIMEOUT_MS);
    if (!bRead || !*pbHasData)
        return nullptr;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<std::size_t>(pBytes->size()));
    char* bytes = static_cast<char*>(GlobalLock(copy));
    if (!bytes)
    {
        GlobalFree(copy);
        return nullptr;
    }
    std::memcpy(bytes, pBytes->constData(), static_cast<std::size_t>(pBytes->size()));
    GlobalUnlock(copy);
    return copy;
}
} // namespace

namespace
{
// The desktop gets the picture both as an image and as the PNG and SVG forms of the recording.
bool SetRecording(HENHMETAFILE hRecording)
{
    auto pImage = std::make_shared<QImage>();
    auto pSvg = std::make_shared<QByteArray>();
    auto pPng = std::make_shared<QByteArray>();
    if (!RenderEnhMetaFile(hRecording, pImage.get(), pSvg.get()))
        return false;
    QBuffer buffer(pPng.get());
    if (!buffer.open(QIODevice::WriteOnly) || !pImage->save(&buffer, "PNG"))
        return false;
    return RunOnGuiThread(
               [pImage, pSvg, pPng]
               {
                   auto* pData = new QMimeData;
                   pData->setImageData(*pImage);
                   pData->setData(QStringLiteral("image/png"), *pPng);
                   pData->setData(QStringLiteral("image/svg+xml"), *pSvg);
                   QGuiApplication::clipboard()->setMimeData(pData);
               },
               CLIPBOARD_TIMEOUT_MS) != FALSE;
}
} // namespace

HANDLE SetClipboardData(UINT format, HANDLE memory)
{
    if (!IsOpenHere())
        return nullptr;
    if (format == CF_ENHMETAFILE)
    {
        const auto hRecording = static_cast<HENHMETAFILE>(memory);
        try
        {
            if (!SetRecording(hRecording))
                return nullptr;
        }
        catch (const std::bad_alloc&)
        {
            return nullptr;
        }
        KeepRecording(hRecording);
        return memory;
    }
    QString mimeType;
    if (format != CF_TEXT)
    {
        try
        {
            if (!GetFormatMimeType(format, &mimeType) || !SetRegisteredData(mimeType, memory))
                return nullptr;
        }
        catch (const std::bad_alloc&)
        {
            return nullptr;
        }
        KeepData(s_hGivenData, memory);
        return memory;
    }
    try
    {
        std::string text;
        if (!ReadText(memory, text))
            return nullptr;
        auto pText = std::make_shared<QString>(QString::fromStdString(AnsiToUtf8(CString(text))));
        if (!RunOnGuiThread([pText] { QGuiApplication::clipboard()->setText(*pText); }, CLIPBOARD_TIMEOUT_MS))
            return nullptr;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    KeepData(s_hGivenData, memory);
    return memory;
}

HANDLE GetClipboardData(UINT format)
{
    if (!IsOpenHere())
        return nullptr;
    if (format != CF_TEXT)
    {
        try
        {
            QString mimeType;
            HGLOBAL copy = GetFormatMimeType(format, &mimeType) ? GetRegisteredData(mimeType) : nullptr;
            if (copy)
                KeepData(s_hTakenData, copy);
            return copy;
        }
        catch (const std::bad_alloc&)
        {
            return nullptr;
        }
    }
    try
    {
        auto pText = std::make_shared<std::string>();
        auto pbHasText = std::make_shared<bool>(false);
        const BOOL bRead = RunOnGuiThread(
            [pText, pbHasText]
            {
                const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
                *pbHasText = pData && pData->hasText();
                if (*pbHasText)
                    *pText = pData->text().toStdString();
            },
            CLIPBOARD_TIMEOUT_MS);
        if (!bRead || !*pbHasText)
            return nullptr;
        const CString text = Utf8ToAnsi(*pText);
        HGLOBAL copy =
            GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<std::size_t>(text.GetLength()) + 1);
        char* bytes = static_cast<char*>(GlobalLock(copy));
        if (!bytes)
        {
            GlobalFree(copy);
            return nullptr;
        }
        std::memcpy(bytes, text.GetString(), static_cast<std::size_t>(text.GetLength()));
        GlobalUnlock(copy);
        KeepData(s_hTakenData, copy);
        return copy;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    QString mimeType;
    if (format != CF_TEXT && !GetFormatMimeType(format, &mimeType))
        return FALSE;
    try
    {
        auto pbHasData = std::make_shared<bool>(false);
        const BOOL bAsked = RunOnGuiThread(
            [pbHasData, format, mimeType]
            {
                const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
                *pbHasData = pData && (format == CF_TEXT ? pData->hasText() : pData->hasFormat(mimeType));
            },
            CLIPBOARD_TIMEOUT_MS);
        return bAsked && *pbHasData ? TRUE : FALSE;
    }
    catch (const std::bad_alloc&)
    {
        return FALSE;
    }
}

BOOL CloseClipboard()
{
    if (!IsOpenHere())
        return FALSE;
    FreeData(s_hTakenData);
    const std::lock_guard<std::mutex> lock(s_mutex);
    s_dwOpenThread = 0;
    return TRUE;
}
