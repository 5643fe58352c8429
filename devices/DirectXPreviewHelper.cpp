#include "devices/DirectXPreviewHelper.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZOLT_YUYV_AVX2 1
#endif

#include "foundation/Logger.h"
#include "platform/ui/WindowHandles.h"
#include "platform/win/File.h"
#include "platform/win/SafeSave.h"

namespace
{
constexpr double UNITS_PER_SECOND = 10000000.0;
constexpr int E_FAIL_RESULT = static_cast<int>(0x80004005u);

// Every sum of the conversion below, shifted, lies within -277 ... 534: a table clamps it.
constexpr int CLAMP_OFFSET = 384;
struct ClampTable_t
{
    BYTE values[1024];
    constexpr ClampTable_t() : values()
    {
        for (int i = 0; i < 1024; ++i)
            values[i] = static_cast<BYTE>(std::clamp(i - CLAMP_OFFSET, 0, 255));
    }
};
constexpr ClampTable_t CLAMP;

// Two pixels from their lumas and their shared chroma (BT.601, studio range), blue first.
inline void YuvPairToBgr(int y0, int y1, int u, int v, BYTE* pPixels)
{
    const int d = u - 128;
    const int e = v - 128;
    const int iBlue = 516 * d;
    const int iGreen = -100 * d - 208 * e;
    const int iRed = 409 * e;
    const BYTE* pClamp = CLAMP.values + CLAMP_OFFSET;
    const int c0 = 298 * (y0 - 16) + 128;
    const int c1 = 298 * (y1 - 16) + 128;
    pPixels[0] = pClamp[(c0 + iBlue) >> 8];
    pPixels[1] = pClamp[(c0 + iGreen) >> 8];
    pPixels[2] = pClamp[(c0 + iRed) >> 8];
    pPixels[3] = pClamp[(c1 + iBlue) >> 8];
    pPixels[4] = pClamp[(c1 + iGreen) >> 8];
    pPixels[5] = pClamp[(c1 + iRed) >> 8];
}

// The pixels of a YUYV row, pair by pair, from the first given on; an odd last one is grey.
void ConvertYuyvPairs(const BYTE* pSource, BYTE* pTarget, int iWidth)
{
    for (int x = 0; x + 1 < iWidth; x += 2, pSource += 4, pTarget += 6)
        YuvPairToBgr(pSource[0], pSource[2], pSource[1], pSource[3], pTarget);
    if (iWidth % 2)
    {
        BYTE pair[6];
        YuvPairToBgr(pSource[0], pSource[0], 128, 128, pair);
        std::memcpy(pTarget, pair, 3);
    }
}

#ifdef ZOLT_YUYV_AVX2
// YuvPairToBgr sixteen pixels at a time, bit for bit, in 16-bit lanes. With c = 298 (y - 16) + 128,
// d = u - 128 and e = v - 128, the weights' multiples of 256 leave the shift as whole terms:
//   blue  = (c + 516 d) >> 8           = (y - 16) + 2 d + ((k + 4 d) >> 8)
//   green = (c - 100 d - 208 e) >> 8   = (y - 16) - e + ((k - 100 d + 48 e) >> 8)
//   red   = (c + 409 e) >> 8           = (y - 16) + e + ((k + 153 e) >> 8)
// where k = 42 (y - 16) + 128; every sum stays within 16 bits, and the packs' saturation is the
// clamp. A block's stores write four bytes beyond its 48, which the next block writes again; the
// row's last block goes through a buffer of its own instead, as the row may end there.
__attribute__((target("avx2"))) void ConvertYuyvRowAvx2(const BYTE* pSource, BYTE* pTarget, int iWidth)
{
    const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
    const __m256i lumaOffset = _mm256_set1_epi16(16);
    const __m256i half = _mm256_set1_epi16(128);
    // Each pixel's u and v, of its pair, as 16-bit lanes.
    const __m256i blueChroma = _mm256_setr_epi8(1, -1, 1, -1, 5, -1, 5, -1, 9, -1, 9, -1, 13, -1, 13, -1, 1,
                                                -1, 1, -1, 5, -1, 5, -1, 9, -1, 9, -1, 13, -1, 13, -1);
    const __m256i redChroma = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3,
                                               -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
    const __m256i lumaRest = _mm256_set1_epi16(42);
    const __m256i greenBlueRest = _mm256_set1_epi16(-100);
    const __m256i greenRedRest = _mm256_set1_epi16(48);
    const __m256i redRest = _mm256_set1_epi16(153);
    // Blue, green, red and a zero per pixel become the pixel's three bytes.
    const __m256i compact = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2,
                                             4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i zero = _mm256_setzero_si256();
    int x = 0;
    for (; x + 16 <= iWidth; x += 16, pSource += 32, pTarget += 48)
    {
        const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pSource));
        const __m256i y = _mm256_sub_epi16(_mm256_and_si256(source, lowBytes), lumaOffset);
        const __m256i d = _mm256_sub_epi16(_mm256_shuffle_epi8(source, blueChroma), half);
        const __m256i e = _mm256_sub_epi16(_mm256_shuffle_epi8(source, redChroma), half);
        const __m256i k = _mm256_add_epi16(_mm256_mullo_epi16(y, lumaRest), half);
        const __m256i blue =
            _mm256_add_epi16(_mm256_add_epi16(y, _mm256_add_epi16(d, d)),
                             _mm256_srai_epi16(_mm256_add_epi16(k, _mm256_slli_epi16(d, 2)), 8));
        const __m256i green = _mm256_add_epi16(
            _mm256_sub_epi16(y, e),
            _mm256_srai_epi16(_mm256_add_epi16(_mm256_add_epi16(k, _mm256_mullo_epi16(d, greenBlueRest)),
                                               _mm256_mullo_epi16(e, greenRedRest)),
                              8));
        const __m256i red =
            _mm256_add_epi16(_mm256_add_epi16(y, e),
                             _mm256_srai_epi16(_mm256_add_epi16(k, _mm256_mullo_epi16(e, redRest)), 8));
        const __m256i blueGreen = _mm256_packus_epi16(blue, green);
        const __m256i redBytes = _mm256_packus_epi16(red, zero);
        const __m256i blueGreenPairs = _mm256_unpacklo_epi8(blueGreen, _mm256_srli_si256(blueGreen, 8));
        const __m256i redPairs = _mm256_unpacklo_epi8(redBytes, zero);
        const __m256i first = _mm256_shuffle_epi8(_mm256_unpacklo_epi16(blueGreenPairs, redPairs), compact);
        const __m256i second = _mm256_shuffle_epi8(_mm256_unpackhi_epi16(blueGreenPairs, redPairs), compact);
        BYTE last[64];
        BYTE* pBlock = x + 18 <= iWidth ? pTarget : last;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pBlock), _mm256_castsi256_si128(first));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pBlock + 12), _mm256_castsi256_si128(second));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pBlock + 24), _mm256_extracti128_si256(first, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pBlock + 36), _mm256_extracti128_si256(second, 1));
        if (pBlock == last)
            std::memcpy(pTarget, last, 48);
    }
    ConvertYuyvPairs(pSource, pTarget, iWidth - x);
}
#endif

