#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/FuzzTarget.h"

// Replays a fuzz target without libFuzzer: its seeds, then every file of each folder given, in
// name order, each once. A fault ends the program through the sanitizers or the allocation watch,
// after the line naming the input. With --write-seeds FOLDER the seeds are written there instead,
// to start the fuzzer's corpus.
namespace
{
void Replay(const std::string& name, const std::string& bytes)
{
    std::printf("%s (%zu bytes)\n", name.c_str(), bytes.size());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

bool WriteSeeds(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const FuzzSeed_t& seed : FuzzSeeds())
    {
        std::ofstream out(folder / ("seed-" + seed.strName), std::ios::binary);
        out.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
        if (!out)
        {
            std::fprintf(stderr, "Cannot write the seed %s into %s\n", seed.strName.c_str(),
                         folder.string().c_str());
            return false;
        }
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write-seeds") == 0)
        return WriteSeeds(argv[2]) ? 0 : 1;
    int nReplayed = 0;
    for (const FuzzSeed_t& seed : FuzzSeeds())
    {
        Replay("seed " + seed.strName, seed.bytes);
        ++nReplayed;
    }
    for (int i = 1; i < argc; ++i)
    {
        std::error_code error;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i], error))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        if (error)
        {
            std::fprintf(stderr, "Cannot list the folder %s: %s\n", argv[i], error.message().c_str());
            return 1;
        }
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& file : files)
        {
            std::ifstream in(file, std::ios::binary);
            Replay(file.string(),
                   std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
            ++nReplayed;
        }
    }
    std::printf("%d inputs replayed without a fault\n", nReplayed);
    return 0;
}
