#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/DamagedInputs.h"
#include "fuzz/FuzzTarget.h"

// Replays a fuzz target without libFuzzer: its seeds, then every file of each folder given, in
// name order, each once. A fault ends the program through the sanitizers or the allocation watch,
// after the line naming the input. With --damaged-seeds first, each seed is also replayed damaged:
// cut short and with its fields overwritten. With --write-seeds FOLDER the seeds are written there
// instead, to start the fuzzer's corpus.
namespace
{
constexpr std::size_t DAMAGES = 40;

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
    int iFirstFolder = 1;
    const bool bDamaged = argc > 1 && std::strcmp(argv[1], "--damaged-seeds") == 0;
    if (bDamaged)
        ++iFirstFolder;
    int nReplayed = 0;
    for (const FuzzSeed_t& seed : FuzzSeeds())
    {
        Replay("seed " + seed.strName, seed.bytes);
        ++nReplayed;
        if (!bDamaged)
            continue;
        // A few dozen of each kind a seed, so that the replay of some hundred seeds stays short.
        for (std::size_t length :
             damaged_inputs::Spread(damaged_inputs::CutLengths(seed.bytes.size()), DAMAGES))
        {
            Replay("seed " + seed.strName + " cut at " + std::to_string(length),
                   seed.bytes.substr(0, length));
            ++nReplayed;
        }
        const std::vector<std::string> damaged =
            damaged_inputs::Spread(damaged_inputs::FieldDamages(seed.bytes), DAMAGES);
        for (std::size_t k = 0; k < damaged.size(); ++k)
        {
            Replay("seed " + seed.strName + " damage " + std::to_string(k), damaged[k]);
            ++nReplayed;
        }
        const std::vector<std::string> flipped = damaged_inputs::ByteFlips(seed.bytes, DAMAGES);
        for (std::size_t k = 0; k < flipped.size(); ++k)
        {
            Replay("seed " + seed.strName + " flips " + std::to_string(k), flipped[k]);
            ++nReplayed;
        }
    }
    for (int i = iFirstFolder; i < argc; ++i)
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
