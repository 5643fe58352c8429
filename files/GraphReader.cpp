#include "files/GraphReader.h"

#include <algorithm>
#include <new>

#include "data/Graph.h"
#include "data/ZoltImage.h"
#include "files/GraphReaderContext.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"

namespace
{
// Shorter files hold no format the table knows.
constexpr LONGLONG MINIMUM_FILE_LENGTH = 8;

void DeleteGraphsFrom(CGraphArray* pGraphs, int iFirst)
{
    for (int i = iFirst; i < pGraphs->GetSize(); ++i)
        delete pGraphs->GetAt(i);
    pGraphs->RemoveAt(iFirst, pGraphs->GetSize() - iFirst);
}
} // namespace

// Detection runs in this order, so a row whose test is weak stands after every row whose files
// would also pass it. Indexes 16/17 and 76/77 are registered swapped on purpose.
CGraphReader::CGraphReader()
{
    AddFormat(0, &CGraphReader::IsNativeFile, &CGraphReader::ReadNativeFile);
    AddFormat(1, &CGraphReader::IsDmeFile, &CGraphReader::ReadDmeFile);
    AddFormat(2, &CGraphReader::IsMolecularImagingFile, &CGraphReader::ReadMolecularImagingFile);
    AddFormat(3, &CGraphReader::IsNanosurfFile, &CGraphReader::ReadNanosurfFile);
    AddFormat(4, &CGraphReader::IsQuesantFile, &CGraphReader::ReadQuesantFile);
    AddFormat(5, &CGraphReader::IsStmDataMillFile, &CGraphReader::ReadStmDataMillFile);
    AddFormat(6, &CGraphReader::IsKhGridFile, &CGraphReader::ReadKhGridFile);
    AddFormat(7, &CGraphReader::IsPicoViewImageFile, &CGraphReader::ReadPicoViewImageFile);
    AddFormat(8, &CGraphReader::IsPicoViewSpectroscopyFile, &CGraphReader::ReadPicoViewSpectroscopyFile);
    AddFormat(9, &CGraphReader::IsTrenholmFile, &CGraphReader::ReadTrenholmFile);
    AddFormat(10, &CGraphReader::IsWaTechnologyFile, &CGraphReader::ReadWaTechnologyFile);
    AddFormat(11, &CGraphReader::IsParkInstrumentsFile, &CGraphReader::ReadParkInstrumentsFile);
    AddFormat(12, &CGraphReader::IsParkInstrumentsTiffFile, &CGraphReader::ReadParkInstrumentsTiffFile);
    AddFormat(13, &CGraphReader::IsFeedbackTextFile, &CGraphReader::ReadFeedbackTextFile);
    AddFormat(14, &CGraphReader::IsDataVersionTextFile, &CGraphReader::ReadDataVersionTextFile);
    AddFormat(15, &CGraphReader::IsLollypopFile, &CGraphReader::ReadLollypopFile);
    AddFormat(17, &CGraphReader::IsDrimselFile, &CGraphReader::ReadDrimselFile);
    AddFormat(16, &CGraphReader::IsDrimselLowTemperatureFile, &CGraphReader::ReadDrimselLowTemperatureFile);
    AddFormat(18, &CGraphReader::IsStm100File, &CGraphReader::ReadStm100File);
    AddFormat(19, &CGraphReader::IsBenyuanCspmFile, &CGraphReader::ReadBenyuanCspmFile);
    AddFormat(20, &CGraphReader::IsBurleighBitmapFile, &CGraphReader::ReadBurleighBitmapFile);
    AddFormat(21, &CGraphReader::IsBurleighFile, &CGraphReader::ReadBurleighFile);
    AddFormat(22, &CGraphReader::IsNtMdtFile, &CGraphReader::ReadNtMdtFile);
    AddFormat(23, &CGraphReader::IsSelvikLaboratoryFile, &CGraphReader::ReadSelvikLaboratoryFile);
    AddFormat(24, &CGraphReader::IsShimadzuFile, &CGraphReader::ReadShimadzuFile);
    AddFormat(25, &CGraphReader::IsQuartzFile, &CGraphReader::ReadQuartzFile);
    AddFormat(26, &CGraphReader::IsBcrFile, &CGraphReader::ReadBcrFile);
    AddFormat(27, &CGraphReader::IsNanonicsFile, &CGraphReader::ReadNanonicsFile);
    AddFormat(28, &CGraphReader::IsAnfatecFile, &CGraphReader::ReadAnfatecFile);
    AddFormat(29, &CGraphReader::IsApeResearchFile, &CGraphReader::ReadApeResearchFile);
    AddFormat(30, &CGraphReader::IsNetCdfFile, &CGraphReader::ReadNetCdfFile);
    AddFormat(31, &CGraphReader::IsSpicFile, &CGraphReader::ReadSpicFile);
    AddFormat(32, &CGraphReader::IsNanoscopeIIIaFile, &CGraphReader::ReadNanoscopeIIIaFile);
    AddFormat(33, &CGraphReader::IsOpdFile, &CGraphReader::ReadOpdFile);
    AddFormat(34, &CGraphReader::IsSpecsFile, &CGraphReader::ReadSpecsFile);
    AddFormat(35, &CGraphReader::IsJeolFile, &CGraphReader::ReadJeolFile);
    AddFormat(36, &CGraphReader::IsSchulStmFile, &CGraphReader::ReadSchulStmFile);
    AddFormat(37, &CGraphReader::IsSisFile, &CGraphReader::ReadSisFile);
    AddFormat(38, &CGraphReader::IsChannelTextFile, &CGraphReader::ReadChannelTextFile);
    AddFormat(39, &CGraphReader::IsRhkStimageFile, &CGraphReader::ReadRhkStimageFile);
    AddFormat(40, &CGraphReader::IsRhkIvCurveFile, &CGraphReader::ReadRhkIvCurveFile);
    AddFormat(41, &CGraphReader::IsRhkSm3Version3File, &CGraphReader::ReadRhkSm3Version3File);
    AddFormat(42, &CGraphReader::IsRhkSm3Version4File, &CGraphReader::ReadRhkSm3Version4File);
    AddFormat(43, &CGraphReader::IsRhkStimage5File, &CGraphReader::ReadRhkStimage5File);
    AddFormat(44, &CGraphReader::IsNtMdtAsciiFile, &CGraphReader::ReadNtMdtAsciiFile);
    AddFormat(45, &CGraphReader::IsNanonisFile, &CGraphReader::ReadNanonisFile);
    AddFormat(46, &CGraphReader::IsNanonisSpectroscopyFile, &CGraphReader::ReadNanonisSpectroscopyFile);
    AddFormat(47, &CGraphReader::IsNanonisGridFile, &CGraphReader::ReadNanonisGridFile);
    AddFormat(48, &CGraphReader::IsDataKeyTextFile, &CGraphReader::ReadDataKeyTextFile);
    AddFormat(49, &CGraphReader::IsHSizeTextFile, &CGraphReader::ReadHSizeTextFile);
    AddFormat(50, &CGraphReader::IsAistScanFile, &CGraphReader::ReadAistScanFile);
    AddFormat(51, &CGraphReader::IsAistCurveFile, &CGraphReader::ReadAistCurveFile);
    AddFormat(52, &CGraphReader::IsUnformattedGridFile, &CGraphReader::ReadUnformattedGridFile);
    AddFormat(53, &CGraphReader::IsUnformattedGridSwappedFile, &CGraphReader::ReadUnformattedGridSwappedFile);
    AddFormat(54, &CGraphReader::IsTopoMetrixFile, &CGraphReader::ReadTopoMetrixFile);
    AddFormat(55, &CGraphReader::IsSpmLabFile, &CGraphReader::ReadSpmLabFile);
    AddFormat(56, &CGraphReader::IsOxfordInstrumentsImageFile, &CGraphReader::ReadOxfordInstrumentsImageFile);
    AddFormat(57, &CGraphReader::IsOxfordFile, &CGraphReader::ReadOxfordFile);
    AddFormat(58, &CGraphReader::IsMovImgFile, &CGraphReader::ReadMovImgFile);
    AddFormat(59, &CGraphReader::IsStmImgFile, &CGraphReader::ReadStmImgFile);
    AddFormat(60, &CGraphReader::IsParamcoFile, &CGraphReader::ReadParamcoFile);
    AddFormat(61, &CGraphReader::IsCalculatedGridFile, &CGraphReader::ReadCalculatedGridFile);
    AddFormat(62, &CGraphReader::IsNanoscopeFile, &CGraphReader::ReadNanoscopeFile);
    AddFormat(63, &CGraphReader::IsNanoscopeDataFile, &CGraphReader::ReadNanoscopeDataFile);
    AddFormat(64, &CGraphReader::IsNanoscopeVersion626File, &CGraphReader::ReadNanoscopeVersion626File);
    AddFormat(65, &CGraphReader::IsDiFile, &CGraphReader::ReadDiFile);
    AddFormat(66, &CGraphReader::IsTiffIntelFile, &CGraphReader::ReadTiffIntelFile);
    AddFormat(67, &CGraphReader::IsTiffMotorolaFile, &CGraphReader::ReadTiffMotorolaFile);
    AddFormat(68, &CGraphReader::IsDaisySnapshotFile, &CGraphReader::ReadDaisySnapshotFile);
    AddFormat(69, &CGraphReader::IsWsfFile, &CGraphReader::ReadWsfFile);
    AddFormat(70, &CGraphReader::IsEventsTextFile, &CGraphReader::ReadEventsTextFile);
    AddFormat(71, &CGraphReader::IsCitsImgFile, &CGraphReader::ReadCitsImgFile);
    AddFormat(72, &CGraphReader::IsCitsBinaryFile, &CGraphReader::ReadCitsBinaryFile);
    AddFormat(73, &CGraphReader::IsDdFile, &CGraphReader::ReadDdFile);
    AddFormat(74, &CGraphReader::IsCimBinaryFile, &CGraphReader::ReadCimBinaryFile);
    AddFormat(75, &CGraphReader::IsGaussianCubeFile, &CGraphReader::ReadGaussianCubeFile);
    AddFormat(77, &CGraphReader::IsScanXmlFile, &CGraphReader::ReadScanXmlFile);
    AddFormat(76, &CGraphReader::IsChannelXmlFile, &CGraphReader::ReadChannelXmlFile);
    AddFormat(78, &CGraphReader::IsBitmapFile, &CGraphReader::ReadBitmapFile);
    AddFormat(79, &CGraphReader::IsBitmapLithographyFile, &CGraphReader::ReadBitmapLithographyFile);
    AddFormat(80, &CGraphReader::IsLithographyScriptFile, &CGraphReader::ReadLithographyScriptFile);
    AddFormat(81, &CGraphReader::IsInt16StackFile, &CGraphReader::ReadInt16StackFile);
    AddFormat(82, &CGraphReader::IsAsylumResearchFile, &CGraphReader::ReadAsylumResearchFile);
    AddFormat(83, &CGraphReader::IsAsylumFile, &CGraphReader::ReadAsylumFile);
    AddFormat(84, &CGraphReader::IsAtomsTextFile, &CGraphReader::ReadAtomsTextFile);
    AddFormat(85, &CGraphReader::IsRawInt16File, &CGraphReader::ReadRawInt16File);
    AddFormat(86, &CGraphReader::IsOmicronParametersFile, &CGraphReader::ReadOmicronParametersFile);
    AddFormat(87, &CGraphReader::IsMparFile, &CGraphReader::ReadMparFile);
    AddFormat(88, &CGraphReader::IsMppcFile, &CGraphReader::ReadMppcFile);
    AddFormat(89, &CGraphReader::IsOmicronMatrixFile, &CGraphReader::ReadOmicronMatrixFile);
    AddFormat(90, &CGraphReader::IsHeuristicConfigurationFile, &CGraphReader::ReadHeuristicConfigurationFile);
}

