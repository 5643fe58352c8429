#include "files/GraphReader.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "data/ZoltImage.h"
#include "files/GraphReaderContext.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"

namespace
{
// Shorter files hold no format the table knows.
constexpr LONGLONG MINIMUM_FILE_LENGTH = 8;

constexpr const char* KEY_Z_RELATIVE = "Z Relative";
constexpr const char* Z_RELATIVE_ALWAYS = "Always";
constexpr const char* Z_RELATIVE_NEVER = "Never";

// The user's choice about relative Z values overrides what the file says; any other value of the
// setting ("Auto" among them), or none, leaves the image as it was read.
void ApplyRelativeZSetting(CImageSTM* pImage)
{
    CIniFile* pIni = GetIniFile();
    if (!pIni || !pImage || !pIni->HasKey(CImageSTM::SECTION_REPRESENTATION_SETTINGS, KEY_Z_RELATIVE))
        return;
    const CString setting = pIni->GetString(CImageSTM::SECTION_REPRESENTATION_SETTINGS, KEY_Z_RELATIVE);
    if (setting == Z_RELATIVE_ALWAYS)
        pImage->SetRelativeZValue(true);
    else if (setting == Z_RELATIVE_NEVER)
        pImage->SetRelativeZValue(false);
}

void DeleteGraphsFrom(CGraphArray* pGraphs, int iFirst)
{
    for (int i = iFirst; i < pGraphs->GetSize(); ++i)
        delete pGraphs->GetAt(i);
    pGraphs->RemoveAt(iFirst, pGraphs->GetSize() - iFirst);
}

// Detection runs in this order, so a row whose test is weak stands after every row whose files
// would also pass it. Indexes 16/17 and 76/77 are registered swapped on purpose. A reader joins its
// row when it is built; until then the row refuses its files.
const _sGraphFileFormat_t FORMATS[] = {
    {0, &CGraphReader::ReadNativeFile, &CGraphReader::IsNativeFile, "ReadNativeFile"},
    {1, &CGraphReader::ReadDmeFile, &CGraphReader::IsDmeFile, "ReadDmeFile"},
    {2, nullptr, &CGraphReader::IsMolecularImagingFile, "ReadMolecularImagingFile"},
    {3, &CGraphReader::ReadNanosurfFile, &CGraphReader::IsNanosurfFile, "ReadNanosurfFile"},
    {4, nullptr, &CGraphReader::IsQuesantFile, "ReadQuesantFile"},
    {5, nullptr, &CGraphReader::IsStmDataMillFile, "ReadStmDataMillFile"},
    {6, &CGraphReader::ReadKhGridFile, &CGraphReader::IsKhGridFile, "ReadKhGridFile"},
    {7, nullptr, &CGraphReader::IsPicoViewImageFile, "ReadPicoViewImageFile"},
    {8, nullptr, &CGraphReader::IsPicoViewSpectroscopyFile, "ReadPicoViewSpectroscopyFile"},
    {9, nullptr, &CGraphReader::IsTrenholmFile, "ReadTrenholmFile"},
    {10, nullptr, &CGraphReader::IsWaTechnologyFile, "ReadWaTechnologyFile"},
    {11, nullptr, &CGraphReader::IsParkInstrumentsFile, "ReadParkInstrumentsFile"},
    {12, nullptr, &CGraphReader::IsParkInstrumentsTiffFile, "ReadParkInstrumentsTiffFile"},
    {13, nullptr, &CGraphReader::IsFeedbackTextFile, "ReadFeedbackTextFile"},
    {14, nullptr, &CGraphReader::IsDataVersionTextFile, "ReadDataVersionTextFile"},
    {15, nullptr, &CGraphReader::IsLollypopFile, "ReadLollypopFile"},
    {17, nullptr, &CGraphReader::IsDrimselFile, "ReadDrimselFile"},
    {16, nullptr, &CGraphReader::IsDrimselLowTemperatureFile, "ReadDrimselLowTemperatureFile"},
    {18, nullptr, &CGraphReader::IsStm100File, "ReadStm100File"},
    {19, nullptr, &CGraphReader::IsBenyuanCspmFile, "ReadBenyuanCspmFile"},
    {20, nullptr, &CGraphReader::IsBurleighBitmapFile, "ReadBurleighBitmapFile"},
    {21, nullptr, &CGraphReader::IsBurleighFile, "ReadBurleighFile"},
    {22, nullptr, &CGraphReader::IsNtMdtFile, "ReadNtMdtFile"},
    {23, nullptr, &CGraphReader::IsSelvikLaboratoryFile, "ReadSelvikLaboratoryFile"},
    {24, nullptr, &CGraphReader::IsShimadzuFile, "ReadShimadzuFile"},
    {25, nullptr, &CGraphReader::IsQuartzFile, "ReadQuartzFile"},
    {26, nullptr, &CGraphReader::IsBcrFile, "ReadBcrFile"},
    {27, nullptr, &CGraphReader::IsNanonicsFile, "ReadNanonicsFile"},
    {28, nullptr, &CGraphReader::IsAnfatecFile, "ReadAnfatecFile"},
    {29, nullptr, &CGraphReader::IsApeResearchFile, "ReadApeResearchFile"},
    {30, &CGraphReader::ReadNetCdfFile, &CGraphReader::IsNetCdfFile, "ReadNetCdfFile"},
    {31, &CGraphReader::ReadSpicFile, &CGraphReader::IsSpicFile, "ReadSpicFile"},
    {32, nullptr, &CGraphReader::IsNanoscopeIIIaFile, "ReadNanoscopeIIIaFile"},
    {33, &CGraphReader::ReadOpdFile, &CGraphReader::IsOpdFile, "ReadOpdFile"},
    {34, nullptr, &CGraphReader::IsSpecsFile, "ReadSpecsFile"},
    {35, nullptr, &CGraphReader::IsJeolFile, "ReadJeolFile"},
    {36, &CGraphReader::ReadSchulStmFile, &CGraphReader::IsSchulStmFile, "ReadSchulStmFile"},
    {37, &CGraphReader::ReadSisFile, &CGraphReader::IsSisFile, "ReadSisFile"},
    {38, nullptr, &CGraphReader::IsChannelTextFile, "ReadChannelTextFile"},
    {39, &CGraphReader::ReadRhkStimageFile, &CGraphReader::IsRhkStimageFile, "ReadRhkStimageFile"},
    {40, &CGraphReader::ReadRhkIvCurveFile, &CGraphReader::IsRhkIvCurveFile, "ReadRhkIvCurveFile"},
    {41, &CGraphReader::ReadRhkSm3Version3File, &CGraphReader::IsRhkSm3Version3File,
     "ReadRhkSm3Version3File"},
    {42, &CGraphReader::ReadRhkSm3Version4File, &CGraphReader::IsRhkSm3Version4File,
     "ReadRhkSm3Version4File"},
    {43, &CGraphReader::ReadRhkStimage5File, &CGraphReader::IsRhkStimage5File, "ReadRhkStimage5File"},
    {44, nullptr, &CGraphReader::IsNtMdtAsciiFile, "ReadNtMdtAsciiFile"},
    {45, &CGraphReader::ReadNanonisFile, &CGraphReader::IsNanonisFile, "ReadNanonisFile"},
    {46, &CGraphReader::ReadNanonisSpectroscopyFile, &CGraphReader::IsNanonisSpectroscopyFile,
     "ReadNanonisSpectroscopyFile"},
    {47, &CGraphReader::ReadNanonisGridFile, &CGraphReader::IsNanonisGridFile, "ReadNanonisGridFile"},
    {48, nullptr, &CGraphReader::IsDataKeyTextFile, "ReadDataKeyTextFile"},
    {49, nullptr, &CGraphReader::IsHSizeTextFile, "ReadHSizeTextFile"},
    {50, nullptr, &CGraphReader::IsAistScanFile, "ReadAistScanFile"},
    {51, nullptr, &CGraphReader::IsAistCurveFile, "ReadAistCurveFile"},
    {52, &CGraphReader::ReadUnformattedGridFile, &CGraphReader::IsUnformattedGridFile,
     "ReadUnformattedGridFile"},
    {53, &CGraphReader::ReadUnformattedGridSwappedFile, &CGraphReader::IsUnformattedGridSwappedFile,
     "ReadUnformattedGridSwappedFile"},
    {54, nullptr, &CGraphReader::IsTopoMetrixFile, "ReadTopoMetrixFile"},
    {55, nullptr, &CGraphReader::IsSpmLabFile, "ReadSpmLabFile"},
    {56, nullptr, &CGraphReader::IsOxfordInstrumentsImageFile, "ReadOxfordInstrumentsImageFile"},
    {57, nullptr, &CGraphReader::IsOxfordFile, "ReadOxfordFile"},
    {58, nullptr, &CGraphReader::IsMovImgFile, "ReadMovImgFile"},
    {59, nullptr, &CGraphReader::IsStmImgFile, "ReadStmImgFile"},
    {60, nullptr, &CGraphReader::IsParamcoFile, "ReadParamcoFile"},
    {61, nullptr, &CGraphReader::IsCalculatedGridFile, "ReadCalculatedGridFile"},
    {62, &CGraphReader::ReadNanoscopeFile, &CGraphReader::IsNanoscopeFile, "ReadNanoscopeFile"},
    {63, &CGraphReader::ReadNanoscopeDataFile, &CGraphReader::IsNanoscopeDataFile, "ReadNanoscopeDataFile"},
    {64, &CGraphReader::ReadNanoscopeVersion626File, &CGraphReader::IsNanoscopeVersion626File,
     "ReadNanoscopeVersion626File"},
    {65, nullptr, &CGraphReader::IsDiFile, "ReadDiFile"},
    {66, &CGraphReader::ReadTiffIntelFile, &CGraphReader::IsTiffIntelFile, "ReadTiffIntelFile"},
    {67, &CGraphReader::ReadTiffMotorolaFile, &CGraphReader::IsTiffMotorolaFile, "ReadTiffMotorolaFile"},
    {68, nullptr, &CGraphReader::IsDaisySnapshotFile, "ReadDaisySnapshotFile"},
    {69, nullptr, &CGraphReader::IsWsfFile, "ReadWsfFile"},
    {70, nullptr, &CGraphReader::IsEventsTextFile, "ReadEventsTextFile"},
    {71, nullptr, &CGraphReader::IsCitsImgFile, "ReadCitsImgFile"},
    {72, &CGraphReader::ReadCitsBinaryFile, &CGraphReader::IsCitsBinaryFile, "ReadCitsBinaryFile"},
    {73, nullptr, &CGraphReader::IsDdFile, "ReadDdFile"},
    {74, &CGraphReader::ReadCimBinaryFile, &CGraphReader::IsCimBinaryFile, "ReadCimBinaryFile"},
    {75, nullptr, &CGraphReader::IsGaussianCubeFile, "ReadGaussianCubeFile"},
    {77, &CGraphReader::ReadScanXmlFile, &CGraphReader::IsScanXmlFile, "ReadScanXmlFile"},
    {76, &CGraphReader::ReadChannelXmlFile, &CGraphReader::IsChannelXmlFile, "ReadChannelXmlFile"},
    {78, nullptr, &CGraphReader::IsBitmapFile, "ReadBitmapFile"},
    {79, &CGraphReader::ReadBitmapLithographyFile, &CGraphReader::IsBitmapLithographyFile,
     "ReadBitmapLithographyFile"},
    {80, nullptr, &CGraphReader::IsLithographyScriptFile, "ReadLithographyScriptFile"},
    {81, nullptr, &CGraphReader::IsInt16StackFile, "ReadInt16StackFile"},
    {82, nullptr, &CGraphReader::IsAsylumResearchFile, "ReadAsylumResearchFile"},
    {83, nullptr, &CGraphReader::IsAsylumFile, "ReadAsylumFile"},
    {84, &CGraphReader::ReadAtomsTextFile, &CGraphReader::IsAtomsTextFile, "ReadAtomsTextFile"},
    {85, nullptr, &CGraphReader::IsRawInt16File, "ReadRawInt16File"},
    {86, &CGraphReader::ReadOmicronParametersFile, &CGraphReader::IsOmicronParametersFile,
     "ReadOmicronParametersFile"},
    {87, &CGraphReader::ReadMparFile, &CGraphReader::IsMparFile, "ReadMparFile"},
    {88, &CGraphReader::ReadMppcFile, &CGraphReader::IsMppcFile, "ReadMppcFile"},
    {89, &CGraphReader::ReadOmicronMatrixFile, &CGraphReader::IsOmicronMatrixFile, "ReadOmicronMatrixFile"},
    {90, nullptr, &CGraphReader::IsHeuristicConfigurationFile, "ReadHeuristicConfigurationFile"},
};
static_assert(std::size(FORMATS) == CGraphReader::FORMAT_COUNT);

// The readers of the rows above that still hold none, by format index, in blocks of one family
// of files each.
struct FormatReader_t
{
    int iFormatIndex;
    GraphFileReader_t pReader;
};
const FormatReader_t ROW_READERS[] = {
    // Molecular Imaging and Quesant images.
    {2, &CGraphReader::ReadMolecularImagingFile},
    {4, &CGraphReader::ReadQuesantFile},
    // STMDataMill images.
    {5, &CGraphReader::ReadStmDataMillFile},
    // PicoView images and spectroscopy.
    {7, &CGraphReader::ReadPicoViewImageFile},
    {8, &CGraphReader::ReadPicoViewSpectroscopyFile},
    // Trenholm and W.A. Technology images.
    {9, &CGraphReader::ReadTrenholmFile},
    {10, &CGraphReader::ReadWaTechnologyFile},
    // Park Instruments tagged images and image lists.
    {11, &CGraphReader::ReadParkInstrumentsFile},
    {12, &CGraphReader::ReadParkInstrumentsTiffFile},
    // Feedback points.
    {13, &CGraphReader::ReadFeedbackTextFile},
    // Key-value images.
    {14, &CGraphReader::ReadDataVersionTextFile},
    // LASZQK images with their calibration files.
    {18, &CGraphReader::ReadStm100File},
    // Lollypop channels and Benyuan CSPM bitmaps.
    {15, &CGraphReader::ReadLollypopFile},
    {19, &CGraphReader::ReadBenyuanCspmFile},
    // Drimsel pattern images and low-temperature images.
    {16, &CGraphReader::ReadDrimselLowTemperatureFile},
    {17, &CGraphReader::ReadDrimselFile},
    // Burleigh images.
    {20, &CGraphReader::ReadBurleighBitmapFile},
    {21, &CGraphReader::ReadBurleighFile},
    // Quellbrandt STM files.
    {60, &CGraphReader::ReadParamcoFile},
    // Frame-view snapshots and WSF text images.
    {68, &CGraphReader::ReadDaisySnapshotFile},
    {69, &CGraphReader::ReadWsfFile},
    // Ruled curve texts.
    {70, &CGraphReader::ReadEventsTextFile},
    // MFP-3D images.
    {82, &CGraphReader::ReadAsylumResearchFile},
    // Files bound to a saved layout of the heuristic open.
    {90, &CGraphReader::ReadHeuristicConfigurationFile},
};

GraphFileReader_t FindRowReader(int iFormatIndex)
{
    const auto found =
        std::find_if(std::begin(ROW_READERS), std::end(ROW_READERS),
                     [iFormatIndex](const FormatReader_t& row) { return row.iFormatIndex == iFormatIndex; });
    return found == std::end(ROW_READERS) ? nullptr : found->pReader;
}
} // namespace

