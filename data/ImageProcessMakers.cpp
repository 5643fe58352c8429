#include "data/ImageProcessMakers.h"

#include <array>
#include <atomic>

#include "platform/win/LogSink.h"

namespace
{
constexpr std::array<const char*, IMAGE_PROCESS_COUNT> PROCESS_NAMES = {
    "Rotate",           "Mirror image",     "Derivate",       "Reverse image",     "Flatten simple",
    "Equalize",         "Filter cosine",    "Image to curve", "Image redimension", "Matrix convolution",
    "Polygon region",   "Auto-correlation", "Smooth image",   "Radial average",    "Plane fit",
    "Flatten substrate"};
// A process added without a name would log an empty one.
static_assert(PROCESS_NAMES.back() != nullptr);

std::array<std::atomic<ImageProcessMaker>, IMAGE_PROCESS_COUNT> s_makers{};

bool IsProcess(_eImageProcess process)
{
    return process >= 0 && process < IMAGE_PROCESS_COUNT;
}
} // namespace

const char* GetImageProcessName(_eImageProcess process)
{
    return IsProcess(process) ? PROCESS_NAMES[process] : "";
}

void SetImageProcessMaker(_eImageProcess process, ImageProcessMaker maker)
{
    if (IsProcess(process))
        s_makers[process].store(maker, std::memory_order_release);
}

ImageProcessMaker GetImageProcessMaker(_eImageProcess process)
{
    return IsProcess(process) ? s_makers[process].load(std::memory_order_acquire) : nullptr;
}

CGraph* RunImageProcess(_eImageProcess process, CImageSTM* pImage, const ImageProcessArguments_t& arguments,
                        bool bShowProgress)
{
    const ImageProcessMaker maker = GetImageProcessMaker(process);
    if (!maker)
    {
        LogMessage("[RunImageProcess] The image process \"%s\" is not available",
                   GetImageProcessName(process));
        return nullptr;
    }
    return pImage ? maker(pImage, arguments, bShowProgress) : nullptr;
}
