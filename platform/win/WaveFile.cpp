#include "platform/win/WaveFile.h"

#include <cstring>
#include <new>

#include "platform/win/File.h"
#include "platform/win/LogSink.h"

namespace
{
constexpr std::size_t RIFF_HEADER_SIZE = 12;
constexpr std::size_t CHUNK_HEADER_SIZE = 8;
constexpr std::size_t PCM_FORMAT_SIZE = 16;
constexpr std::size_t EXTENSIBLE_FORMAT_SIZE = 40;
constexpr WORD WAVE_FORMAT_PCM = 1;
constexpr WORD WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
// The first two bytes of the sub-format GUID of extensible PCM; the rest is the common suffix.
constexpr BYTE PCM_SUBFORMAT[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                    0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr WORD MAX_CHANNELS = 8;
constexpr DWORD MIN_SAMPLE_RATE = 1000;
constexpr DWORD MAX_SAMPLE_RATE = 384000;

DWORD ReadDword(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

WORD ReadWord(const BYTE* p)
{
    return static_cast<WORD>(p[0] | p[1] << 8);
}

// Failures give their code and leave the reason for the caller's one log line.
int Refuse(int iCode, const char* reason, const char** ppReason)
{
    *ppReason = reason;
    return iCode;
}

bool IsPlayedBitCount(WORD wBits)
{
    return wBits == 8 || wBits == 16 || wBits == 24 || wBits == 32;
}

int ReadFormat(const BYTE* pChunk, std::size_t size, WaveSound_t* pSound, const char** ppReason)
{
    if (size < PCM_FORMAT_SIZE)
        return Refuse(WAVE_MALFORMED, "format chunk too short", ppReason);
    const WORD wTag = ReadWord(pChunk);
    if (wTag == WAVE_FORMAT_EXTENSIBLE)
    {
        if (size < EXTENSIBLE_FORMAT_SIZE)
            return Refuse(WAVE_MALFORMED, "extensible format chunk too short", ppReason);
        if (std::memcmp(pChunk + 24, PCM_SUBFORMAT, sizeof PCM_SUBFORMAT) != 0)
            return Refuse(WAVE_UNSUPPORTED, "samples not integer PCM", ppReason);
    }
    else if (wTag != WAVE_FORMAT_PCM)
        return Refuse(WAVE_UNSUPPORTED, "compressed or floating-point samples", ppReason);
    pSound->wChannels = ReadWord(pChunk + 2);
    pSound->dwSamplesPerSec = ReadDword(pChunk + 4);
    pSound->wBlockAlign = ReadWord(pChunk + 12);
    pSound->wBitsPerSample = ReadWord(pChunk + 14);
    if (pSound->wChannels == 0 || pSound->wChannels > MAX_CHANNELS)
        return Refuse(WAVE_UNSUPPORTED, "number of channels", ppReason);
    if (pSound->dwSamplesPerSec < MIN_SAMPLE_RATE || pSound->dwSamplesPerSec > MAX_SAMPLE_RATE)
        return Refuse(WAVE_UNSUPPORTED, "sample rate", ppReason);
    if (!IsPlayedBitCount(pSound->wBitsPerSample))
        return Refuse(WAVE_UNSUPPORTED, "bits per sample", ppReason);
    if (pSound->wBlockAlign != pSound->wChannels * (pSound->wBitsPerSample / 8))
        return Refuse(WAVE_MALFORMED, "frame size contradicts channels and sample size", ppReason);
    return WAVE_READ;
}

int Decode(const BYTE* pBytes, std::size_t size, WaveSound_t* pSound, const char** ppReason)
{
    if (size < RIFF_HEADER_SIZE || std::memcmp(pBytes, "RIFF", 4) != 0 ||
        std::memcmp(pBytes + 8, "WAVE", 4) != 0)
        return Refuse(WAVE_MALFORMED, "no RIFF WAVE signature", ppReason);
    // The RIFF size bounds the chunks; a file longer than it says may carry trailing bytes.
    const std::size_t riffEnd = static_cast<std::size_t>(ReadDword(pBytes + 4)) + 8;
    if (riffEnd > size)
        return Refuse(WAVE_MALFORMED, "cut short of its RIFF size", ppReason);
    bool bFormat = false;
    for (std::size_t position = RIFF_HEADER_SIZE; position + CHUNK_HEADER_SIZE <= riffEnd;)
    {
        const BYTE* pHeader = pBytes + position;
        const std::size_t chunkSize = ReadDword(pHeader + 4);
        const std::size_t body = position + CHUNK_HEADER_SIZE;
        if (chunkSize > riffEnd - body)
            return Refuse(WAVE_MALFORMED, "a chunk runs past the end of the file", ppReason);
        if (std::memcmp(pHeader, "fmt ", 4) == 0)
        {
            const int iCode = ReadFormat(pBytes + body, chunkSize, pSound, ppReason);
            if (iCode != WAVE_READ)
                return iCode;
            bFormat = true;
        }
        else if (std::memcmp(pHeader, "data", 4) == 0)
        {
            if (!bFormat)
                return Refuse(WAVE_MALFORMED, "samples before their format", ppReason);
            if (chunkSize % pSound->wBlockAlign != 0)
                return Refuse(WAVE_MALFORMED, "samples end inside a frame", ppReason);
            pSound->samples.assign(pBytes + body, pBytes + body + chunkSize);
            return WAVE_READ;
        }
        // Chunks are padded to an even size.
        position = body + chunkSize + (chunkSize & 1);
    }
    return Refuse(WAVE_MALFORMED, bFormat ? "no samples" : "no format", ppReason);
}

// The sound, or a failure's code and reason; the sound is left empty on failure.
int DecodeChecked(const BYTE* pBytes, std::size_t size, WaveSound_t* pSound, const char** ppReason)
{
    *pSound = WaveSound_t{};
    int iCode = WAVE_MALFORMED;
    try
    {
        iCode = pBytes ? Decode(pBytes, size, pSound, ppReason) : Refuse(WAVE_MALFORMED, "no data", ppReason);
    }
    catch (const std::bad_alloc&)
    {
        iCode = Refuse(WAVE_TOO_LARGE, "out of memory for its samples", ppReason);
    }
    if (iCode != WAVE_READ)
        *pSound = WaveSound_t{};
    return iCode;
}
} // namespace

int DecodeWave(const BYTE* pBytes, std::size_t size, WaveSound_t* pSound)
{
    if (!pSound)
        return WAVE_MALFORMED;
    const char* reason = "";
    const int iCode = DecodeChecked(pBytes, size, pSound, &reason);
    if (iCode != WAVE_READ)
        LogMessage("[DecodeWave] Sound refused: %s", reason);
    return iCode;
}

int ReadWaveFile(const CString& strPath, WaveSound_t* pSound)
{
    if (!pSound)
        return WAVE_MALFORMED;
    *pSound = WaveSound_t{};
    CFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::typeBinary))
    {
        LogMessage("[ReadWaveFile] Cannot open %s", strPath.GetString());
        return WAVE_CANNOT_OPEN;
    }
    const ULONGLONG ullLength = file.GetLength();
    if (ullLength > WAVE_MAX_FILE_SIZE)
    {
        LogMessage("[ReadWaveFile] %s is larger than any sound of the program", strPath.GetString());
        return WAVE_TOO_LARGE;
    }
    try
    {
        std::vector<BYTE> bytes(static_cast<std::size_t>(ullLength));
        const UINT uRead = bytes.empty() ? 0 : file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        if (uRead != bytes.size())
        {
            LogMessage("[ReadWaveFile] Cannot read %s", strPath.GetString());
            return WAVE_CANNOT_OPEN;
        }
        const char* reason = "";
        const int iCode = DecodeChecked(bytes.data(), bytes.size(), pSound, &reason);
        if (iCode != WAVE_READ)
            LogMessage("[ReadWaveFile] %s is not played: %s", strPath.GetString(), reason);
        return iCode;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[ReadWaveFile] Out of memory reading %s", strPath.GetString());
        return WAVE_TOO_LARGE;
    }
}
