#include "foundation/SoundManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "common/LogLines.h"
#include "common/TemporaryFolder.h"
#include "common/WaveFiles.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramFolders.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Sound.h"

namespace
{
constexpr DWORD SOUND_BOUND_MS = 10000;

// The laser's sounds in a sound folder of the test's own, played on ALSA's "null" device, with
// acquisition settings whose sound switch the test sets.
class SoundManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        WaveLayout on;
        on.dwFrames = 1000;
        WaveLayout off;
        off.dwFrames = 2000;
        m_folder.WriteFile("laser_on.wav", MakeWave(on));
        m_folder.WriteFile("laser_off.wav", MakeWave(off));
        SetSoundFolder(m_folder.Path().string().c_str());
        SetSoundDevice("null");
        SetAcquisitionSettings(&m_settings);
    }
    void TearDown() override
    {
        SetAcquisitionSettings(nullptr);
        SetSoundDevice("");
        SetSoundFolder("");
    }

    // The sound the last Play started, once it has ended; empty when none was started since uBefore.
    static CString PlayedSince(unsigned uBefore)
    {
        EXPECT_TRUE(WaitForSoundToEnd(SOUND_BOUND_MS));
        const SoundPlayback_t played = GetLastSoundPlayback();
        return played.uSequence == uBefore ? CString() : played.strPath;
    }

    CTemporaryFolder m_folder;
    CAcquisitionSettings m_settings;
    CLogger m_logger;
};

TEST_F(SoundManagerTest, TheLaserSoundsPlayWhileTheSettingsAllowSounds)
{
    CSoundManager sounds;
    EXPECT_EQ(GetSoundManager(), &sounds);
    const CString folder = m_folder.Path().string().c_str();
    m_settings.m_bBeepWhenUpdateControlData = true;
    unsigned uBefore = GetLastSoundPlayback().uSequence;
    sounds.Play(CSoundManager::SOUND_LASER_ON);
    EXPECT_EQ(PlayedSince(uBefore), folder + "/laser_on.wav");
    EXPECT_EQ(GetLastSoundPlayback().ullFramesWritten, 1000u);

    uBefore = GetLastSoundPlayback().uSequence;
    sounds.Play(CSoundManager::SOUND_LASER_OFF);
    EXPECT_EQ(PlayedSince(uBefore), folder + "/laser_off.wav");
    EXPECT_EQ(GetLastSoundPlayback().ullFramesWritten, 2000u);

    // Other indexes, -1 among them, only stop.
    for (int nIndex : {CSoundManager::SOUND_STOP, 2, 100})
    {
        uBefore = GetLastSoundPlayback().uSequence;
        sounds.Play(nIndex);
        EXPECT_EQ(PlayedSince(uBefore), "") << nIndex;
    }
}

TEST_F(SoundManagerTest, WithoutSoundsAllowedNothingPlays)
{
    CSoundManager sounds;
    const unsigned uBefore = GetLastSoundPlayback().uSequence;
    m_settings.m_bBeepWhenUpdateControlData = false;
    sounds.Play(CSoundManager::SOUND_LASER_ON);
    EXPECT_EQ(PlayedSince(uBefore), "");
    SetAcquisitionSettings(nullptr);
    sounds.Play(CSoundManager::SOUND_LASER_ON);
    EXPECT_EQ(PlayedSince(uBefore), "");
}

TEST_F(SoundManagerTest, AMissingOrDamagedSoundIsSilentWithALogLine)
{
    CSoundManager sounds;
    m_settings.m_bBeepWhenUpdateControlData = true;
    m_folder.WriteFile("laser_on.wav", "RIFF\x04\0\0\0WAVE");
    const unsigned uBefore = GetLastSoundPlayback().uSequence;
    sounds.Play(CSoundManager::SOUND_LASER_ON);
    EXPECT_EQ(PlayedSince(uBefore), "");
    EXPECT_TRUE(LogContains("laser_on.wav is not played"));
    SetSoundFolder((m_folder.Path() / "missing").string().c_str());
    sounds.Play(CSoundManager::SOUND_LASER_OFF);
    EXPECT_EQ(PlayedSince(uBefore), "");
    EXPECT_TRUE(LogContains("[ReadWaveFile] Cannot open"));
}

TEST_F(SoundManagerTest, TheSoundSwitchIsReadFromTheMainSettings)
{
    m_folder.WriteFile("Zolt.ini", "[Acquisition Settings]\r\n    Beep when update control data: Yes\r\n"
                                   "    Change Z Offset when changing Z Gain: No\r\n");
    CIniFile ini("Zolt.ini", "", true, m_folder.Path().string().c_str());
    ini.m_bSaveOnDestroy = false;
    // Keys of other settings missing from this small file are not what the test is about.
    ini.m_bWarningsOff = true;
    SetIniFile(&ini);
    const CAcquisitionSettings on;
    SetIniFile(nullptr);
    const CAcquisitionSettings withoutFile;
    EXPECT_TRUE(on.m_bBeepWhenUpdateControlData);
    EXPECT_FALSE(withoutFile.m_bBeepWhenUpdateControlData);
}

TEST_F(SoundManagerTest, TheBeepSoundsOnlyWhileTheSettingsAllowSounds)
{
    std::vector<UINT> beeps;
    SetMessageBeepTestHook([&beeps](UINT type) { beeps.push_back(type); });
    m_settings.m_bBeepWhenUpdateControlData = false;
    PlayBeep(MB_ICONHAND);
    m_settings.m_bBeepWhenUpdateControlData = true;
    PlayBeep(MB_ICONEXCLAMATION);
    PlayBeep(static_cast<UINT>(-1));
    SetAcquisitionSettings(nullptr);
    PlayBeep(MB_ICONHAND);
    SetMessageBeepTestHook({});
    EXPECT_EQ(beeps, (std::vector<UINT>{MB_ICONEXCLAMATION, static_cast<UINT>(-1)}));
}
} // namespace
