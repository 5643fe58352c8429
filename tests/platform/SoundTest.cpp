#include "platform/win/Sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "common/WaveFiles.h"
#include "platform/win/LogSink.h"
#include "platform/win/WaveFile.h"

namespace
{
constexpr DWORD SOUND_BOUND_MS = 10000;

std::vector<std::string> g_logLines;
void KeepLogLine(const CString& line)
{
    g_logLines.emplace_back(line.GetString());
}

// The log goes to the test; sounds go to ALSA's "null" device, which plays nothing.
class SoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        g_logLines.clear();
        SetLogSink(&KeepLogLine);
        SetSoundDevice("null");
    }
    void TearDown() override
    {
        PlaySound(nullptr, nullptr, SND_SYNC);
        SetSoundDevice("");
        SetLogSink(nullptr);
    }

    CString Write(const char* name, const std::string& bytes) const
    {
        return m_folder.WriteFile(name, bytes).c_str();
    }

    CTemporaryFolder m_folder;
};

std::string WithDword(std::string bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

TEST(WaveFileTest, PcmFilesOfEverySampleSizeAreRead)
{
    for (std::uint16_t wBits : {8, 16, 24, 32})
        for (std::uint16_t wChannels : {1, 2, 6})
        {
            WaveLayout layout;
            layout.wBitsPerSample = wBits;
            layout.wChannels = wChannels;
            layout.dwFrames = 301;
            const std::string bytes = MakeWave(layout);
            WaveSound_t sound;
            ASSERT_EQ(DecodeWave(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), &sound),
                      WAVE_READ)
                << wBits << " bits, " << wChannels << " channels";
            EXPECT_EQ(sound.wChannels, wChannels);
            EXPECT_EQ(sound.wBitsPerSample, wBits);
            EXPECT_EQ(sound.dwSamplesPerSec, 8000u);
            EXPECT_EQ(sound.samples.size(), 301u * wChannels * (wBits / 8));
            EXPECT_EQ(std::string(sound.samples.begin(), sound.samples.end()), WaveSamples(layout));
        }
}

TEST(WaveFileTest, ChunksAroundTheSamplesArePassedOver)
{
    WaveLayout layout;
    layout.dwFrames = 3;
    // An odd-sized chunk is padded; the padding is not part of the next chunk.
    const std::string bytes = RiffWave(WaveChunk("LIST", "odd") + WaveChunk("fmt ", WaveFormatBody(layout)) +
                                       WaveChunk("fact", "1234") + WaveChunk("data", WaveSamples(layout))) +
                              "trailing bytes";
    WaveSound_t sound;
    ASSERT_EQ(DecodeWave(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), &sound), WAVE_READ);
    EXPECT_EQ(sound.samples.size(), 6u);
}

TEST(WaveFileTest, DamagedAndUnplayableFilesAreRefused)
{
    WaveLayout layout;
    layout.dwFrames = 100;
    const std::string good = MakeWave(layout);
    const std::string format = WaveChunk("fmt ", WaveFormatBody(layout));
    const std::string data = WaveChunk("data", WaveSamples(layout));
    const auto withLayout = [](auto change)
    {
        WaveLayout other;
        other.dwFrames = 10;
        change(other);
        return MakeWave(other);
    };
    struct Case
    {
        const char* what;
        std::string bytes;
        int iCode;
    } const cases[] = {
        {"empty", "", WAVE_MALFORMED},
        {"no RIFF", "RIFX" + good.substr(4), WAVE_MALFORMED},
        {"no WAVE", good.substr(0, 8) + "AVI " + good.substr(12), WAVE_MALFORMED},
        {"header only", good.substr(0, 12), WAVE_MALFORMED},
        {"cut inside the samples", good.substr(0, good.size() - 7), WAVE_MALFORMED},
        {"cut inside the format", good.substr(0, 30), WAVE_MALFORMED},
        {"RIFF size past the end", WithDword(good, 4, 0xFFFFFFF0u), WAVE_MALFORMED},
        {"data size past the end", WithDword(good, 40, 0x7FFFFFFFu), WAVE_MALFORMED},
        {"format too short", RiffWave(WaveChunk("fmt ", std::string(10, '\1')) + data), WAVE_MALFORMED},
        {"samples before the format", RiffWave(data + format), WAVE_MALFORMED},
        {"no samples", RiffWave(format), WAVE_MALFORMED},
        {"no format", RiffWave(data), WAVE_MALFORMED},
        {"samples end inside a frame", RiffWave(format + WaveChunk("data", std::string(3, 'x'))),
         WAVE_MALFORMED},
        {"frame size contradicts", withLayout([](WaveLayout& l) { l.wBlockAlign = 3; }), WAVE_MALFORMED},
        {"compressed", withLayout([](WaveLayout& l) { l.wFormatTag = 2; }), WAVE_UNSUPPORTED},
        {"floating point", withLayout([](WaveLayout& l) { l.wFormatTag = 3; }), WAVE_UNSUPPORTED},
        {"no channels", withLayout([](WaveLayout& l) { l.wChannels = 0; }), WAVE_UNSUPPORTED},
        {"too many channels", withLayout([](WaveLayout& l) { l.wChannels = 9; }), WAVE_UNSUPPORTED},
        {"12 bits", withLayout([](WaveLayout& l) { l.wBitsPerSample = 12; }), WAVE_UNSUPPORTED},
        {"no sample rate", withLayout([](WaveLayout& l) { l.dwSamplesPerSec = 0; }), WAVE_UNSUPPORTED},
        {"absurd sample rate", withLayout([](WaveLayout& l) { l.dwSamplesPerSec = 0x7FFFFFFF; }),
         WAVE_UNSUPPORTED},
    };
    for (const Case& c : cases)
    {
        WaveSound_t sound;
        sound.wChannels = 7;
        EXPECT_EQ(DecodeWave(reinterpret_cast<const BYTE*>(c.bytes.data()), c.bytes.size(), &sound), c.iCode)
            << c.what;
        EXPECT_EQ(sound.wChannels, 0) << c.what;
        EXPECT_TRUE(sound.samples.empty()) << c.what;
    }
    WaveSound_t sound;
    EXPECT_EQ(DecodeWave(nullptr, 100, &sound), WAVE_MALFORMED);
}

