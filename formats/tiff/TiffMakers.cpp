#include "formats/tiff/TiffMakers.h"

#include <atomic>

namespace
{
const TiffMakerReaders_t NONE_REGISTERED;
std::atomic<const TiffMakerReaders_t*> g_pReaders{nullptr};
} // namespace

const TiffMakerReaders_t& GetTiffMakerReaders()
{
    const TiffMakerReaders_t* pReaders = g_pReaders.load();
    return pReaders ? *pReaders : NONE_REGISTERED;
}

void SetTiffMakerReaders(const TiffMakerReaders_t* pReaders)
{
    g_pReaders.store(pReaders);
}
