#include "formats/FormatReaders.h"

#include "files/NanonisScanParser.h"
#include "files/NanoscopeParser.h"
#include "files/ParserRegistration.h"
#include "formats/nanonis/NanonisScanReader.h"
#include "formats/nanoscope/NanoscopeTools.h"

void RegisterFormatReaders()
{
    CParserRegistration<CNanonisScanParser>::SetMaker(&CNanonisScanReader::Make);
    CParserRegistration<CNanoscopeParser>::SetMaker(&CNanoscopeTools::Make);
}

void UnregisterFormatReaders()
{
    CParserRegistration<CNanonisScanParser>::SetMaker(nullptr);
    CParserRegistration<CNanoscopeParser>::SetMaker(nullptr);
}
