#include <memory>
#include <string_view>

#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "foundation/StringStream.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NativeFileSeeds.h"

// The ASCII matrix, labelled matrix and XYZ readers, each handed the stream after the owner and
// kind lines as the native-file reader does, whatever the kind line says.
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
                    const LONGLONG llData = stream.GetPosition();
                    for (int reading = 0; reading < 3; ++reading)
                    {
                        stream.Seek(llData, 0);
                        const std::unique_ptr<CImageSTM> pImage(
                            reading == 2 ? reader.ReadAsciiXYZ(&stream)
                                         : reader.ReadAsciiMatrix(&stream, reading == 1));
                        if (pImage)
                            pImage->LoadPaletteFromHeader(false, nullptr);
                    }
                });
    return 0;
}

std::vector<FuzzSeed_t> FuzzSeeds()
{
    return NativeAsciiSeeds();
}
