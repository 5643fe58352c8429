#include "formats/FormatReaders.h"

#include "files/MatrixParameters.h"
#include "files/NanonisScanParser.h"
#include "files/NanoscopeParser.h"
#include "files/ParserRegistration.h"
#include "formats/nanonis/NanonisScanReader.h"
#include "formats/nanoscope/NanoscopeTools.h"
#include "formats/omicron/MatrixReader.h"

void RegisterFormatReaders()
{
    CParserRegistration<CNanonisScanParser>::SetMaker(&CNanonisScanReader::Make);
    CParserRegistration<CNanoscopeParser>::SetMaker(&CNanoscopeTools::Make);
    SetMatrixParametersMaker(&CMatrixReader::Make);
}

void UnregisterFormatReaders()
{
    CParserRegistration<CNanonisScanParser>::SetMaker(nullptr);
    CParserRegistration<CNanoscopeParser>::SetMaker(nullptr);
    SetMatrixParametersMaker(nullptr);
}