void CGraphReader::AddFormat(int iFormatIndex, GraphFileDetector_t pDetector, GraphFileReader_t pReader)
{
    m_arrFormats.Add(_sGraphFileFormat_t{iFormatIndex, pReader, pDetector});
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
                iResult = RunReader(pStream, pGraphs, pContext, m_arrFormats[iPosition].pReader, iFirstGraph);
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

int CGraphReader::RunReader(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext,
                            GraphFileReader_t pReader, int iFirstGraph) const
{
    if (!pReader)
        return GRAPH_READ_INTERNAL_FAILURE;
    int iResult = GRAPH_READ_UNREADABLE;
    try
    {
        iResult = (this->*pReader)(pStream, pGraphs, pContext);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::RunReader] Out of memory while reading %s",
                   pContext->m_strFileName.GetString());
        return GRAPH_READ_UNREADABLE;
    }
    if (iResult != GRAPH_READ_OK)
        return iResult;
    return FinishGraphs(pStream, pGraphs, pContext, iFirstGraph);
}

int CGraphReader::FinishGraphs(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext,
                               int iFirstGraph) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    for (int i = iFirstGraph; i < pGraphs->GetSize(); ++i)
    {
        CGraph* pGraph = pGraphs->GetAt(i);
        if (!pGraph)
            return GRAPH_READ_INTERNAL_FAILURE;
        if (!pContext->m_bKeepTitles)
            pGraph->m_strTitle = name;
        pGraph->m_strSourceName = name;
        if (pGraph->IsImage())
            if (CZoltImage* pImage = dynamic_cast<CZoltImage*>(pGraph))
                pImage->LoadPaletteFromHeader(false, nullptr);
        if (pContext->m_bMarkConverted)
            pGraph->AddProcess("converted");
    }
    return GRAPH_READ_OK;
}

int CGraphReader::RefuseFormat(const char* readerName, CZoltStream* pStream, CGraphArray* pGraphs,
                               CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    LogMessage("[CGraphReader::%s] Import of this format is not available: %s", readerName,
               pContext->m_strFileName.GetString());
    return GRAPH_READ_IMPORT_DISABLED;
}
