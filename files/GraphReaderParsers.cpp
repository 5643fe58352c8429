#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "data/Curve.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/NanonisGridParser.h"
#include "files/NanonisScanParser.h"
#include "files/NanonisSpectroscopyParser.h"
#include "files/NanoscopeParser.h"
#include "files/NanosurfParser.h"
#include "files/NetCdfParser.h"
#include "files/OmicronParametersParser.h"
#include "files/OpdParser.h"
#include "files/ParserRegistration.h"
#include "files/RhkStimageParser.h"
#include "files/SisParser.h"
#include "files/TiffDirectories.h"
#include "files/TiffParser.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"

namespace
{
// The byte that ends the text part of a SIS file.
constexpr unsigned char SIS_TEXT_END = 26;
constexpr unsigned SCAN_CHUNK = 4096;
// An RHK page: a 512-byte header of blank-separated fields, then its data.
constexpr LONGLONG RHK_PAGE_HEADER = 512;
constexpr LONGLONG RHK_FIELDS_AT = 32;
constexpr int RHK_SKIPPED_FIELDS = 5;
// No field of the header is longer; a longer run without a blank is not a page header.
constexpr int RHK_FIELD_MAX = 64;

LONGLONG BytesLeft(CCommonStreamInterface* pStream)
{
    return std::max<LONGLONG>(pStream->GetLength() - pStream->GetPosition(), 0);
}

template <class TParser>
std::unique_ptr<TParser> MakeParser(const CGraphReader* pReader, const char* pReaderName,
                                    CGraphReaderContext* pContext)
{
    std::unique_ptr<TParser> pParser = CParserRegistration<TParser>::Make();
    if (!pParser)
        pReader->LogImportNotAvailable(pReaderName, pContext);
    return pParser;
}

bool IsEmptyImage(const CImageSTM* pImage)
{
    return pImage->GetRows() == 0 || pImage->GetColumns() == 0;
}

// Moves the stream just past the first SIS_TEXT_END byte; false when the stream ends first.
bool SkipPastTextEnd(CZoltStream* pStream)
{
    std::vector<unsigned char> chunk(SCAN_CHUNK);
    for (;;)
    {
        const LONGLONG llStart = pStream->GetPosition();
        const unsigned nWanted = static_cast<unsigned>(std::min<LONGLONG>(BytesLeft(pStream), SCAN_CHUNK));
        if (nWanted == 0 || pStream->Read(chunk.data(), nWanted) != nWanted)
            return false;
        const auto end = chunk.begin() + nWanted;
        const auto found = std::find(chunk.begin(), end, SIS_TEXT_END);
        if (found != end)
        {
            const LONGLONG llAfter = llStart + (found - chunk.begin()) + 1;
            return pStream->Seek(llAfter, 0) == llAfter;
        }
    }
}

// Characters up to the next blank, which is read too; false at the end of the stream or for a
// field longer than any header holds.
bool ReadRhkField(CZoltStream* pStream, std::vector<char>* pField)
{
    pField->clear();
    char ch = 0;
    while (pStream->Read(&ch, 1) == 1)
    {
        if (ch == ' ')
            return true;
        if (static_cast<int>(pField->size()) == RHK_FIELD_MAX)
            return false;
        pField->push_back(ch);
    }
    return false;
}

// A field of decimal digits; -1 for anything else.
LONGLONG DecimalField(const std::vector<char>& field)
{
    if (field.empty() || field.size() > 18)
        return -1;
    LONGLONG llValue = 0;
    for (char ch : field)
    {
        if (ch < '0' || ch > '9')
            return -1;
        llValue = llValue * 10 + (ch - '0');
    }
    return llValue;
}

// The images of a TIFF file's directories. Little-endian files give one a directory; big-endian
// files of several are read from their second directory on with the maker's channels, one of a
// single directory from it without them.
int ReadTiffDirectories(const CGraphReader* pReader, CZoltStream* pStream, CTiffParser* pParser,
                        bool bBigEndian, CGraphArray* pGraphs, CGraphReaderContext* pContext)
{
    auto pInfo = std::make_unique<TiffDirectoryInfo_t>();
    if (!ParseTiffDirectories(pStream, pInfo.get(), bBigEndian ? "MM" : "II*", !bBigEndian))
    {
        LogMessage("[CGraphReader::ReadTiffDirectories] No image directory with entries: %s",
                   pContext->m_strFileName.GetString());
        return GRAPH_READ_UNREADABLE;
    }
    const bool bMultiDirectory = bBigEndian && pInfo->m_iDirectories > 1;
    int nImages = 0;
    for (int i = bMultiDirectory ? 1 : 0; i < pInfo->m_iDirectories; ++i)
    {
        CImageSTM* pImage = nullptr;
        bool bVariantMissing = false;
        const int iResult = pParser->ReadTiffImage(pStream, pInfo.get(), i, !bBigEndian, bMultiDirectory,
                                                   &pImage, &bVariantMissing);
        if (iResult == GRAPH_READ_OK && pImage)
        {
            ++nImages;
            if (!pReader->AddGraph(pImage, pGraphs, pContext))
                break;
            continue;
        }
        delete pImage;
        // A directory of a variant not available here leaves the others to be read.
        if (bVariantMissing)
            continue;
        if (bBigEndian)
            return GRAPH_READ_UNREADABLE;
        if (iResult != GRAPH_READ_UNREADABLE)
            return iResult;
    }
    // A file none of whose directories gives an image is refused.
    return nImages > 0 ? GRAPH_READ_OK : GRAPH_READ_UNREADABLE;
}
} // namespace

