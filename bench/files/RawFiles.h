#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/win/SafeSave.h"

// The yardsticks of the file readers and writers: the same bytes read and written with the C
// library, and saved through the same temporary file and rename as the program's saves.

// size bytes of the file read into pBuffer.
inline bool ReadRawFile(const std::string& path, char* pBuffer, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    const bool bRead = std::fread(pBuffer, 1, size, file) == size;
    std::fclose(file);
    return bRead;
}

// The whole file into new memory, as a reader that builds its data must.
inline bool ReadRawFileIntoNewMemory(const std::string& path, std::size_t size)
{
    std::unique_ptr<char[]> buffer(new char[size]);
    const bool bRead = ReadRawFile(path, buffer.get(), size);
    benchmark::DoNotOptimize(buffer.get());
    return bRead;
}

inline std::string ReadWholeFile(const std::string& path, std::size_t size)
{
    std::string bytes(size, '\0');
    return ReadRawFile(path, bytes.data(), size) ? bytes : std::string();
}

inline bool WriteRawFile(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool bWritten = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && bWritten;
}

inline bool SaveRawFile(const std::string& path, const std::string& bytes)
{
    return SaveThroughTemporaryFile(CString(path.c_str()), [&](const CString& temporaryPath)
                                    { return WriteRawFile(temporaryPath.StdString(), bytes); });
}

// Runs the operation as the measured work of each iteration and its yardstick right after it,
// outside the measured time, so that both meet the same load. Counters: the yardstick's
// milliseconds and the ratio of the operation's time to the yardstick's.
template <class TOperation, class TYardstick>
void MeasureAgainstYardstick(benchmark::State& state, TOperation operation, TYardstick yardstick)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration operationTime{};
    Clock::duration yardstickTime{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        if (!operation())
        {
            state.SkipWithError("the operation failed");
            return;
        }
        operationTime += Clock::now() - start;
        state.PauseTiming();
        const Clock::time_point yardstickStart = Clock::now();
        const bool bYardstick = yardstick();
        yardstickTime += Clock::now() - yardstickStart;
        state.ResumeTiming();
        if (!bYardstick)
        {
            state.SkipWithError("the yardstick failed");
            return;
        }
    }
    const double yardstickSeconds = std::chrono::duration<double>(yardstickTime).count();
    state.counters["yardstick_ms"] = 1000.0 * yardstickSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = std::chrono::duration<double>(operationTime).count() / yardstickSeconds;
}