TEST_F(SoundTest, AFileIsPlayedWholeOnAThreadOfItsOwn)
{
    WaveLayout layout;
    layout.wChannels = 2;
    layout.dwFrames = 4000;
    const CString path = Write("tone.wav", MakeWave(layout));
    const unsigned uBefore = GetLastSoundPlayback().uSequence;
    ASSERT_TRUE(PlaySound(path, nullptr, SND_FILENAME | SND_NODEFAULT | SND_ASYNC));
    ASSERT_TRUE(WaitForSoundToEnd(SOUND_BOUND_MS));
    const SoundPlayback_t played = GetLastSoundPlayback();
    EXPECT_EQ(played.uSequence, uBefore + 1);
    EXPECT_EQ(played.strPath, path);
    EXPECT_EQ(played.ullFrames, 4000u);
    EXPECT_EQ(played.ullFramesWritten, 4000u);
    EXPECT_TRUE(played.bEnded);
    EXPECT_FALSE(played.bStopped);
    EXPECT_TRUE(g_logLines.empty());

    // A synchronous sound has ended when the call returns.
    ASSERT_TRUE(PlaySound(path, nullptr, SND_FILENAME | SND_SYNC));
    EXPECT_TRUE(GetLastSoundPlayback().bEnded);
    EXPECT_EQ(GetLastSoundPlayback().uSequence, uBefore + 2);
}

TEST_F(SoundTest, DamagedFilesAndMissingDevicesAreSilentWithOneLogLine)
{
    WaveLayout layout;
    const std::string good = MakeWave(layout);
    const unsigned uBefore = GetLastSoundPlayback().uSequence;
    struct Case
    {
        const char* name;
        std::string bytes;
    } const cases[] = {
        {"truncated.wav", good.substr(0, good.size() / 2)},
        {"garbage.wav", std::string(200, '\x55')},
        {"empty.wav", ""},
    };
    for (const Case& c : cases)
    {
        g_logLines.clear();
        EXPECT_FALSE(PlaySound(Write(c.name, c.bytes), nullptr, SND_FILENAME | SND_ASYNC)) << c.name;
        ASSERT_EQ(g_logLines.size(), 1u) << c.name;
        EXPECT_NE(g_logLines[0].find(c.name), std::string::npos) << g_logLines[0];
    }
    g_logLines.clear();
    EXPECT_FALSE(PlaySound(m_folder.Path().string().append("/missing.wav").c_str(), nullptr,
                           SND_FILENAME | SND_ASYNC));
    EXPECT_EQ(g_logLines.size(), 1u);

    const CString path = Write("good.wav", good);
    SetSoundDevice("zolt_no_such_device");
    g_logLines.clear();
    EXPECT_FALSE(PlaySound(path, nullptr, SND_FILENAME | SND_ASYNC));
    ASSERT_EQ(g_logLines.size(), 1u);
    EXPECT_NE(g_logLines[0].find("zolt_no_such_device"), std::string::npos) << g_logLines[0];
    EXPECT_EQ(GetLastSoundPlayback().uSequence, uBefore);

    // Without a file name nothing but files is played.
    g_logLines.clear();
    EXPECT_FALSE(PlaySound("SystemAsterisk", nullptr, SND_ASYNC));
    EXPECT_EQ(g_logLines.size(), 1u);
    EXPECT_TRUE(PlaySound(nullptr, nullptr, SND_SYNC));
}
} // namespace