void CGraphReader::LogImportNotAvailable(const char* pReaderName, const CGraphReaderContext* pContext) const
{
    LogMessage("[CGraphReader::%s] Import of this format is not available: %s", pReaderName,
               pContext ? pContext->m_strFileName.GetString() : "");
}

int CGraphReader::ReadNanosurfFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                   CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    std::unique_ptr<CNanosurfParser> pParser =
        MakeParser<CNanosurfParser>(this, "ReadNanosurfFile", pContext);
    if (!pParser)
        return GRAPH_READ_IMPORT_DISABLED;
    if (!pParser->Parse(pStream, pContext->m_iMode))
        return GRAPH_READ_UNREADABLE;
    const std::vector<CString> names = pParser->GetDataSetNames();
    const LONGLONG llData = pParser->GetDataOffset();
    if (llData < 0 || llData > pStream->GetLength() || pStream->Seek(llData, 0) != llData)
    {
        LogMessage("[CGraphReader::ReadNanosurfFile] The data block at %lld lies outside the file",
                   static_cast<long long>(llData));
        return GRAPH_READ_UNREADABLE;
    }
    // A data set the parser cannot build is left out.
    for (const CString& name : names)
        if (CGraph* pGraph = pParser->BuildDataSet(pStream, name);
            pGraph && !AddGraph(pGraph, pGraphs, pContext))
            break;
    return GRAPH_READ_OK;
}

int CGraphReader::ReadNetCdfFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    std::unique_ptr<CNetCdfParser> pParser = MakeParser<CNetCdfParser>(this, "ReadNetCdfFile", pContext);
    if (!pParser)
        return GRAPH_READ_IMPORT_DISABLED;
    if (!pParser->ReadHeader(pStream))
        return GRAPH_READ_UNREADABLE;
    auto pImage = std::make_unique<CImageSTM>();
    if (!pParser->FillImage(pStream, pImage.get()))
        return GRAPH_READ_UNREADABLE;
    AddGraph(pImage.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}

int CGraphReader::ReadSpicFile(CZoltStream* pStream, CGraphArray* pGraphs,
                               CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    LogMessage("[CGraphReader::ReadSpicFile] Import of this format is switched off: %s",
               pContext->m_strFileName.GetString());
    return GRAPH_READ_IMPORT_DISABLED;
}

