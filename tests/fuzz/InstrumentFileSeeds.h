#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/AistBytes.h"
#include "files/ForeignBytes.h"
#include "files/NtMdtBytes.h"
#include "fuzz/FuzzTarget.h"

// Seeds of the instruments' files that the format table reads with its own readers, and the
// sibling files some of them open beside their input, written once so that those paths run too.
namespace instrument_seeds
{
// The input's own name is "input": a Selvik header takes its data from "indat"; a Park image list
// names "park.dat".
inline void WriteSiblings(const std::filesystem::path& folder)
{
    using namespace foreign_bytes;
    const auto Write = [&folder](const char* pszName, const std::string& bytes)
    {
        std::ofstream out(folder / pszName, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    Write("indat", Le16(1) + Le16(2) + Le16(3) + Le16(4));
    Write("a.int", Le32(1) + Le32(2) + Le32(3) + Le32(4));
    Write("b.int", Le32(5) + Le32(6) + Le32(7) + Le32(8));
    Write("park.dat", Be16(1) + Be16(2) + Be16(3) + Be16(4));
}

inline std::vector<FuzzSeed_t> Seeds()
{
    using namespace foreign_bytes;
    std::vector<FuzzSeed_t> seeds;
    seeds.push_back({"selvik",
                     ":STM data\r\nformat version\r\n1\r\n:data volume(x*y)\r\n2 2\r\n"
                     ":x_data -> unit; start; end; log flag\r\nnm\r\n0 10 0\r\n"
                     ":z_data -> unit; max; mini; (max; mini)(before conversion); log flag\r\n"
                     "nm\r\n5 -5 0.5 -5 0\r\n:stm voltage; current; scan time; accum\r\n1 2 3 4\r\n"});
    seeds.push_back(
        {"shimadzu", "Shimadzu SPM File\r\nSizeX: 1 nm\r\nSizeZ: 2 nA\r\nPixelsX: 2\r\nPixelsY: 2\r\n"
                     "PixelsZ: 10\r\n\x1B\r\n" +
                         Le16(1) + Le16(2) + Le16(3) + Le16(4)});
    std::string quartz(264, '\0');
    quartz.replace(0, 4, LeFloat(4.1F));
    quartz.replace(6, 4, Le16(2) + Le16(1));
    quartz.replace(30, 4, Le32(100));
    quartz.replace(40, 2, Le16(2));
    seeds.push_back({"quartz", quartz + Le16(1) + Le16(2) + quartz + Le16(3) + Le16(4)});
    std::string nanonics = "NAN File\r\n-Start Header- \r\nDataLength = 40,\r\nHeaderLength = 128,\r\n"
                           "WSF=2,ReF=2,ReS=2,FAD=1,comment=[a\r\nb]";
    nanonics.resize(128, ' ');
    std::string block = "CHN=Z\nCHU=nm\nCMX=3\nCMN=-1\n";
    block.resize(24, ' ');
    for (int i = 0; i < 8; ++i)
        block += Reversed(Le16(static_cast<unsigned>(i)));
    seeds.push_back({"nanonics", nanonics + block});
    seeds.push_back({"anfatec", "\r\n;ANFATEC Parameterfile\r\nXScanRange : 1\r\nXPhysUnit  : nm\r\n"
                                "xPixel     : 2\r\nyPixel     : 2\r\nFileName : a.int\r\nCaption  : A\r\n"
                                "Scale    : 1\r\nPhysUnit : nm\r\nFileName : b.int\r\nCaption  : B\r\n"
                                "Scale    : 2\r\nPhysUnit : 1\r\n"});
    std::string ape(274, '\0');
    ape.replace(28, 2, Le16(0xFFFD));
    ape.replace(182, 4, Le32(10));
    ape.replace(216, 4, Le32(3));
    ape.replace(234, 6, "APERES");
    for (int i = 0; i < 18; ++i)
        ape += LeFloat(static_cast<float>(i));
    seeds.push_back({"ape-research", ape});
    std::string spiz(176, '\0');
    spiz.replace(0, 4, "SPIZ");
    spiz.replace(24, 4, Le32(176));
    spiz.replace(152, 24, LeDouble(1.0) + LeDouble(1.0) + LeDouble(0.5));
    seeds.push_back({"spiz", spiz + Le16(1) + Le16(2) + Le16(3) + Le16(4)});
    // Two images of 1 x 2 samples, at blocks 3 and 5.
    std::string specs = Le16(1) + Le32(3) + Le16(2) + Le32(5) + Le16(0) + Le32(0);
    for (std::size_t at : {384U, 640U})
    {
        std::string block(128, '\0');
        block.replace(4, 4, Le16(1) + Le16(2));
        block.replace(30, 2, Le16(1));
        block.replace(110, 4, Le16(100) + Le16(50));
        specs.resize(at, '\0');
        specs += block + Le16(5) + Le16(0xFFFF);
    }
    seeds.push_back({"specs", specs});
    seeds.push_back({"data-dump", "/0/data/unit-xy=m\n/0/data/xreal=1e-6\n/0/data/xres=2\n/0/data/yres=1\n"
                                  "/0/data=\n\x01" +
                                      LeDouble(1.5) + LeDouble(-2.0)});
    seeds.push_back({"hsize-text", "!!hSize 75\r\nRows 2\r\nCols 2\r\nScanRange 50 A\r\nActualZMonGain 2\r\n"
                                   "ZPiezoAPerV 4\r\n1 2\r\n3 4\r\n"});
    std::string topoMetrix = "#R4.0\r\n";
    topoMetrix.replace(4, 3, "500\r\n\r\n\r\n");
    topoMetrix.resize(406, '\0');
    topoMetrix += Le32(2) + Le32(2) + Le16(100) + Le16(0) + LeFloat(0.0F) + LeFloat(3.0F) + LeFloat(0.0F) +
                  LeFloat(3.0F) + LeFloat(1.0F) + LeFloat(0.0F);
    topoMetrix.resize(450, '\0');
    topoMetrix += "nm";
    topoMetrix.resize(500, '\0');
    seeds.push_back({"topometrix", topoMetrix + Le16(1) + Le16(2) + Le16(3) + Le16(4)});
    std::string spmLab = "#R5.0\r\n";
    spmLab.resize(604, '\0');
    spmLab += Le32(2) + Le32(2) + std::string(4, '\0') + LeDouble(0.0) + LeDouble(2.0) + LeDouble(0.0) +
              LeDouble(2.0) + LeDouble(0.5);
    spmLab.resize(672, '\0');
    spmLab += "nm";
    spmLab.resize(3144, '\0');
    seeds.push_back({"spmlab", spmLab + Le16(1) + Le16(2) + Le16(3) + Le16(4)});
    std::string bcr = "fileformat = bcrf\nxpixels = 2\nypixels = 1\nbit2nm = 0.5\nintelmode = 1\n";
    bcr.resize(2048, '\0');
    seeds.push_back({"bcr", bcr + LeFloat(1.0F) + LeFloat(2.0F)});
    seeds.push_back({"channel-text",
                     "# \xD0\x9A\xD0\xB0\xD0\xBD\xD0\xB0\xD0\xBB: Z\nX: 1 \xC2\xB5m\nY: 2 nm\nZ: nm\n"
                     "1 2\n3 4\n"});
    seeds.push_back({"gaussian-cube", "Gaussian Cube" + std::string(243, ' ') +
                                          "\ncomment\n1 0.0 0.0 0.0\n"
                                          "2 0.2 0.0 0.0\n1 0.0 0.2 0.0\n2 0.0 0.0 0.2\n6 0.0 0.1 0.1 0.1\n"
                                          "1.5 -2 3e-1 x\n"});
    std::string fixedHeader(512, '\0');
    fixedHeader.replace(2, 4, Le16(2) + Le16(2));
    fixedHeader.replace(40, 4, LeFloat(2.0F));
    fixedHeader.replace(150, 6, "SYM_95");
    fixedHeader.replace(264, 4, LeFloat(10.0F));
    seeds.push_back({"fixed-header", fixedHeader + Le16(1) + Le16(2) + Le16(3) + Le16(4)});
    std::string sxm = Le16(2) + Le16(2) + Le16(2);
    sxm.resize(16, '\0');
    sxm += Le16(1) + Le16(2) + Le16(3) + Le16(4) + Le16(5) + Le16(6) + Le16(7) + Le16(9);
    std::string sxmTrailer(3790, '\0');
    sxmTrailer[38] = 3;
    sxmTrailer.replace(74, 12, LeFloat(1.0F) + LeFloat(2.0F) + Le16(100) + Le16(50));
    sxmTrailer.replace(150, 4, "Tip:");
    sxmTrailer.replace(750, 4, "W 12");
    sxmTrailer.replace(2456, 3, "a\x81z");
    seeds.push_back({"image-sxm", sxm + sxmTrailer});
    // A grey bitmap of 2 x 2 pixels of 8 bits and its palette of two levels.
    const std::string bitmapInfo = Le32(40) + Le32(2) + Le32(2) + Le16(1) + Le16(8) + Le32(0) + Le32(8) +
                                   Le32(0) + Le32(0) + Le32(2) + Le32(0);
    seeds.push_back({"grey-bitmap", "BM" + Le32(70) + Le32(0) + Le32(62) + bitmapInfo + Le32(0x101010) +
                                        Le32(0x202020) + std::string("\0\x01\0\0\x01\0\0\0", 8)});
    // A calculated grid of two columns of two values.
    seeds.push_back({"calculated-grid",
                     "#             - G R I D  2 D -                Quenby Velmar, November 1998\n"
                     "0 0 1\n0 1 2\n\n1 0 3\n1 1 4\n\n\n"});
    seeds.push_back({"ntmdt-ascii", "File Format = ASCII\r\nNX = 2\r\nNY = 2\r\nUnit X = Angstrom\r\n"
                                    "Scale Data = 0,5\r\nScale = 2\r\nStart of Data:\r\n1\t2\r\n3\t\t4\r\n"});
    std::string stmImg(512, '\0');
    stmImg.replace(0, 7, "STM_IMG");
    stmImg.replace(10, 4, Le16(2) + Le16(2));
    stmImg.replace(36, 4, LeFloat(2.0F));
    stmImg.replace(57, 1, "2");
    stmImg.replace(146, 5, "OTHER");
    stmImg.replace(260, 4, LeFloat(8.0F));
    seeds.push_back({"stm-img", stmImg + Le16(1) + Le16(2) + Le16(3) + Le16(4)});
    // Oxford Instruments: an image of 1 x 2 samples and a curve of 2 points, each with its records.
    std::string oxford(1292, '\0');
    oxford.replace(0, 18, "Oxford Instruments");
    oxford.replace(1048, 8, Le32(1) + Le32(2));
    oxford.replace(1084, 4, Le32(2));
    oxford.replace(1288, 4, Le32(0));
    const auto record = [](const std::string& text)
    { return Le32(static_cast<std::uint32_t>(text.size())) + text; };
    std::string oxfordImage = oxford;
    oxfordImage.replace(48, 10, "STM Image\n");
    seeds.push_back({"oxford-image", oxfordImage + Le16(1) + Le16(2) + "TAIL" + record("No. Lines: 1") +
                                         record("No. Points/Line: 2") + record("Scan Area: 5 nm x 5 nm") +
                                         record("Tip Bias: 2 V") + record("Z Min Value: 0 (nm), 2 (nm)") +
                                         record("ADC (Z) Min: 0 to 10")});
    seeds.push_back({"oxford-curve", oxford + Le16(1) + Le16(2) + "TAIL" +
                                         record("Capture Type: Spectroscopy Current-Voltage") +
                                         record("No. Points: 2") + record("Voltage Start: -1 to 1") +
                                         record("Y Min Value: 0 to 1") + record("ADC (Y) Min: 0 to 4")});
    seeds.push_back({"lithography-text", "// a line\nbegin\nline(end = (1, 2))\nend"});
    // A Nanoscope file of a binary header: a height scale and one image of 1 x 2 samples.
    std::string diBinary(6808, '\0');
    diBinary.replace(0, 4, Le32(1320540));
    diBinary[6] = 'H';
    diBinary.replace(191, 4, Le32(2));
    diBinary.replace(197, 4, Le32(1));
    std::string heightScale = "@Z scale Height";
    heightScale.resize(19 + 31, ' ');
    diBinary.replace(300, heightScale.size() + 8, heightScale + LeDouble(3.0));
    diBinary.replace(1393, 4, Le32(1200));
    diBinary.replace(6804, 4, LeFloat(250.0F));
    seeds.push_back({"di-binary", diBinary + Le16(1) + Le16(5)});
    // A DD grid of four records of one 16-bit point each.
    std::string ddRecord(656, '\0');
    ddRecord.replace(0, 2, "DD");
    ddRecord.replace(40, 8, Le32(2) + Le32(1));
    ddRecord.replace(400, 2, Le16(0x3333));
    ddRecord.replace(528, 4, Le16(0x3333) + Le16(2));
    ddRecord.replace(548, 8, LeDouble(1.0));
    std::string dd;
    for (unsigned i = 0; i < 4; ++i)
        dd += ddRecord + Le16(i);
    seeds.push_back({"dd", dd});
    // A CITSIMG file of 2 x 2 with frames of one bias point.
    std::string citsImg(4096, '\0');
    citsImg.replace(0, 7, "CITSIMG");
    citsImg.replace(10, 4, Le16(2) + Le16(2));
    citsImg.replace(2206, 2, Le16(1));
    for (unsigned i = 0; i < 8; ++i)
        citsImg += Le16(i * 3);
    seeds.push_back({"cits-img", citsImg});
    // A MOV_IMG movie of two frames of 2 x 2.
    std::string movImg(512, '\0');
    movImg.replace(0, 7, "MOV_IMG");
    movImg.replace(10, 4, Le16(2) + Le16(2));
    movImg.replace(20, 4, Le16(9) + Le16(1));
    movImg.replace(324, 2, Le16(2));
    movImg.replace(336, 10, "05-03-2001");
    for (unsigned i = 1; i <= 8; ++i)
        movImg += Le16(i);
    seeds.push_back({"mov-img", movImg});
    // An NT-MDT file of a scanned frame and an MDA frame of floats, each 2 x 1.
    seeds.push_back(
        {"ntmdt", ntmdt_bytes::MdtFile(1, {ntmdt_bytes::ScannedFrame(2, 1, {1, 2}),
                                           ntmdt_bytes::MdaFrame(ntmdt_bytes::FloatMda(2, 1, {1, 2}))})});
    // A JEOL curve of two points.
    std::string jeol(6090, '\0');
    jeol.replace(0, 4, Le32(500));
    jeol.replace(82, 2, Le16(2));
    seeds.push_back({"jeol", jeol + LeFloat(1) + LeFloat(2) + LeFloat(-1) + LeFloat(1)});
    // AIST: an image of 1 x 2 and a curve of 2 points.
    aist_bytes::Raster_t raster;
    raster.columns = 1;
    raster.pixels = {1, 2};
    seeds.push_back(
        {"aist-scan", aist_bytes::ImageFile(aist_bytes::Block("raster", aist_bytes::RasterBody(raster)))});
    seeds.push_back({"aist-curve", aist_bytes::CurveFile(aist_bytes::Block(
                                       "curve", aist_bytes::CurveBody("c", 2, {-1, 1}, {3, 4})))});
    // Asylum Research waves: a force file of two columns of 2 floats, a profile of 2 floats.
    std::string force(384, '\0');
    force.replace(0, 2, Le16(5));
    force.replace(4, 4, Le32(384 - 64 + 16));
    force.replace(80, 2, Le16(2));
    force.replace(132, 8, Le32(2) + Le32(2));
    seeds.push_back({"asylum-force", force + LeFloat(0) + LeFloat(1) + LeFloat(5) + LeFloat(6) + " Force"});
    std::string profile(200, '\0');
    profile.replace(0, 6, Le16(2) + Le32(208));
    profile.replace(16, 2, Le16(2));
    profile.replace(22, 11, "SectionWave");
    profile.replace(58, 4, Le32(2));
    seeds.push_back({"asylum-profile", profile + LeFloat(3) + LeFloat(4)});
    return seeds;
}

// The seeds whose rows build their data set through the 3D view's builder, which the fuzz
// target registers.
inline bool NeedsIsoSurfaceBuilder(const FuzzSeed_t& seed)
{
    return seed.strName == "gaussian-cube";
}

// The seeds whose rows fill spectroscopy imaging data sets, whose builder the fuzz target
// registers.
inline bool NeedsDataSetBuilder(const FuzzSeed_t& seed)
{
    return seed.strName == "dd" || seed.strName == "cits-img";
}
} // namespace instrument_seeds
