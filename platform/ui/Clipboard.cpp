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
#include <utility>
#include <vector>

#include "platform/ui/BitmapInfo.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/MetaFileDC.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/Wnd.h"
#include "platform/win/CodePage.h"
#include "platform/win/String.h"
#include "platform/win/Threads.h"

namespace
{
// Guards the state below, never held while the GUI thread is waited for. Only the thread that has
// the clipboard open changes the data handles.
std::mutex s_mutex;
DWORD s_dwOpenThread = 0;
HWND s_hOpenOwner = nullptr;
// The window posted WM_DESTROYCLIPBOARD when the clipboard changes hands, and the data it put
// there (GUI thread).
HWND s_hOwner = nullptr;
const QMimeData* s_pOwnData = nullptr;
// The blocks and recordings given to the clipboard, kept until it is emptied (the desktop may ask
// for them up to the end of the process, so the lists are never destroyed), and the copy last
// handed out.
std::vector<HGLOBAL>& s_arrGivenData = *new std::vector<HGLOBAL>;
HGLOBAL s_hTakenData = nullptr;
std::vector<HENHMETAFILE>& s_arrGivenRecordings = *new std::vector<HENHMETAFILE>;

// What the formats set since the clipboard was emptied put on the desktop's clipboard together.
struct Offer_t
{
    bool bHasText = false;
    QString text;
    bool bHasImage = false;
    QImage image;
    std::vector<std::pair<QString, QByteArray>> arrData;
};
Offer_t s_offer;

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

// Everything given since the clipboard was emptied goes.
void FreeGiven()
{
    std::vector<HGLOBAL> arrData;
    std::vector<HENHMETAFILE> arrRecordings;
    {
        const std::lock_guard<std::mutex> lock(s_mutex);
        arrData.swap(s_arrGivenData);
        arrRecordings.swap(s_arrGivenRecordings);
        s_offer = Offer_t();
    }
    for (HGLOBAL memory : arrData)
        GlobalFree(memory);
    for (HENHMETAFILE hRecording : arrRecordings)
        DeleteEnhMetaFile(hRecording);
}

// GUI thread: the desktop's clipboard changed; when it no longer holds the owner's data, the owner
// hears of it.
void OnClipboardChanged()
{
    HWND hOwner = nullptr;
    {
        const std::lock_guard<std::mutex> lock(s_mutex);
        if (s_hOwner && QGuiApplication::clipboard()->mimeData() != s_pOwnData)
        {
            hOwner = s_hOwner;
            s_hOwner = nullptr;
            s_pOwnData = nullptr;
        }
    }
    if (hOwner)
        PostMessage(hOwner, WM_DESTROYCLIPBOARD, 0, 0);
}

// GUI thread.
void WatchClipboard()
{
    static bool s_bWatching = false;
    if (s_bWatching)
        return;
    s_bWatching = true;
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, OnClipboardChanged);
}

// The offer with one more format on the desktop's clipboard; it becomes the offer on success.
bool Publish(const Offer_t& offer)
{
    auto pOffer = std::make_shared<Offer_t>(offer);
    const BOOL bSet = RunOnGuiThread(
        [pOffer]
        {
            WatchClipboard();
            auto* pData = new QMimeData;
            if (pOffer->bHasText)
                pData->setText(pOffer->text);
            if (pOffer->bHasImage)
                pData->setImageData(pOffer->image);
            for (const auto& [mimeType, bytes] : pOffer->arrData)
                pData->setData(mimeType, bytes);
            {
                const std::lock_guard<std::mutex> lock(s_mutex);
                s_pOwnData = pData;
            }
            QGuiApplication::clipboard()->setMimeData(pData);
        },
        CLIPBOARD_TIMEOUT_MS);
    if (!bSet)
        return false;
    const std::lock_guard<std::mutex> lock(s_mutex);
    s_offer = offer;
    return true;
}

Offer_t CurrentOffer()
{
    const std::lock_guard<std::mutex> lock(s_mutex);
    return s_offer;
}

