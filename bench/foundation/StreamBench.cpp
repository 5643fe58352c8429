#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "bench/files/BenchFolder.h"
#include "foundation/StringStream.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr std::size_t TEXT_FILE_SIZE = 100u * 1000u * 1000u;
constexpr int LINE_BUFFER = 256;

// Text lines of 20 to 120 bytes, as the readers' header and table files have them.
std::string MakeText(std::size_t size)
{
    std::string text;
    text.reserve(size + 128);
    std::uint32_t state = 2463534242u;
    while (text.size() < size)
    {
        state = state * 1664525u + 1013904223u;
        const int length = 20 + static_cast<int>((state >> 16) % 101);
        for (int i = 0; i < length - 1; ++i)
            text += static_cast<char>(' ' + (i * 7 + static_cast<int>(state >> 24)) % 95);
        text += '\n';
    }
    return text;
}

// The 100 MB file, written once into a private folder and removed when the program ends.
class CBenchFile
{
public:
    CBenchFile()
    {
        if (!m_folder.IsValid())
            return;
        m_path = m_folder.PathOf("lines.txt");
        const std::string text = MakeText(TEXT_FILE_SIZE);
        std::FILE* file = std::fopen(m_path.c_str(), "wb");
        if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size())
            m_path.clear();
        if (file)
            std::fclose(file);
        m_size = text.size();
    }

    const std::string& Path() const { return m_path; }
    std::size_t Size() const { return m_size; }

private:
    CBenchFolder m_folder;
    std::string m_path;
    std::size_t m_size = 0;
};

const CBenchFile& BenchFile()
{
    static const CBenchFile file;
    return file;
}

void ZoltStreamReadLine(benchmark::State& state)
{
    const CBenchFile& file = BenchFile();
    char buffer[LINE_BUFFER];
    for (auto _ : state)
    {
        CZoltStream stream;
        if (!stream.Open(CString(file.Path().c_str())))
        {
            state.SkipWithError("cannot open the text file");
            return;
        }
        std::size_t lines = 0;
        while (stream.ReadLine(buffer, LINE_BUFFER - 1))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.Size()));
}
BENCHMARK(ZoltStreamReadLine)->Unit(benchmark::kMillisecond);

void ZoltStreamReadString(benchmark::State& state)
{
    const CBenchFile& file = BenchFile();
    CString line;
    for (auto _ : state)
    {
        CZoltStream stream;
        if (!stream.Open(CString(file.Path().c_str())))
        {
            state.SkipWithError("cannot open the text file");
            return;
        }
        std::size_t lines = 0;
        while (stream.ReadString(line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.Size()));
}
BENCHMARK(ZoltStreamReadString)->Unit(benchmark::kMillisecond);

void Fgets(benchmark::State& state)
{
    const CBenchFile& file = BenchFile();
    char buffer[LINE_BUFFER];
    for (auto _ : state)
    {
        std::FILE* stream = std::fopen(file.Path().c_str(), "rb");
        if (!stream)
        {
            state.SkipWithError("cannot open the text file");
            return;
        }
        std::size_t lines = 0;
        while (std::fgets(buffer, LINE_BUFFER, stream))
            ++lines;
        std::fclose(stream);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.Size()));
}
BENCHMARK(Fgets)->Unit(benchmark::kMillisecond);

// The byte-at-a-time line reading of the stream interface, which the string stream uses.
void StringStreamReadLine(benchmark::State& state)
{
    const CString text(MakeText(TEXT_FILE_SIZE / 10));
    char buffer[LINE_BUFFER];
    for (auto _ : state)
    {
        CStringStream stream(text);
        std::size_t lines = 0;
        while (stream.ReadLine(buffer, LINE_BUFFER - 1))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.GetLength());
}
BENCHMARK(StringStreamReadLine)->Unit(benchmark::kMillisecond);
} // namespace