int CGraphReader::ReadSisFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    std::unique_ptr<CSisParser> pParser = MakeParser<CSisParser>(this, "ReadSisFile", pContext);
    if (!pParser)
        return GRAPH_READ_IMPORT_DISABLED;
    pStream->SeekToBegin();
    std::uint32_t unused = 0;
    std::int16_t nParameters = 0;
    std::int16_t nBlocks = 0;
    if (!SkipPastTextEnd(pStream) || BytesLeft(pStream) < 2 + 4 + 4 + 2 + 2 || pStream->Seek(2, 1) < 0 ||
        pStream->Read(&unused, sizeof(unused)) != sizeof(unused) || pStream->Seek(4, 1) < 0 ||
        pStream->Read(&nParameters, sizeof(nParameters)) != sizeof(nParameters) ||
        pStream->Read(&nBlocks, sizeof(nBlocks)) != sizeof(nBlocks) || nParameters < 0 || nBlocks < 0)
    {
        LogMessage("[CGraphReader::ReadSisFile] No block table after the text: %s",
                   pContext->m_strFileName.GetString());
        return GRAPH_READ_UNREADABLE;
    }
    std::unique_ptr<CImageSTM> pTemplate(pParser->BuildSisTemplate(pStream, nParameters));
    if (!pTemplate)
        return GRAPH_READ_UNREADABLE;
    for (int block = 0; block < nBlocks; ++block)
    {
        const int nImages = pParser->ReadSisBlockHeader(pStream);
        for (int i = 0; i < nImages; ++i)
        {
            const LONGLONG llImage = pStream->GetPosition();
            auto pImage = std::make_unique<CImageSTM>(*pTemplate);
            // An image that reads nothing would let a damaged count go on for ever.
            if (!pParser->ReadSisImage(pStream, pImage.get()) || pStream->GetPosition() <= llImage)
            {
                LogMessage("[CGraphReader::ReadSisFile] Image %d of block %d cannot be read", i, block);
                return GRAPH_READ_UNREADABLE;
            }
            if (!AddGraph(pImage.release(), pGraphs, pContext))
                return GRAPH_READ_OK;
        }
    }
    return GRAPH_READ_OK;
}

int CGraphReader::ReadOpdFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    std::unique_ptr<COpdParser> pParser = MakeParser<COpdParser>(this, "ReadOpdFile", pContext);
    if (!pParser)
        return GRAPH_READ_IMPORT_DISABLED;
    std::vector<OpdEntry_t> entries;
    if (!ReadOpdEntries(pStream, &entries))
        return GRAPH_READ_UNREADABLE;
    // Pixels in mm and the wavelength in nm are needed; Mult and Aspect are 1 unless given.
    double lfPixelSize = 0;
    double lfWavelength = 0;
    if (!ReadOPDParameter(pStream, entries, "Pixel_size", OpdEntry_t::TYPE_FLOAT, &lfPixelSize) ||
        !ReadOPDParameter(pStream, entries, "Wavelength", OpdEntry_t::TYPE_FLOAT, &lfWavelength))
    {
        LogMessage("[CGraphReader::ReadOpdFile] The file gives no pixel size or no wavelength");
        return GRAPH_READ_UNREADABLE;
    }
    double lfMult = 1;
    double lfAspect = 1;
    ReadOPDParameter(pStream, entries, "Mult", OpdEntry_t::TYPE_INT16, &lfMult);
    ReadOPDParameter(pStream, entries, "Aspect", OpdEntry_t::TYPE_FLOAT, &lfAspect);
    // A multiplier of 0 would leave no height: the wavelength is taken as it is.
    if (lfMult == 0)
        lfMult = 1;
    const double lfHeightScale = lfWavelength * 1e-9 / lfMult;
    // Entries that are no image, and arrays that cannot be read, are passed over.
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const _eOpdArray eKind = OpdArrayKind(entries[i]);
        if (eKind == _eOpdArray::NONE)
            continue;
        const bool bHeights = eKind == _eOpdArray::HEIGHTS;
        std::unique_ptr<CImageSTM> pImage(
            pParser->ReadOPDArray(pStream, entries[i], static_cast<int>(i), lfPixelSize * 0.001, lfAspect,
                                  bHeights ? lfHeightScale : 1.0, bHeights ? "m" : "a.u."));
        if (pImage && !IsEmptyImage(pImage.get()) && !AddGraph(pImage.release(), pGraphs, pContext))
            break;
    }
    return GRAPH_READ_OK;
}

