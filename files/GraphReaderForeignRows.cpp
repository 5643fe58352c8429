#include <span>

#include "files/GraphReader.h"

namespace
{
// Selvik, Shimadzu, Quartz, Nanonics, Anfatec and ApeResearch files.
constexpr _sGraphFileReaderRow_t INSTRUMENT_READERS[] = {
    {23, &CGraphReader::ReadSelvikLaboratoryFile}, {24, &CGraphReader::ReadShimadzuFile},
    {25, &CGraphReader::ReadQuartzFile},           {27, &CGraphReader::ReadNanonicsFile},
    {28, &CGraphReader::ReadAnfatecFile},          {29, &CGraphReader::ReadApeResearchFile},
};

// SPIZ and SPECS image files.
constexpr _sGraphFileReaderRow_t BINARY_HEADER_READERS[] = {
    {32, &CGraphReader::ReadNanoscopeIIIaFile},
    {34, &CGraphReader::ReadSpecsFile},
};

// "/0/data" dumps and "!!hSize" text images.
constexpr _sGraphFileReaderRow_t TEXT_DUMP_READERS[] = {
    {48, &CGraphReader::ReadDataKeyTextFile},
    {49, &CGraphReader::ReadHSizeTextFile},
};

// TopoMetrix and SPMLab images.
constexpr _sGraphFileReaderRow_t TOPOMETRIX_READERS[] = {
    {54, &CGraphReader::ReadTopoMetrixFile},
    {55, &CGraphReader::ReadSpmLabFile},
};

// BCR files and channel-labelled text matrices.
constexpr _sGraphFileReaderRow_t MATRIX_TEXT_READERS[] = {
    {26, &CGraphReader::ReadBcrFile},
    {38, &CGraphReader::ReadChannelTextFile},
};

// Gaussian cube volumes.
constexpr _sGraphFileReaderRow_t VOLUME_READERS[] = {
    {75, &CGraphReader::ReadGaussianCubeFile},
};

// ImageSXM stacks and fixed-header images of 16-bit values.
constexpr _sGraphFileReaderRow_t INT16_IMAGE_READERS[] = {
    {81, &CGraphReader::ReadInt16StackFile},
    {85, &CGraphReader::ReadRawInt16File},
};

// Grey bitmaps.
constexpr _sGraphFileReaderRow_t BITMAP_READERS[] = {
    {78, &CGraphReader::ReadBitmapFile},
};

// Calculated grids.
constexpr _sGraphFileReaderRow_t GRID_TEXT_READERS[] = {
    {61, &CGraphReader::ReadCalculatedGridFile},
};

// NT-MDT MDT files and text exports.
constexpr _sGraphFileReaderRow_t NTMDT_TEXT_READERS[] = {
    {22, &CGraphReader::ReadNtMdtFile},
    {44, &CGraphReader::ReadNtMdtAsciiFile},
};

// STM_IMG images and MOV_IMG movies.
constexpr _sGraphFileReaderRow_t SYM_HEADER_READERS[] = {
    {59, &CGraphReader::ReadStmImgFile},
    {58, &CGraphReader::ReadMovImgFile},
};

// Oxford Instruments images and curves.
constexpr _sGraphFileReaderRow_t OXFORD_READERS[] = {
    {56, &CGraphReader::ReadOxfordInstrumentsImageFile},
    {57, &CGraphReader::ReadOxfordFile},
};

// Lithography programs saved as text.
constexpr _sGraphFileReaderRow_t LITHOGRAPHY_TEXT_READERS[] = {
    {80, &CGraphReader::ReadLithographyScriptFile},
};

// Nanoscope files of a binary header.
constexpr _sGraphFileReaderRow_t DI_BINARY_READERS[] = {
    {65, &CGraphReader::ReadDiFile},
};

// DD spectroscopy grids and CITSIMG files.
constexpr _sGraphFileReaderRow_t SPECTROSCOPY_GRID_READERS[] = {
    {73, &CGraphReader::ReadDdFile},
    {71, &CGraphReader::ReadCitsImgFile},
};

// JEOL curves, AIST images and curves, Asylum Research waves.
constexpr _sGraphFileReaderRow_t CURVE_AND_CHAIN_READERS[] = {
    {35, &CGraphReader::ReadJeolFile},
    {50, &CGraphReader::ReadAistScanFile},
    {51, &CGraphReader::ReadAistCurveFile},
    {83, &CGraphReader::ReadAsylumFile},
};

// Every table above, one line each.
// clang-format off
constexpr std::span<const _sGraphFileReaderRow_t> READER_TABLES[] = {
    INSTRUMENT_READERS,
    BINARY_HEADER_READERS,
    TEXT_DUMP_READERS,
    TOPOMETRIX_READERS,
    MATRIX_TEXT_READERS,
    VOLUME_READERS,
    INT16_IMAGE_READERS,
    BITMAP_READERS,
    GRID_TEXT_READERS,
    NTMDT_TEXT_READERS,
    SYM_HEADER_READERS,
    OXFORD_READERS,
    LITHOGRAPHY_TEXT_READERS,
    DI_BINARY_READERS,
    SPECTROSCOPY_GRID_READERS,
    CURVE_AND_CHAIN_READERS,
};
// clang-format on
} // namespace

GraphFileReader_t CGraphReader::FindForeignReader(int iFormatIndex)
{
    for (const std::span<const _sGraphFileReaderRow_t> rows : READER_TABLES)
        for (const _sGraphFileReaderRow_t& row : rows)
            if (row.iFormatIndex == iFormatIndex)
                return row.pReader;
    return nullptr;
}
