#include "files/GraphReader.h"

// The readers of other makers' formats; until each has its own, its files are refused as known
// formats whose import is not available.

int CGraphReader::ReadDmeFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadDmeFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadMolecularImagingFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                           CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadMolecularImagingFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadNanosurfFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                   CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadNanosurfFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadQuesantFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                  CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadQuesantFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadStmDataMillFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                      CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadStmDataMillFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadKhGridFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadKhGridFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadPicoViewImageFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                        CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadPicoViewImageFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadPicoViewSpectroscopyFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                               CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadPicoViewSpectroscopyFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadTrenholmFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                   CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadTrenholmFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadWaTechnologyFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                       CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadWaTechnologyFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadParkInstrumentsFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                          CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadParkInstrumentsFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadParkInstrumentsTiffFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                              CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadParkInstrumentsTiffFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadFeedbackTextFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                       CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadFeedbackTextFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadDataVersionTextFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                          CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadDataVersionTextFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadLollypopFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                   CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadLollypopFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadDrimselFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                  CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadDrimselFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadDrimselLowTemperatureFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                                CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadDrimselLowTemperatureFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadStm100File(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadStm100File", pStream, pGraphs, pContext);
}

int CGraphReader::ReadBenyuanCspmFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                      CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadBenyuanCspmFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadBurleighBitmapFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                         CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadBurleighBitmapFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadBurleighFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                   CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadBurleighFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadNtMdtFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadNtMdtFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadSelvikLaboratoryFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                           CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadSelvikLaboratoryFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadShimadzuFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                   CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadShimadzuFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadQuartzFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadQuartzFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadBcrFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadBcrFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadNanonicsFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                   CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadNanonicsFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadAnfatecFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                  CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadAnfatecFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadApeResearchFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                      CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadApeResearchFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadNetCdfFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadNetCdfFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadSpicFile(CZoltStream* pStream, CGraphArray* pGraphs,
                               CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadSpicFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadNanoscopeIIIaFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                        CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadNanoscopeIIIaFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadOpdFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadOpdFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadSpecsFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadSpecsFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadJeolFile(CZoltStream* pStream, CGraphArray* pGraphs,
                               CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadJeolFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadSchulStmFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                   CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadSchulStmFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadSisFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadSisFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadChannelTextFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                      CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadChannelTextFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadRhkStimageFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                     CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadRhkStimageFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadRhkIvCurveFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                     CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadRhkIvCurveFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadRhkSm3Version3File(CZoltStream* pStream, CGraphArray* pGraphs,
                                         CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadRhkSm3Version3File", pStream, pGraphs, pContext);
}

int CGraphReader::ReadRhkSm3Version4File(CZoltStream* pStream, CGraphArray* pGraphs,
                                         CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadRhkSm3Version4File", pStream, pGraphs, pContext);
}

int CGraphReader::ReadRhkStimage5File(CZoltStream* pStream, CGraphArray* pGraphs,
                                      CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadRhkStimage5File", pStream, pGraphs, pContext);
}

int CGraphReader::ReadNtMdtAsciiFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                     CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadNtMdtAsciiFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadNanonisFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                  CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadNanonisFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadNanonisSpectroscopyFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                              CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadNanonisSpectroscopyFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadNanonisGridFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                      CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadNanonisGridFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadDataKeyTextFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                      CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadDataKeyTextFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadHSizeTextFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                    CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadHSizeTextFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadAistScanFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                   CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadAistScanFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadAistCurveFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                    CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadAistCurveFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadUnformattedGridFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                          CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadUnformattedGridFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadUnformattedGridSwappedFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                                 CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadUnformattedGridSwappedFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadTopoMetrixFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                     CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadTopoMetrixFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadSpmLabFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadSpmLabFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadOxfordInstrumentsImageFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                                 CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadOxfordInstrumentsImageFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadOxfordFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadOxfordFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadMovImgFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadMovImgFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadStmImgFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadStmImgFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadParamcoFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                  CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadParamcoFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadCalculatedGridFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                         CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadCalculatedGridFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadNanoscopeFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                    CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadNanoscopeFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadNanoscopeDataFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                        CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadNanoscopeDataFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadNanoscopeVersion626File(CZoltStream* pStream, CGraphArray* pGraphs,
                                              CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadNanoscopeVersion626File", pStream, pGraphs, pContext);
}

int CGraphReader::ReadDiFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadDiFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadTiffIntelFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                    CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadTiffIntelFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadTiffMotorolaFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                       CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadTiffMotorolaFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadDaisySnapshotFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                        CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadDaisySnapshotFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadWsfFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadWsfFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadEventsTextFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                     CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadEventsTextFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadCitsImgFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                  CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadCitsImgFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadCitsBinaryFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                     CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadCitsBinaryFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadDdFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadDdFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadCimBinaryFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                    CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadCimBinaryFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadGaussianCubeFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                       CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadGaussianCubeFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadScanXmlFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                  CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadScanXmlFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadChannelXmlFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                     CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadChannelXmlFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadBitmapFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadBitmapFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadBitmapLithographyFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                            CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadBitmapLithographyFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadLithographyScriptFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                            CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadLithographyScriptFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadInt16StackFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                     CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadInt16StackFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadAsylumResearchFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                         CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadAsylumResearchFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadAsylumFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadAsylumFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadAtomsTextFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                    CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadAtomsTextFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadRawInt16File(CZoltStream* pStream, CGraphArray* pGraphs,
                                   CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadRawInt16File", pStream, pGraphs, pContext);
}

int CGraphReader::ReadOmicronParametersFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                            CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadOmicronParametersFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadMparFile(CZoltStream* pStream, CGraphArray* pGraphs,
                               CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadMparFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadMppcFile(CZoltStream* pStream, CGraphArray* pGraphs,
                               CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadMppcFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadOmicronMatrixFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                        CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadOmicronMatrixFile", pStream, pGraphs, pContext);
}

int CGraphReader::ReadHeuristicConfigurationFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                                 CGraphReaderContext* pContext) const
{
    return RefuseFormat("ReadHeuristicConfigurationFile", pStream, pGraphs, pContext);
}