int CGraphReader::ReadRhkStimageFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                     CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    std::unique_ptr<CRhkStimageParser> pParser =
        MakeParser<CRhkStimageParser>(this, "ReadRhkStimageFile", pContext);
    if (!pParser)
        return GRAPH_READ_IMPORT_DISABLED;
    const LONGLONG llLength = pStream->GetLength();
    std::vector<char> field;
    for (LONGLONG llPage = 0, iPage = 0; llPage < llLength; ++iPage)
    {
        char kind[5] = {};
        bool bHeader = pStream->Seek(llPage + RHK_FIELDS_AT, 0) == llPage + RHK_FIELDS_AT &&
                       pStream->Read(kind, sizeof(kind)) == sizeof(kind) &&
                       pStream->Seek(llPage + RHK_FIELDS_AT, 0) == llPage + RHK_FIELDS_AT;
        for (int i = 0; bHeader && i < RHK_SKIPPED_FIELDS; ++i)
            bHeader = ReadRhkField(pStream, &field);
        const LONGLONG llDataSize = bHeader && ReadRhkField(pStream, &field) ? DecimalField(field) : -1;
        // Each page moves the walk forward by its header and data, all within the file.
        if (llDataSize < 0 || llDataSize > llLength - llPage - RHK_PAGE_HEADER)
        {
            LogMessage(
                "[CGraphReader::ReadRhkStimageFile] Page %lld at %lld has no data size within the file",
                static_cast<long long>(iPage), static_cast<long long>(llPage));
            return GRAPH_READ_UNREADABLE;
        }
        const bool bImage = std::memcmp(kind, "0 1 0", sizeof(kind)) == 0;
        CGraph* pGraph = bImage
                             ? pParser->BuildRhkImagePage(pStream, static_cast<int>(iPage), llPage, pContext)
                             : pParser->BuildRhkCurvePage(pStream, static_cast<int>(iPage), llPage);
        if (!pGraph)
            return GRAPH_READ_UNREADABLE;
        if (!AddGraph(pGraph, pGraphs, pContext))
            break;
        llPage += llDataSize + RHK_PAGE_HEADER;
    }
    return GRAPH_READ_OK;
}

int CGraphReader::ReadRhkIvCurveFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                     CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    std::unique_ptr<CRhkStimageParser> pParser =
        MakeParser<CRhkStimageParser>(this, "ReadRhkIvCurveFile", pContext);
    if (!pParser)
        return GRAPH_READ_IMPORT_DISABLED;
    // Without a graph the output stays empty, which the entry point turns into 3.
    if (CGraph* pGraph = pParser->BuildRhkTextFile(pStream))
        AddGraph(pGraph, pGraphs, pContext);
    return GRAPH_READ_OK;
}

int CGraphReader::ReadNanonisFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                  CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    std::unique_ptr<CNanonisScanParser> pParser =
        MakeParser<CNanonisScanParser>(this, "ReadNanonisFile", pContext);
    if (!pParser)
        return GRAPH_READ_IMPORT_DISABLED;
    if (!pParser->ReadNanonisScanHeader(pStream))
        return GRAPH_READ_UNREADABLE;
    // The parser titles its images.
    pContext->SetKeepTitles(true);
    const int nImages = pContext->GetGraphCount();
    for (int i = 0; i < nImages; ++i)
        if (CImageSTM* pImage = pParser->BuildNanonisScanImage(i, pStream, nImages);
            pImage && !AddGraph(pImage, pGraphs, pContext))
            break;
    return GRAPH_READ_OK;
}

int CGraphReader::ReadNanonisSpectroscopyFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                              CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    std::unique_ptr<CNanonisSpectroscopyParser> pParser =
        MakeParser<CNanonisSpectroscopyParser>(this, "ReadNanonisSpectroscopyFile", pContext);
    if (!pParser)
        return GRAPH_READ_IMPORT_DISABLED;
    if (!pParser->ReadNanonisSpectroscopyHeader(pStream))
        return GRAPH_READ_UNREADABLE;
    // The parser titles its curves.
    pContext->SetKeepTitles(true);
    const LONGLONG llAfterHeader = pStream->GetPosition();
    for (int i = 0; i < pContext->GetGraphCount(); ++i)
    {
        CGraph* pGraph = pParser->BuildNanonisCurve(i, pStream);
        pStream->Seek(llAfterHeader, 0);
        if (!pGraph)
            return GRAPH_READ_UNREADABLE;
        if (!AddGraph(pGraph, pGraphs, pContext))
            break;
    }
    return GRAPH_READ_OK;
}

