#include "platform/ui/RasterOperations.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr RasterOperation_t RASTER_OPERATIONS[] = {
    {SRCCOPY, RopInput_t::Source, QPainter::CompositionMode_Source},
    {SRCPAINT, RopInput_t::Source, QPainter::RasterOp_SourceOrDestination},
    {SRCAND, RopInput_t::Source, QPainter::RasterOp_SourceAndDestination},
    {SRCINVERT, RopInput_t::Source, QPainter::RasterOp_SourceXorDestination},
    {SRCERASE, RopInput_t::Source, QPainter::RasterOp_SourceAndNotDestination},
    {NOTSRCCOPY, RopInput_t::Source, QPainter::RasterOp_NotSource},
    {NOTSRCERASE, RopInput_t::Source, QPainter::RasterOp_NotSourceAndNotDestination},
    {MERGEPAINT, RopInput_t::Source, QPainter::RasterOp_NotSourceOrDestination},
    {PATCOPY, RopInput_t::Brush, QPainter::CompositionMode_Source},
    {PATINVERT, RopInput_t::Brush, QPainter::RasterOp_SourceXorDestination},
    {DSTINVERT, RopInput_t::Black, QPainter::RasterOp_NotDestination},
    {BLACKNESS, RopInput_t::Black, QPainter::CompositionMode_Source},
    {WHITENESS, RopInput_t::White, QPainter::CompositionMode_Source},
};
} // namespace

const RasterOperation_t* FindRasterOperation(DWORD dwRop)
{
    const auto* pEnd = std::end(RASTER_OPERATIONS);
    const auto* pFound =
        std::find_if(std::begin(RASTER_OPERATIONS), pEnd,
                     [dwRop](const RasterOperation_t& operation) { return operation.dwRop == dwRop; });
    return pFound == pEnd ? nullptr : pFound;
}