CGraphReader::CGraphReader()
{
    for (_sGraphFileFormat_t format : FORMATS)
    {
        if (!format.pReader)
        {
            // Each half of the foreign readers keeps a table of its own rows.
            format.pReader = FindForeignReader(format.iFormatIndex);
            if (!format.pReader)
                format.pReader = FindRowReader(format.iFormatIndex);
        }
        AddFormat(format);
    }
}

void CGraphReader::AddFormat(const _sGraphFileFormat_t& format)
{
    m_arrFormats.Add(format);
}

int CGraphReader::ReadGraphs(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const
{
    if (!pStream)
        return GRAPH_READ_NO_FILE;
    if (!pGraphs)
        return GRAPH_READ_INTERNAL_FAILURE;
    CGraphReaderContext defaultContext;
    if (!pContext)
        pContext = &defaultContext;
    pContext->SetFileName(pStream->GetFileName());

    const LONGLONG llLength = pStream->GetLength();
    pStream->SeekToBegin();
    if (llLength < MINIMUM_FILE_LENGTH)
        return GRAPH_READ_UNREADABLE;
    const unsigned nHeader = static_cast<unsigned>(std::min<LONGLONG>(llLength, HEADER_SIZE));
    char header[HEADER_SIZE + 1] = {};
    if (pStream->Read(header, nHeader) != nHeader)
        return GRAPH_READ_UNREADABLE;
    header[nHeader] = '\0';

    // Graphs already in the caller's array stay as they are.
    const int iFirstGraph = pGraphs->GetSize();
    int iResult = GRAPH_READ_OK;
    int iPosition = 0;
    int nAnnounced = -1;
    for (; iPosition < m_arrFormats.GetSize(); ++iPosition)
    {
        pStream->SeekToBegin();
        nAnnounced = -1;
        if ((this->*m_arrFormats[iPosition].pDetector)(pStream, header, pContext->m_iExpectedType,
                                                       &nAnnounced))
            break;
    }
    if (iPosition == m_arrFormats.GetSize())
        iResult = GRAPH_READ_UNKNOWN_FORMAT;
    else
    {
        LogMessage("[CGraphReader::ReadGraphs] File with format %d", iPosition);
        if (pStream->GetPosition() != 0)
            pStream->SeekToBegin();
        // A file that announces no graphs, or fewer than none, holds nothing to read.
        if (nAnnounced <= 0)
            iResult = GRAPH_READ_UNREADABLE;
        else
        {
            pContext->SetGraphCount(nAnnounced);
            if (!pContext->IsModeCount())
            {
                pContext->StartProgress(nAnnounced, "Reading file");
                iResult = RunFormatReader(pStream, pGraphs, pContext, m_arrFormats[iPosition], iFirstGraph);
                pContext->EndProgress();
            }
        }
    }

    if (pContext->IsModeFirst())
        DeleteGraphsFrom(pGraphs, std::min(iFirstGraph + 1, pGraphs->GetSize()));
    else if (pContext->IsModeCount())
        DeleteGraphsFrom(pGraphs, iFirstGraph);

    const int nRead = pGraphs->GetSize() - iFirstGraph;
    if (iResult != GRAPH_READ_OK && nRead > 0)
        iResult = GRAPH_READ_PARTIAL;
    else if (pContext->IsModeAll() && nRead > 0 && nRead < pContext->GetGraphCount() &&
             iResult == GRAPH_READ_OK)
        iResult = GRAPH_READ_PARTIAL;
    else if (iResult == GRAPH_READ_OK && nRead == 0 && !pContext->IsModeCount())
        iResult = GRAPH_READ_UNREADABLE;
    return iResult;
}

int CGraphReader::ReadSingleGraph(CZoltStream* pStream, CGraph** ppGraph, int* pNumberOfGraphs,
                                  int iExpectedType) const
{
    if (!ppGraph && !pNumberOfGraphs)
        return GRAPH_READ_INTERNAL_FAILURE;
    if (ppGraph)
        *ppGraph = nullptr;
    CGraphReaderContext context;
    context.SetMode(ppGraph ? CGraphReaderContext::MODE_FIRST : CGraphReaderContext::MODE_COUNT);
    context.SetShowProgress(false);
    context.SetExpectedType(iExpectedType);
    CGraphArray graphs;
    int iResult = ReadGraphs(pStream, &graphs, &context);
    if (pNumberOfGraphs)
        *pNumberOfGraphs = context.GetGraphCount();
    CGraph* pTaken = nullptr;
    if (graphs.GetSize() > 0 && iResult == GRAPH_READ_OK)
    {
        pTaken = graphs[0];
        graphs[0] = nullptr;
        if (!pTaken)
            iResult = GRAPH_READ_INTERNAL_FAILURE;
    }
    else if (graphs.IsEmpty() && iResult == GRAPH_READ_OK && ppGraph)
        iResult = GRAPH_READ_INTERNAL_FAILURE;
    DeleteGraphsFrom(&graphs, 0);
    if (ppGraph)
        *ppGraph = pTaken;
    else
        delete pTaken;
    return iResult;
}

int CGraphReader::ReadAllGraphs(CZoltStream* pStream, CGraphArray* pGraphs, bool bShowProgress,
                                int iExpectedType) const
{
    if (!pGraphs)
        return GRAPH_READ_INTERNAL_FAILURE;
    CGraphReaderContext context;
    context.SetMode(CGraphReaderContext::MODE_ALL);
    context.SetShowProgress(bShowProgress);
    context.SetExpectedType(iExpectedType);
    return ReadGraphs(pStream, pGraphs, &context);
}

// The graph belongs to the output once handed over; one that cannot be appended is deleted
// here, so a reader never deletes a graph it has passed on.
bool CGraphReader::AddGraph(CGraph* pGraph, CGraphArray* pGraphs, CGraphReaderContext* pContext) const
{
    if (!pGraph)
        return false;
    if (!pGraphs || !pContext || pContext->IsModeCount())
    {
        delete pGraph;
        return false;
    }
    try
    {
        pGraphs->Add(pGraph);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::AddGraph] Out of memory after %d graphs", pGraphs->GetSize());
        delete pGraph;
        return false;
    }
    if (pContext->HasProgress())
        pContext->StepProgress();
    return !pContext->IsModeFirst();
}

