#pragma once

#include "platform/win/Module.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// The system's sound playback: WAVE files (platform/win/WaveFile.h) played through ALSA on a
// thread of their own. One sound plays at a time; a new one, or a null sound, stops the one
// playing. A file that cannot be played, or a missing sound device, leaves silence and one log
// line.
inline constexpr DWORD SND_SYNC = 0x0000;
inline constexpr DWORD SND_ASYNC = 0x0001;
// There is no default sound to fall back to; the flag is accepted as given.
inline constexpr DWORD SND_NODEFAULT = 0x0002;
inline constexpr DWORD SND_FILENAME = 0x00020000;

// A playing sound stops within this bound; a stop that takes longer is logged and the sound's
// thread is left to end by itself.
inline constexpr DWORD SOUND_STOP_TIMEOUT_MS = 2000;
// A synchronous sound is waited for as long as it lasts and this much more.
inline constexpr DWORD SOUND_SYNC_MARGIN_MS = 5000;

// A null sound stops what plays and gives TRUE. Otherwise SND_FILENAME is needed: the file is read
// and the device opened here, so that FALSE tells a file or device that cannot be played; with
// SND_ASYNC the call returns as the sound starts, else when it has ended.
BOOL PlaySound(LPCSTR pszSound, HMODULE hModule, DWORD fdwSound);

// For tests: the ALSA device sounds go to ("default" unless set; "null" plays nothing), what the
// last sound started did, and a bounded wait for the sound playing to end.
struct SoundPlayback_t
{
    // Counts the sounds started in the process.
    unsigned uSequence = 0;
    CString strPath;
    ULONGLONG ullFramesWritten = 0;
    ULONGLONG ullFrames = 0;
    bool bStopped = false;
    bool bEnded = false;
};
void SetSoundDevice(const CString& strDevice);
SoundPlayback_t GetLastSoundPlayback();
// TRUE when no sound plays, or the one playing ended within the bound.
BOOL WaitForSoundToEnd(DWORD dwMilliseconds);
