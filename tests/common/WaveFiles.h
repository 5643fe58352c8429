#pragma once

#include <cstdint>
#include <string>

// RIFF WAVE files made up by the tests, byte by byte from the format.
struct WaveLayout
{
    std::uint16_t wFormatTag = 1;
    std::uint16_t wChannels = 1;
    std::uint32_t dwSamplesPerSec = 8000;
    std::uint16_t wBitsPerSample = 16;
    // 0: channels x bytes per sample, as it must be.
    std::uint16_t wBlockAlign = 0;
    std::uint32_t dwFrames = 800;
};

inline void AppendLittleEndian(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline std::string WaveChunk(const char* id, const std::string& body)
{
    std::string chunk(id, 4);
    AppendLittleEndian(chunk, static_cast<std::uint32_t>(body.size()), 4);
    chunk += body;
    if (body.size() % 2)
        chunk.push_back('\0');
    return chunk;
}

inline std::string WaveFormatBody(const WaveLayout& layout)
{
    const std::uint16_t wBlockAlign =
        layout.wBlockAlign ? layout.wBlockAlign
                           : static_cast<std::uint16_t>(layout.wChannels * (layout.wBitsPerSample / 8));
    std::string body;
    AppendLittleEndian(body, layout.wFormatTag, 2);
    AppendLittleEndian(body, layout.wChannels, 2);
    AppendLittleEndian(body, layout.dwSamplesPerSec, 4);
    AppendLittleEndian(body, layout.dwSamplesPerSec * wBlockAlign, 4);
    AppendLittleEndian(body, wBlockAlign, 2);
    AppendLittleEndian(body, layout.wBitsPerSample, 2);
    return body;
}

// Frame i holds the byte i & 0xFF in each of its bytes, so that copies can be checked.
inline std::string WaveSamples(const WaveLayout& layout)
{
    const std::size_t frame = static_cast<std::size_t>(layout.wChannels) * (layout.wBitsPerSample / 8);
    std::string samples;
    for (std::uint32_t i = 0; i < layout.dwFrames; ++i)
        samples.append(frame, static_cast<char>(i & 0xFF));
    return samples;
}

// RIFF, its size, WAVE and the chunks as given.
inline std::string RiffWave(const std::string& chunks)
{
    std::string bytes = "RIFF";
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(chunks.size() + 4), 4);
    return bytes + "WAVE" + chunks;
}

// A file as a sound editor writes it.
inline std::string MakeWave(const WaveLayout& layout)
{
    return RiffWave(WaveChunk("fmt ", WaveFormatBody(layout)) + WaveChunk("data", WaveSamples(layout)));
}
