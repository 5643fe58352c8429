#include "formats/FormatReaders.h"

#include "files/ChannelXmlParser.h"
#include "files/LithographyTextCompiler.h"
#include "files/MatrixParameters.h"
#include "files/NanonisGridParser.h"
#include "files/NanonisScanParser.h"
#include "files/NanonisSpectroscopyParser.h"
#include "files/NanoscopeParser.h"
#include "files/NanosurfParser.h"
#include "files/NetCdfParser.h"
#include "files/OmicronParametersParser.h"
#include "files/OpdParser.h"
#include "files/ParserRegistration.h"
#include "files/Rhk5Parser.h"
#include "files/RhkSm3Parser.h"
#include "files/RhkStimageParser.h"
#include "files/ScanXmlParser.h"
#include "files/SisParser.h"
#include "files/TiffParser.h"
#include "formats/nanonis/NanonisGridReader.h"
#include "formats/nanonis/NanonisScanReader.h"
#include "formats/nanonis/NanonisSpectrumReader.h"
#include "formats/nanoscope/NanoscopeTools.h"
#include "formats/nanosurf/NanosurfFile.h"
#include "formats/netcdf/NetCDFFile.h"
#include "formats/omicron/MatrixReader.h"
#include "formats/omicron/OmicronParametersReader.h"
#include "formats/opd/OpdReader.h"
#include "formats/rhk/Rhk5Pages.h"
#include "formats/rhk/RhkSm3Reader.h"
#include "formats/rhk/RhkStimageReader.h"
#include "formats/sis/SisReader.h"
#include "formats/tiff/TiffReader.h"
#include "formats/tiff/TiffVariants.h"
#include "formats/xmlscan/XmlScanCurveReader.h"
#include "formats/xmlscan/XmlScanImageReader.h"
#include "litho/compiler/LithoTextCompile.h"

namespace
{
CRhkSm3Reader g_rhkSm3Reader;
} // namespace

void RegisterFormatReaders()
{
    CParserRegistration<CNanonisScanParser>::SetMaker(&CNanonisScanReader::Make);
    CParserRegistration<CNanoscopeParser>::SetMaker(&CNanoscopeTools::Make);
    SetMatrixParametersMaker(&CMatrixReader::Make);
    CParserRegistration<CNetCdfParser>::SetMaker(&CNetCDFFile::Make);
    CParserRegistration<CTiffParser>::SetMaker(&CTiffReader::Make);
    SetTiffMakerReaders(&GetTiffVariantReaders());
    CParserRegistration<CNanonisSpectroscopyParser>::SetMaker(&CNanonisSpectrumReader::Make);
    CParserRegistration<CNanonisGridParser>::SetMaker(&CNanonisGridReader::Make);
    SetRhkSm3Parser(&g_rhkSm3Reader);
    CParserRegistration<CRhk5Parser>::SetMaker(&CRhk5Reader::Make);
    CParserRegistration<CRhkStimageParser>::SetMaker(&CRhkStimageReader::Make);
    CParserRegistration<CScanXmlParser>::SetMaker(&CXmlScanImageReader::Make);
    CParserRegistration<CChannelXmlParser>::SetMaker(&CXmlScanCurveReader::Make);
    CParserRegistration<CSisParser>::SetMaker(&CSisReader::Make);
    CParserRegistration<COmicronParametersParser>::SetMaker(&COmicronParametersReader::Make);
    CParserRegistration<COpdParser>::SetMaker(&COpdReader::Make);
    CParserRegistration<CNanosurfParser>::SetMaker(&CNanosurfFile::Make);
    // Lithography programs saved as text.
    SetLithographyTextCompiler(&CompileLithographyText);
}

void UnregisterFormatReaders()
{
    CParserRegistration<CNanonisScanParser>::SetMaker(nullptr);
    CParserRegistration<CNanoscopeParser>::SetMaker(nullptr);
    SetMatrixParametersMaker(nullptr);
    CParserRegistration<CNetCdfParser>::SetMaker(nullptr);
    CParserRegistration<CTiffParser>::SetMaker(nullptr);
    SetTiffMakerReaders(nullptr);
    CParserRegistration<CNanonisSpectroscopyParser>::SetMaker(nullptr);
    CParserRegistration<CNanonisGridParser>::SetMaker(nullptr);
    SetRhkSm3Parser(nullptr);
    CParserRegistration<CRhk5Parser>::SetMaker(nullptr);
    CParserRegistration<CRhkStimageParser>::SetMaker(nullptr);
    CParserRegistration<CScanXmlParser>::SetMaker(nullptr);
    CParserRegistration<CChannelXmlParser>::SetMaker(nullptr);
    CParserRegistration<CSisParser>::SetMaker(nullptr);
    CParserRegistration<COmicronParametersParser>::SetMaker(nullptr);
    CParserRegistration<COpdParser>::SetMaker(nullptr);
    CParserRegistration<CNanosurfParser>::SetMaker(nullptr);
    // Lithography programs saved as text.
    SetLithographyTextCompiler(nullptr);
}