int CGraphReader::RunFormatReader(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext,
                                  const _sGraphFileFormat_t& format, int iFirstGraph) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    // The format is known, its import is not.
    if (!format.pReader)
    {
        LogImportNotAvailable(format.pReaderName, pContext);
        return GRAPH_READ_IMPORT_DISABLED;
    }
    int iResult = GRAPH_READ_UNREADABLE;
    try
    {
        iResult = (this->*format.pReader)(pStream, pGraphs, pContext);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::RunFormatReader] Out of memory while reading %s",
                   pContext->m_strFileName.GetString());
        return GRAPH_READ_UNREADABLE;
    }
    if (iResult != GRAPH_READ_OK)
        return iResult;
    return NameReadGraphs(pStream, pGraphs, pContext, iFirstGraph);
}

int CGraphReader::NameReadGraphs(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext,
                                 int iFirstGraph) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    const int nRead = pGraphs->GetSize() - iFirstGraph;
    for (int i = iFirstGraph; i < pGraphs->GetSize(); ++i)
    {
        CGraph* pGraph = pGraphs->GetAt(i);
        if (!pGraph)
            return GRAPH_READ_INTERNAL_FAILURE;
        if (!pContext->m_bKeepTitles)
            pGraph->m_strTitle = name;
        pGraph->m_strSourceName = name;
        if (pGraph->IsImage())
        {
            CImageSTM* pMain = dynamic_cast<CImageSTM*>(pGraph);
            // The only image of a file is named by the file, each of several by its number too.
            if (pMain && !pContext->m_bKeepTitles)
                pMain->BuildTitle(nRead == 1 ? -1 : i - iFirstGraph, CString());
            if (CZoltImage* pImage = dynamic_cast<CZoltImage*>(pGraph))
                pImage->LoadPaletteFromHeader(false, nullptr);
            ApplyRelativeZSetting(pMain);
        }
        if (pContext->m_bMarkConverted)
            pGraph->AddProcess("converted");
    }
    return GRAPH_READ_OK;
}