void ConvertYuyvRow(const BYTE* pSource, BYTE* pTarget, int iWidth)
{
#ifdef ZOLT_YUYV_AVX2
    static const bool bAvx2 = __builtin_cpu_supports("avx2");
    if (bAvx2)
    {
        ConvertYuyvRowAvx2(pSource, pTarget, iWidth);
        return;
    }
#endif
    ConvertYuyvPairs(pSource, pTarget, iWidth);
}
} // namespace

CDirectXPreviewHelper::CDirectXPreviewHelper(HWND hOwner) : m_hOwner(hOwner) {}

CDirectXPreviewHelper::~CDirectXPreviewHelper()
{
    Stop();
}

LONGLONG CDirectXPreviewHelper::FrameTime(double lfFramesPerSecond)
{
    return lfFramesPerSecond > 0 ? static_cast<LONGLONG>(UNITS_PER_SECOND / lfFramesPerSecond) : 0;
}

int CDirectXPreviewHelper::Initialize(int iDeviceIndex, int iWidth, int iHeight, double lfFramesPerSecond,
                                      FrameSink sink)
{
    Stop();
    m_sink = std::move(sink);
    m_bDeviceLost.store(false);
    m_pDevice = GetVideoCaptureSystem()->OpenDevice(iDeviceIndex);
    if (!m_pDevice || !m_pDevice->Start(iWidth, iHeight, FrameTime(lfFramesPerSecond),
                                        [this](const VideoFrame_t& frame) { OnFrame(frame); }))
    {
        m_pDevice.reset();
        return E_FAIL_RESULT;
    }
    std::lock_guard<std::mutex> lock(m_frameLock);
    m_iWidth = m_pDevice->GetWidth();
    m_iHeight = m_pDevice->GetHeight();
    return 0;
}