void SetOfferData(Offer_t& offer, const QString& mimeType, const QByteArray& bytes)
{
    for (auto& [type, data] : offer.arrData)
        if (type == mimeType)
        {
            data = bytes;
            return;
        }
    offer.arrData.emplace_back(mimeType, bytes);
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

QByteArray ReadBlock(HGLOBAL memory, bool* pbRead)
{
    const char* bytes = static_cast<const char*>(GlobalLock(memory));
    *pbRead = bytes != nullptr;
    if (!bytes)
        return {};
    QByteArray copy(bytes, static_cast<qsizetype>(GlobalSize(memory)));
    GlobalUnlock(memory);
    return copy;
}

HGLOBAL NewBlock(const QByteArray& bytes)
{
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<std::size_t>(bytes.size()));
    char* pBytes = static_cast<char*>(GlobalLock(copy));
    if (!pBytes)
    {
        GlobalFree(copy);
        return nullptr;
    }
    std::memcpy(pBytes, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    GlobalUnlock(copy);
    return copy;
}

// The picture of a packed 24-bit DIB; null for a damaged or other one.
QImage ImageOfDib(const QByteArray& dib)
{
    BITMAPINFOHEADER header = {};
    if (dib.size() < static_cast<qsizetype>(sizeof(header)))
        return {};
    std::memcpy(&header, dib.constData(), sizeof(header));
    const long long width = header.biWidth;
    const long long height = header.biHeight < 0 ? -static_cast<long long>(header.biHeight) : header.biHeight;
    if (header.biSize != sizeof(header) || header.biBitCount != 24 || header.biCompression != BI_RGB ||
        width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return {};
    const long long stride = (width * 3 + 3) & ~3LL;
    if (static_cast<long long>(dib.size()) < static_cast<long long>(sizeof(header)) + stride * height)
        return {};
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    const auto* pBits = reinterpret_cast<const unsigned char*>(dib.constData()) + sizeof(header);
    for (long long y = 0; y < height; ++y)
    {
        const long long sourceRow = header.biHeight < 0 ? y : height - 1 - y;
        const unsigned char* pRow = pBits + sourceRow * stride;
        auto* pOut = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (long long x = 0; x < width; ++x)
            pOut[x] = qRgb(pRow[3 * x + 2], pRow[3 * x + 1], pRow[3 * x]);
    }
    return image;
}

// A packed 24-bit DIB of a picture, bottom-up.
QByteArray DibOfImage(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = image.width();
    header.biHeight = image.height();
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    const int stride = (image.width() * 3 + 3) & ~3;
    header.biSizeImage = static_cast<DWORD>(stride * image.height());
    QByteArray dib(static_cast<qsizetype>(sizeof(header)) + stride * image.height(), '\0');
    std::memcpy(dib.data(), &header, sizeof(header));
    auto* pBits = reinterpret_cast<unsigned char*>(dib.data()) + sizeof(header);
    for (int y = 0; y < image.height(); ++y)
    {
        const auto* pIn = reinterpret_cast<const QRgb*>(image.constScanLine(image.height() - 1 - y));
        unsigned char* pRow = pBits + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < image.width(); ++x)
        {
            pRow[3 * x] = static_cast<unsigned char>(qBlue(pIn[x]));
            pRow[3 * x + 1] = static_cast<unsigned char>(qGreen(pIn[x]));
            pRow[3 * x + 2] = static_cast<unsigned char>(qRed(pIn[x]));
        }
    }
    return dib;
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

BOOL OpenClipboard(HWND owner)
{
    if (!HasGuiApplication())
        return FALSE;
    const DWORD dwThread = GetCurrentThreadId();
    const std::lock_guard<std::mutex> lock(s_mutex);
    if (s_dwOpenThread != 0 && s_dwOpenThread != dwThread)
        return FALSE;
    s_dwOpenThread = dwThread;
    s_hOpenOwner = owner;
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!IsOpenHere())
        return FALSE;
    // The former owner hears of it at once, before the new owner puts its data (and files) in
    // place, as the desktop the program was designed on does it; the opener itself is not told.
    HWND hFormerOwner = nullptr;
    HWND hOpener = nullptr;
    {
        const std::lock_guard<std::mutex> lock(s_mutex);
        hOpener = s_hOpenOwner;
        if (s_hOwner != hOpener)
            hFormerOwner = s_hOwner;
        s_hOwner = nullptr;
        s_pOwnData = nullptr;
    }
    if (hFormerOwner)
        SendMessage(hFormerOwner, WM_DESTROYCLIPBOARD, 0, 0);
    if (!RunOnGuiThread(
            []
            {
                WatchClipboard();
                QGuiApplication::clipboard()->clear();
            },
            CLIPBOARD_TIMEOUT_MS))
        return FALSE;
    FreeGiven();
    FreeData(s_hTakenData);
    const std::lock_guard<std::mutex> lock(s_mutex);
    s_hOwner = hOpener;
    return TRUE;
}

namespace
{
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
bool AddRecording(Offer_t& offer, HENHMETAFILE hRecording)
{
    QImage image;
    QByteArray svg;
    QByteArray png;
    if (!RenderEnhMetaFile(hRecording, &image, &svg))
        return false;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return false;
    offer.bHasImage = true;
    offer.image = image;
    SetOfferData(offer, QStringLiteral("image/png"), png);
    SetOfferData(offer, QStringLiteral("image/svg+xml"), svg);
    return true;
}

// The offer with the format added; false for data that cannot be read.
bool AddFormat(Offer_t& offer, UINT format, HANDLE memory, HENHMETAFILE* phRecording)
{
    if (format == CF_ENHMETAFILE)
    {
        *phRecording = static_cast<HENHMETAFILE>(memory);
        return AddRecording(offer, *phRecording);
    }
    if (format == CF_METAFILEPICT)
    {
        const auto* pPicture = static_cast<const METAFILEPICT*>(GlobalLock(memory));
        if (!pPicture)
            return false;
        const bool bBlock = GlobalSize(memory) >= sizeof(METAFILEPICT);
        *phRecording = bBlock ? pPicture->hMF : nullptr;
        GlobalUnlock(memory);
        return bBlock && AddRecording(offer, *phRecording);
    }
    if (format == CF_TEXT)
    {
        std::string text;
        if (!ReadText(memory, text))
            return false;
        offer.bHasText = true;
        offer.text = QString::fromStdString(AnsiToUtf8(CString(text)));
        return true;
    }
    bool bRead = false;
    const QByteArray bytes = ReadBlock(memory, &bRead);
    if (!bRead)
        return false;
    if (format == CF_DIB)
    {
        offer.image = ImageOfDib(bytes);
        if (offer.image.isNull())
            return false;
        offer.bHasImage = true;
        SetOfferData(offer, QString::fromLatin1(CLIPBOARD_DIB_MIME_TYPE), bytes);
        return true;
    }
    QString mimeType;
    if (!GetFormatMimeType(format, &mimeType))
        return false;
    SetOfferData(offer, mimeType, bytes);
    return true;
}
} // namespace

HANDLE SetClipboardData(UINT format, HANDLE memory)
{
    if (!IsOpenHere() || !memory)
        return nullptr;
    try
    {
        Offer_t offer = CurrentOffer();
        HENHMETAFILE hRecording = nullptr;
        if (!AddFormat(offer, format, memory, &hRecording) || !Publish(offer))
            return nullptr;
        const std::lock_guard<std::mutex> lock(s_mutex);
        if (format != CF_ENHMETAFILE)
            s_arrGivenData.push_back(static_cast<HGLOBAL>(memory));
        if (hRecording)
            s_arrGivenRecordings.push_back(hRecording);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    return memory;
}

HANDLE GetClipboardData(UINT format)
{
    if (!IsOpenHere())
        return nullptr;
    if (format == CF_DIB)
    {
        try
        {
            auto pDib = std::make_shared<QByteArray>();
            const BOOL bRead = RunOnGuiThread(
                [pDib]
                {
                    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
                    if (pData && pData->hasFormat(QString::fromLatin1(CLIPBOARD_DIB_MIME_TYPE)))
                        *pDib = pData->data(QString::fromLatin1(CLIPBOARD_DIB_MIME_TYPE));
                    else if (pData && pData->hasImage())
                        *pDib = DibOfImage(qvariant_cast<QImage>(pData->imageData()));
                },
                CLIPBOARD_TIMEOUT_MS);
            HGLOBAL copy = bRead && !pDib->isEmpty() ? NewBlock(*pDib) : nullptr;
            if (copy)
                KeepData(s_hTakenData, copy);
            return copy;
        }
        catch (const std::bad_alloc&)
        {
            return nullptr;
        }
    }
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
    if (format != CF_TEXT && format != CF_DIB && !GetFormatMimeType(format, &mimeType))
        return FALSE;
    try
    {
        auto pbHasData = std::make_shared<bool>(false);
        const BOOL bAsked = RunOnGuiThread(
            [pbHasData, format, mimeType]
            {
                const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
                *pbHasData = pData && (format == CF_TEXT  ? pData->hasText()
                                       : format == CF_DIB ? pData->hasImage()
                                                          : pData->hasFormat(mimeType));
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
