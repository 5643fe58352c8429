#include "platform/win/Sound.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "platform/win/LogSink.h"
#include "platform/win/WaveFile.h"

namespace
{
constexpr char DEFAULT_DEVICE[] = "default";
// ALSA's buffer: long enough against drop-outs, short enough for a stop to be heard at once.
constexpr unsigned int DEVICE_LATENCY_US = 200000;
// Frames written at a time: a twentieth of a second, between which a stop is seen.
constexpr unsigned int CHUNKS_PER_SECOND = 20;

struct Playback
{
    WaveSound_t sound;
    snd_pcm_t* pPcm = nullptr;
    CString strPath;
    unsigned uSequence = 0;
    std::atomic<bool> bStop{false};
    std::mutex mutex;
    std::condition_variable ended;
    bool bEnded = false;
};

// Callers of PlaySound take turns, so that one sound plays at a time.
std::mutex g_callMutex;
// Guards the state below; held only for short moves of it.
std::mutex g_mutex;
std::shared_ptr<Playback> g_pCurrent;
CString g_strDevice = DEFAULT_DEVICE;
SoundPlayback_t g_last;
unsigned g_uSequence = 0;

// ALSA writes its complaints to the standard error; the log already tells what failed.
void QuietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

snd_pcm_format_t FormatOf(WORD wBitsPerSample)
{
    switch (wBitsPerSample)
    {
    case 8:
        return SND_PCM_FORMAT_U8;
    case 16:
        return SND_PCM_FORMAT_S16_LE;
    case 24:
        return SND_PCM_FORMAT_S24_3LE;
    default:
        return SND_PCM_FORMAT_S32_LE;
    }
}

void Record(const Playback& playback, ULONGLONG ullWritten, bool bEnded)
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (g_last.uSequence != playback.uSequence)
        return;
    g_last.ullFramesWritten = ullWritten;
    g_last.bStopped = playback.bStop.load();
    g_last.bEnded = bEnded;
}

void Run(const std::shared_ptr<Playback>& pPlayback)
{
    Playback& playback = *pPlayback;
    const WaveSound_t& sound = playback.sound;
    const ULONGLONG ullFrames = sound.samples.size() / sound.wBlockAlign;
    const snd_pcm_uframes_t chunk = std::max<snd_pcm_uframes_t>(1, sound.dwSamplesPerSec / CHUNKS_PER_SECOND);
    ULONGLONG ullWritten = 0;
    while (ullWritten < ullFrames && !playback.bStop.load())
    {
        const snd_pcm_uframes_t count = std::min<ULONGLONG>(chunk, ullFrames - ullWritten);
        const snd_pcm_sframes_t written =
            snd_pcm_writei(playback.pPcm, sound.samples.data() + ullWritten * sound.wBlockAlign, count);
        if (written >= 0)
        {
            ullWritten += static_cast<ULONGLONG>(written);
            continue;
        }
        const int iRecovered = snd_pcm_recover(playback.pPcm, static_cast<int>(written), 1);
        if (iRecovered < 0)
        {
            LogMessage("[PlaySound] %s stopped: %s", playback.strPath.GetString(), snd_strerror(iRecovered));
            break;
        }
    }
    if (playback.bStop.load())
        snd_pcm_drop(playback.pPcm);
    else
        snd_pcm_drain(playback.pPcm);
    snd_pcm_close(playback.pPcm);
    playback.pPcm = nullptr;
    Record(playback, ullWritten, true);
    const std::lock_guard<std::mutex> lock(playback.mutex);
    playback.bEnded = true;
    playback.ended.notify_all();
}

bool WaitForEnd(Playback& playback, DWORD dwMilliseconds)
{
    std::unique_lock<std::mutex> lock(playback.mutex);
    return playback.ended.wait_for(lock, std::chrono::milliseconds(dwMilliseconds),
                                   [&playback] { return playback.bEnded; });
}

void StopCurrent()
{
    std::shared_ptr<Playback> pPlaying;
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        pPlaying = std::move(g_pCurrent);
    }
    if (!pPlaying)
        return;
    pPlaying->bStop = true;
    if (!WaitForEnd(*pPlaying, SOUND_STOP_TIMEOUT_MS))
        LogMessage("[PlaySound] %s did not stop within %lu ms", pPlaying->strPath.GetString(),
                   static_cast<unsigned long>(SOUND_STOP_TIMEOUT_MS));
}

