#include "foundation/CxImageCollection.h"

#include <atomic>
#include <new>

#include "foundation/Logger.h"
#include "platform/kits/xImage.h"
#include "platform/win/Resources.h"
#include "resources/Resource.h"

namespace
{
std::atomic<CCxImageCollection*> g_pCollection{nullptr};

// Bitmap resources carry the type's name here: the program's resources are named by text.
constexpr char BITMAP_RESOURCE_TYPE[] = "BITMAP";
constexpr char PNG_RESOURCE_TYPE[] = "PNG_FILE";

struct ImageResource_t
{
    int iId;
    bool bBitmap;
};

constexpr ImageResource_t IMAGE_RESOURCES[CCxImageCollection::IMAGE_COUNT] = {
    {IDB_BITMAP_HEAD, true},
    {IDB_BITMAP_HEAD_WITH_LASER, true},
    {IDB_PNG_RED_BALL_16, false},
    {IDB_PNG_RED_BALL_20, false},
    {IDB_PNG_RED_BALL_32, false},
    {IDB_PNG_GREEN_BALL_16, false},
    {IDB_PNG_GREEN_BALL_20, false},
    {IDB_PNG_GREEN_BALL_32, false},
    {IDB_PNG_YELLOW_BALL_16, false},
    {IDB_PNG_YELLOW_BALL_20, false},
    {IDB_PNG_YELLOW_BALL_32, false},
    {IDB_HD_SYSTEM, false},
    {IDB_HD_TITLE, false},
    {IDB_HD_TEXT, false},
    {IDB_HD_DSP6X_FOUND, false},
    {IDB_HD_DSP_NOTFOUND, false},
    {IDB_HD_DSP6713_FOUND, false},
    {IDB_HD_DSP6678_FOUND, false},
    {IDB_HD_TESSAREL_FOUND, false},
    {IDB_HD_TESSAREL_NOTFOUND, false},
    {IDB_HD_DYNAMICBOARD, false},
    {IDB_HD_DYNAMIC2BOARDS, false},
    {IDB_HD_DYNAMICBOARD_NOTFOUND, false},
    {IDB_HD_LOCKIN, false},
    {IDB_HD_LOCKIN2, false},
    {IDB_HD_LOCKIN0, false},
    {IDB_HD_VAXI, false},
    {IDB_PNG_CLAPPERBOARD, false},
    {IDB_HELP_24, false},
};

// The picture of the resource; null, with a log line, when it is missing or cannot be decoded.
CxImage* LoadImageResource(const ImageResource_t& resource)
{
    const char* pszType = resource.bBitmap ? BITMAP_RESOURCE_TYPE : PNG_RESOURCE_TYPE;
    HRSRC hResource = FindResourceA(nullptr, MAKEINTRESOURCEA(resource.iId), pszType);
    const auto* pBytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, hResource)));
    if (!pBytes)
    {
        LogMessage("[CCxImageCollection::CCxImageCollection] The picture resource %d (%s) is missing",
                   resource.iId, pszType);
        return nullptr;
    }
    auto* pImage = new (std::nothrow) CxImage;
    if (!pImage)
    {
        LogMessage("[CCxImageCollection::CCxImageCollection] Out of memory for picture %d", resource.iId);
        return nullptr;
    }
    if (!pImage->Decode(pBytes, SizeofResource(nullptr, hResource),
                        resource.bBitmap ? CXIMAGE_FORMAT_BMP : CXIMAGE_FORMAT_PNG))
    {
        LogMessage("[CCxImageCollection::CCxImageCollection] The picture resource %d cannot be read: %s",
                   resource.iId, pImage->GetLastError());
        delete pImage;
        return nullptr;
    }
    return pImage;
}
} // namespace

CCxImageCollection::CCxImageCollection()
{
    for (int i = 0; i < IMAGE_COUNT; ++i)
        m_apImages[i] = LoadImageResource(IMAGE_RESOURCES[i]);
    CCxImageCollection* pNone = nullptr;
    g_pCollection.compare_exchange_strong(pNone, this);
}

CCxImageCollection::~CCxImageCollection()
{
    CCxImageCollection* pThis = this;
    g_pCollection.compare_exchange_strong(pThis, nullptr);
    for (CxImage*& pImage : m_apImages)
    {
        delete pImage;
        pImage = nullptr;
    }
}

CxImage* CCxImageCollection::GetImage(int iIndex) const
{
    if (iIndex < 0 || iIndex >= IMAGE_COUNT)
    {
        LogMessage("[CCxImageCollection::GetImage] No picture %d: the collection holds 0 to %d", iIndex,
                   IMAGE_COUNT - 1);
        return nullptr;
    }
    return m_apImages[iIndex];
}

CCxImageCollection* GetCxImageCollection()
{
    return g_pCollection;
}
