#pragma once

#include <cstddef>
#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"

// RIFF WAVE files of integer PCM samples (8-bit unsigned, 16-, 24- and 32-bit signed, 1 to 8
// channels), read by hand. Every chunk size is checked against the bytes that are really there
// before anything is copied, so a truncated or absurd file is refused.
inline constexpr int WAVE_READ = 0;
inline constexpr int WAVE_CANNOT_OPEN = -1;
// Not a RIFF WAVE file, chunks that contradict themselves or data cut short.
inline constexpr int WAVE_MALFORMED = -2;
// A well-formed file of a kind that is not played: compressed or floating-point samples, or
// channels, sample rate or sample size outside what is played.
inline constexpr int WAVE_UNSUPPORTED = -3;
// Larger than any sound of the program.
inline constexpr int WAVE_TOO_LARGE = -4;

inline constexpr ULONGLONG WAVE_MAX_FILE_SIZE = 64ULL * 1024 * 1024;

struct WaveSound_t
{
    WORD wChannels = 0;
    DWORD dwSamplesPerSec = 0;
    WORD wBitsPerSample = 0;
    // Bytes of one frame: a sample of every channel.
    WORD wBlockAlign = 0;
    // Whole frames, as the file stores them (little-endian, channels interleaved).
    std::vector<BYTE> samples;
};

// WAVE_READ and the sound, or one of the error codes with a log line saying why; the sound is
// left empty on failure.
int DecodeWave(const BYTE* pBytes, std::size_t size, WaveSound_t* pSound);
// The same for a file (a Windows-1252 path).
int ReadWaveFile(const CString& strPath, WaveSound_t* pSound);