void CDirectXPreviewHelper::Stop()
{
    if (m_pDevice)
        m_pDevice->Stop();
    m_pDevice.reset();
}

bool CDirectXPreviewHelper::ConvertFrame(const VideoFrame_t& frame, BYTE* pBits)
{
    if (frame.dwFormat == VIDEO_FORMAT_MJPEG)
    {
        // The picture must be of the size the device said.
        CxImage picture;
        if (!frame.pData || frame.iWidth <= 0 || frame.iHeight <= 0 ||
            !picture.Decode(frame.pData, frame.dwSize, CXIMAGE_FORMAT_JPG) ||
            picture.GetWidth() != static_cast<DWORD>(frame.iWidth) ||
            picture.GetHeight() != static_cast<DWORD>(frame.iHeight))
            return false;
        std::memcpy(pBits, picture.GetBits(0),
                    static_cast<size_t>(GetRowBytes(frame.iWidth)) * frame.iHeight);
        return true;
    }
    const int iBytesPerPixel = frame.dwFormat == VIDEO_FORMAT_YUYV ? 2 : 3;
    if (!frame.pData || frame.iWidth <= 0 || frame.iHeight <= 0 ||
        (frame.dwFormat != VIDEO_FORMAT_YUYV && frame.dwFormat != VIDEO_FORMAT_BGR24 &&
         frame.dwFormat != VIDEO_FORMAT_RGB24))
        return false;
    const int iStride = frame.iStride > 0 ? frame.iStride : frame.iWidth * iBytesPerPixel;
    if (iStride < frame.iWidth * iBytesPerPixel ||
        static_cast<unsigned long long>(frame.dwSize) <
            static_cast<unsigned long long>(iStride) * static_cast<unsigned>(frame.iHeight - 1) +
                static_cast<unsigned long long>(frame.iWidth) * static_cast<unsigned>(iBytesPerPixel))
        return false;
    const DWORD dwRowBytes = GetRowBytes(frame.iWidth);
    for (int iRow = 0; iRow < frame.iHeight; ++iRow)
    {
        const BYTE* pSource = frame.pData + static_cast<size_t>(iRow) * static_cast<size_t>(iStride);
        // The device's top row is the bitmap's last.
        BYTE* pTarget = pBits + static_cast<size_t>(frame.iHeight - 1 - iRow) * dwRowBytes;
        switch (frame.dwFormat)
        {
        case VIDEO_FORMAT_YUYV:
            ConvertYuyvRow(pSource, pTarget, frame.iWidth);
            break;
        case VIDEO_FORMAT_BGR24:
            std::memcpy(pTarget, pSource, static_cast<size_t>(frame.iWidth) * 3);
            break;
        default:
            for (int x = 0; x < frame.iWidth; ++x, pSource += 3, pTarget += 3)
            {
                pTarget[0] = pSource[2];
                pTarget[1] = pSource[1];
                pTarget[2] = pSource[0];
            }
            break;
        }
    }
    return true;
}