int CGraphReader::ReadNanonisGridFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                      CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    std::unique_ptr<CNanonisGridParser> pParser =
        MakeParser<CNanonisGridParser>(this, "ReadNanonisGridFile", pContext);
    if (!pParser)
        return GRAPH_READ_IMPORT_DISABLED;
    const int nItems = pContext->GetGraphCount();
    if (!pParser->ReadNanonisGridHeader(pStream))
        return GRAPH_READ_UNREADABLE;
    const LONGLONG llAfterHeader = pStream->GetPosition();
    for (int i = 0; i < nItems; ++i)
    {
        CGraph* pGraph = pParser->BuildNanonisGridItem(i, pStream, nItems);
        if (!pGraph)
            return GRAPH_READ_UNREADABLE;
        if (!AddGraph(pGraph, pGraphs, pContext))
            break;
        pStream->Seek(llAfterHeader, 0);
    }
    return GRAPH_READ_OK;
}

int CGraphReader::ReadNanoscopeFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                    CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    std::unique_ptr<CNanoscopeParser> pParser =
        MakeParser<CNanoscopeParser>(this, "ReadNanoscopeFile", pContext);
    if (!pParser)
        return GRAPH_READ_IMPORT_DISABLED;
    CString strLine;
    pStream->SeekToBegin();
    while (ReadNanoscopeLine(pStream, &strLine) && !IsNanoscopeHeaderEnd(strLine))
        pParser->AddHeaderLine(strLine);
    const CString strContext = "\\start context";
    // In a force-volume file the images only give the volumes their scan.
    const bool bForceVolume = pParser->GetSectionCount() > 0 &&
                              IsNanoscopeForceVolumeContext(pParser->GetSectionString(0, strContext));
    CString strScanSection;
    for (int i = 1; i < pParser->GetSectionCount(); ++i)
    {
        const CString strTitle = pParser->GetSectionTitle(i);
        switch (NanoscopeSectionKind(strTitle))
        {
        case _eNanoscopeSection::IMAGE:
            if (bForceVolume)
                strScanSection = strTitle;
            else if (CImageSTM* pImage = pParser->ReadNanoscopeImage(pStream, strTitle, i, strScanSection);
                     pImage && !AddGraph(pImage, pGraphs, pContext))
                return GRAPH_READ_OK;
            break;
        case _eNanoscopeSection::CURVES:
            if (IsNanoscopeForceVolumeContext(pParser->GetSectionString(i, strContext)))
            {
                for (const int iPart : {1, 0})
                    if (CGraph* pVolume =
                            pParser->ReadNanoscopeForceVolume(pStream, strTitle, i, strScanSection, iPart);
                        pVolume && !AddGraph(pVolume, pGraphs, pContext))
                        return GRAPH_READ_OK;
            }
            else if (CCurve* pCurve = pParser->ReadNanoscopeCurves(pStream, strTitle, i, strScanSection);
                     pCurve && !AddGraph(pCurve, pGraphs, pContext))
                return GRAPH_READ_OK;
            break;
        case _eNanoscopeSection::SCAN:
            strScanSection = strTitle;
            break;
        case _eNanoscopeSection::OTHER:
            break;
        }
    }
    return GRAPH_READ_OK;
}

int CGraphReader::ReadTiffIntelFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                    CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    std::unique_ptr<CTiffParser> pParser = MakeParser<CTiffParser>(this, "ReadTiffIntelFile", pContext);
    if (!pParser)
        return GRAPH_READ_IMPORT_DISABLED;
    return ReadTiffDirectories(this, pStream, pParser.get(), false, pGraphs, pContext);
}

int CGraphReader::ReadTiffMotorolaFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                       CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    std::unique_ptr<CTiffParser> pParser = MakeParser<CTiffParser>(this, "ReadTiffMotorolaFile", pContext);
    if (!pParser)
        return GRAPH_READ_IMPORT_DISABLED;
    return ReadTiffDirectories(this, pStream, pParser.get(), true, pGraphs, pContext);
}

int CGraphReader::ReadNanoscopeDataFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                        CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    std::unique_ptr<CNanoscopeParser> pParser =
        MakeParser<CNanoscopeParser>(this, "ReadNanoscopeDataFile", pContext);
    if (!pParser)
        return GRAPH_READ_IMPORT_DISABLED;
    CImageSTM* pImage = pParser->BuildDataFileImage(pStream);
    if (!pImage)
        return GRAPH_READ_UNREADABLE;
    AddGraph(pImage, pGraphs, pContext);
    return GRAPH_READ_OK;
}

