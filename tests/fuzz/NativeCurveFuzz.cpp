#include <memory>
#include <string_view>

#include "data/Curve.h"
#include "files/GraphReader.h"
#include "foundation/StringStream.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NativeFileSeeds.h"

// The native curve readers of every version, each handed the stream after the owner and kind
// lines; a reader refuses a kind line not its own before it reads anything.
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
                    const LONGLONG llBody = stream.GetPosition();
                    for (const auto read : {&CGraphReader::ReadNativeCurve, &CGraphReader::ReadNativeCurveV2,
                                            &CGraphReader::ReadNativeCurveV1})
                    {
                        stream.Seek(llBody, 0);
                        const std::unique_ptr<CCurve> pCurve((reader.*read)(&stream, kind));
                    }
                });
    return 0;
}

std::vector<FuzzSeed_t> FuzzSeeds()
{
    return NativeCurveSeeds();
}