void CDirectXPreviewHelper::OnFrame(const VideoFrame_t& frame)
{
    if (!frame.pData)
    {
        m_bDeviceLost.store(true);
        ::PostMessage(m_hOwner, WM_WEBCAM_GRAPH_NOTIFY, 0, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_frameLock);
        const size_t size =
            static_cast<size_t>(GetRowBytes(frame.iWidth)) * static_cast<size_t>(std::max(frame.iHeight, 0));
        if (frame.iWidth > 0 && frame.iHeight > 0 && frame.iWidth <= static_cast<int>(CxImage::MAX_SIDE) &&
            frame.iHeight <= static_cast<int>(CxImage::MAX_SIDE) && m_arrFrame.size() != size)
            m_arrFrame.assign(size, 0);
        if (m_arrFrame.size() != size || !ConvertFrame(frame, m_arrFrame.data()))
        {
            // A driver's short frame is dropped; said once.
            if (m_iBadFrames.fetch_add(1) == 0)
                LogMessage(
                    "[CDirectXPreviewHelper] A frame of %u bytes does not hold %d x %d pixels; dropped\n",
                    frame.dwSize, frame.iWidth, frame.iHeight);
            return;
        }
        m_iWidth = frame.iWidth;
        m_iHeight = frame.iHeight;
        m_bHasFrame = true;
        if (m_sink)
            m_sink(m_arrFrame.data(), m_iWidth, m_iHeight);
    }
    m_iFrames.fetch_add(1);
    Notify();
}

void CDirectXPreviewHelper::Notify()
{
    if (!m_bNotifyPending.exchange(true))
        ::PostMessage(m_hOwner, WM_WEBCAM_GRAPH_NOTIFY, 0, 0);
}

bool CDirectXPreviewHelper::HandleGraphEvents()
{
    m_bNotifyPending.store(false);
    return m_bDeviceLost.load();
}

bool CDirectXPreviewHelper::HasFrame() const
{
    std::lock_guard<std::mutex> lock(m_frameLock);
    return m_bHasFrame;
}

bool CDirectXPreviewHelper::GetVideoSize(int* piWidth, int* piHeight) const
{
    std::lock_guard<std::mutex> lock(m_frameLock);
    if (m_iWidth <= 0 || m_iHeight <= 0)
        return false;
    if (piWidth)
        *piWidth = m_iWidth;
    if (piHeight)
        *piHeight = m_iHeight;
    return true;
}

bool CDirectXPreviewHelper::GetLastFrame(CxImage* pImage) const
{
    std::lock_guard<std::mutex> lock(m_frameLock);
    if (!m_bHasFrame || !pImage ||
        !pImage->Create(static_cast<DWORD>(m_iWidth), static_cast<DWORD>(m_iHeight)))
        return false;
    std::memcpy(pImage->GetBits(0), m_arrFrame.data(), m_arrFrame.size());
    return true;
}

bool CDirectXPreviewHelper::SaveSnapshot(const CString& strPath) const
{
    CxImage image;
    if (!GetLastFrame(&image))
        return false;
    BYTE* pBuffer = nullptr;
    long size = 0;
    if (!image.Encode(pBuffer, size, CXIMAGE_FORMAT_BMP))
        return false;
    const bool bSaved =
        SaveThroughTemporaryFile(strPath,
                                 [&](const CString& strTemporary)
                                 {
                                     CFile file;
                                     if (!file.Open(strTemporary, CFile::modeCreate | CFile::modeWrite))
                                         return false;
                                     const BOOL bWritten = file.Write(pBuffer, static_cast<UINT>(size));
                                     file.Close();
                                     return bWritten != FALSE;
                                 });
    CxImage::FreeMemory(pBuffer);
    return bSaved;
}