// The device set up for the sound; null, after one log line, when it cannot be.
snd_pcm_t* OpenDevice(const WaveSound_t& sound, const CString& strPath)
{
    static std::once_flag quiet;
    std::call_once(quiet, [] { snd_lib_error_set_handler(&QuietAlsaErrors); });
    CString strDevice;
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        strDevice = g_strDevice;
    }
    snd_pcm_t* pPcm = nullptr;
    // Opened without blocking, so that a busy device cannot hold the caller.
    int iResult = snd_pcm_open(&pPcm, strDevice, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (iResult >= 0)
    {
        iResult = snd_pcm_nonblock(pPcm, 0);
        if (iResult >= 0)
            iResult = snd_pcm_set_params(pPcm, FormatOf(sound.wBitsPerSample), SND_PCM_ACCESS_RW_INTERLEAVED,
                                         sound.wChannels, sound.dwSamplesPerSec, 1, DEVICE_LATENCY_US);
        if (iResult < 0)
        {
            snd_pcm_close(pPcm);
            pPcm = nullptr;
        }
    }
    if (!pPcm)
        LogMessage("[PlaySound] %s is not played: the sound device \"%s\" cannot play it (%s)",
                   strPath.GetString(), strDevice.GetString(), snd_strerror(iResult));
    return pPcm;
}
} // namespace

BOOL PlaySound(LPCSTR pszSound, HMODULE /*hModule*/, DWORD fdwSound)
{
    const std::lock_guard<std::mutex> call(g_callMutex);
    StopCurrent();
    if (!pszSound)
        return TRUE;
    const CString strPath = pszSound;
    if (!(fdwSound & SND_FILENAME))
    {
        LogMessage("[PlaySound] %s is not played: only sound files are", strPath.GetString());
        return FALSE;
    }
    std::shared_ptr<Playback> pPlayback;
    try
    {
        pPlayback = std::make_shared<Playback>();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[PlaySound] Out of memory for %s", strPath.GetString());
        return FALSE;
    }
    if (ReadWaveFile(strPath, &pPlayback->sound) != WAVE_READ)
        return FALSE;
    pPlayback->strPath = strPath;
    pPlayback->pPcm = OpenDevice(pPlayback->sound, strPath);
    if (!pPlayback->pPcm)
        return FALSE;
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        pPlayback->uSequence = ++g_uSequence;
        g_last = SoundPlayback_t{};
        g_last.uSequence = pPlayback->uSequence;
        g_last.strPath = strPath;
        g_last.ullFrames = pPlayback->sound.samples.size() / pPlayback->sound.wBlockAlign;
        g_pCurrent = pPlayback;
    }
    try
    {
        std::thread([pPlayback] { Run(pPlayback); }).detach();
    }
    catch (const std::system_error& error)
    {
        LogMessage("[PlaySound] %s is not played: no thread for it (%s)", strPath.GetString(), error.what());
        snd_pcm_close(pPlayback->pPcm);
        const std::lock_guard<std::mutex> lock(g_mutex);
        g_pCurrent.reset();
        return FALSE;
    }
    if (fdwSound & SND_ASYNC)
        return TRUE;
    const WaveSound_t& sound = pPlayback->sound;
    const ULONGLONG ullDurationMs = sound.samples.size() / sound.wBlockAlign * 1000 / sound.dwSamplesPerSec;
    return WaitForEnd(*pPlayback, static_cast<DWORD>(ullDurationMs) + SOUND_SYNC_MARGIN_MS) ? TRUE : FALSE;
}

void SetSoundDevice(const CString& strDevice)
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_strDevice = strDevice.IsEmpty() ? CString(DEFAULT_DEVICE) : strDevice;
}

SoundPlayback_t GetLastSoundPlayback()
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    return g_last;
}

BOOL WaitForSoundToEnd(DWORD dwMilliseconds)
{
    std::shared_ptr<Playback> pPlaying;
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        pPlaying = g_pCurrent;
    }
    return !pPlaying || WaitForEnd(*pPlaying, dwMilliseconds) ? TRUE : FALSE;
}
