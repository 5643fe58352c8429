#include <memory>
#include <string_view>

#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "foundation/StringStream.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NativeFileSeeds.h"

// The native image reader, handed the stream after the owner and kind lines as the native-file
// reader does, then the palette of the header as every image read gets it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size)
{
    static const CGraphReader reader;
    CStringStream stream(CString(std::string_view(reinterpret_cast<const char*>(pData), size)));
    ReadWatched(size,
                [&]
                {
                    CString owner;
                    CString kind;
                    if (!stream.ReadString(owner) || !stream.ReadString(kind))
                        return;
                    const std::unique_ptr<CImageSTM> pImage(reader.ReadNativeImage(&stream));
                    if (pImage)
                        pImage->LoadPaletteFromHeader(false, nullptr);
                });
    return 0;
}

std::vector<FuzzSeed_t> FuzzSeeds()
{
    return NativeImageSeeds();
}
