#include "formats/FormatReaders.h"

#include "files/MatrixParameters.h"
#include "files/NanonisScanParser.h"
#include "files/NanoscopeParser.h"
#include "files/NetCdfParser.h"
#include "files/ParserRegistration.h"
#include "files/TiffParser.h"
#include "formats/nanonis/NanonisScanReader.h"
#include "formats/nanoscope/NanoscopeTools.h"
#include "formats/netcdf/NetCDFFile.h"
#include "formats/omicron/MatrixReader.h"
#include "formats/tiff/TiffReader.h"

void RegisterFormatReaders()
{
    CParserRegistration<CNanonisScanParser>::SetMaker(&CNanonisScanReader::Make);
    CParserRegistration<CNanoscopeParser>::SetMaker(&CNanoscopeTools::Make);
    SetMatrixParametersMaker(&CMatrixReader::Make);
    CParserRegistration<CNetCdfParser>::SetMaker(&CNetCDFFile::Make);
    CParserRegistration<CTiffParser>::SetMaker(&CTiffReader::Make);
}

void UnregisterFormatReaders()
{
    CParserRegistration<CNanonisScanParser>::SetMaker(nullptr);
    CParserRegistration<CNanoscopeParser>::SetMaker(nullptr);
    SetMatrixParametersMaker(nullptr);
    CParserRegistration<CNetCdfParser>::SetMaker(nullptr);
    CParserRegistration<CTiffParser>::SetMaker(nullptr);
}