int CGraphReader::ReadNanoscopeVersion626File(CZoltStream* pStream, CGraphArray* pGraphs,
                                              CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    LogMessage("[CGraphReader::ReadNanoscopeVersion626File] Import of this format is switched off: %s",
               pContext->m_strFileName.GetString());
    return GRAPH_READ_IMPORT_DISABLED;
}

int CGraphReader::ReadOmicronParametersFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                            CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    std::unique_ptr<COmicronParametersParser> pParser =
        MakeParser<COmicronParametersParser>(this, "ReadOmicronParametersFile", pContext);
    if (!pParser)
        return GRAPH_READ_IMPORT_DISABLED;
    const int nItems = pContext->GetGraphCount();
    if (nItems <= 0 || pParser->CountOmicronParameterItems(pStream) < 1)
        return GRAPH_READ_UNREADABLE;
    for (int i = 0; i < nItems; ++i)
    {
        int iStatus = 0;
        std::unique_ptr<CImageSTM> pBuilt(pParser->BuildOmicronItem(i, &iStatus));
        CGraph* pGraph = nullptr;
        if (iStatus == COmicronParametersParser::STATUS_POINT_SPECTROSCOPY)
        {
            pBuilt.reset();
            int iCompanionStatus = 0;
            const std::unique_ptr<CImageSTM> pCompanion(
                pParser->BuildOmicronItem(COmicronParametersParser::TOPOGRAPHY_ITEM, &iCompanionStatus));
            pGraph = pParser->BuildOmicronPointSpectroscopy(i, pCompanion.get());
            if (!pGraph)
                pGraph = pParser->BuildOmicronSpectroscopy(i);
        }
        else if (iStatus == COmicronParametersParser::STATUS_SPECTROSCOPY_GRID)
        {
            pContext->PostProgressText("Loading GSI File");
            pGraph = pParser->ConvertOmicronGrid(i, pBuilt.get());
        }
        else
        {
            if (!pBuilt || IsEmptyImage(pBuilt.get()))
                return GRAPH_READ_UNREADABLE;
            pGraph = pBuilt.release();
        }
        // A point-spectroscopy or grid item that gives nothing ends the file.
        if (!pGraph || !AddGraph(pGraph, pGraphs, pContext))
            break;
    }
    return GRAPH_READ_OK;
}

int CGraphReader::ReadMparItems(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext,
                                bool bMpar) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    std::unique_ptr<COmicronParametersParser> pParser =
        MakeParser<COmicronParametersParser>(this, bMpar ? "ReadMparFile" : "ReadMppcFile", pContext);
    if (!pParser)
        return GRAPH_READ_IMPORT_DISABLED;
    const int nItems = pContext->GetGraphCount();
    if (nItems < 1 || pParser->CountOmicronParameterItems(pStream) < 1)
        return GRAPH_READ_UNREADABLE;
    for (int i = 0; i < nItems; ++i)
    {
        int iStatus = 0;
        std::unique_ptr<CImageSTM> pBuilt(pParser->BuildMparItem(i, bMpar, &iStatus));
        CGraph* pGraph = nullptr;
        if (iStatus == COmicronParametersParser::STATUS_SPECTROSCOPY_GRID)
        {
            pContext->PostProgressText("Loading CITS File");
            pGraph = pParser->ConvertMparGrid(i, bMpar ? 2 : 3);
        }
        else
        {
            if (!pBuilt || IsEmptyImage(pBuilt.get()))
                return GRAPH_READ_UNREADABLE;
            pGraph = pBuilt.release();
        }
        if (!pGraph || !AddGraph(pGraph, pGraphs, pContext))
            break;
    }
    return GRAPH_READ_OK;
}

int CGraphReader::ReadMparFile(CZoltStream* pStream, CGraphArray* pGraphs,
                               CGraphReaderContext* pContext) const
{
    return ReadMparItems(pStream, pGraphs, pContext, true);
}

int CGraphReader::ReadMppcFile(CZoltStream* pStream, CGraphArray* pGraphs,
                               CGraphReaderContext* pContext) const
{
    return ReadMparItems(pStream, pGraphs, pContext, false);
}
