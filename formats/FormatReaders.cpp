#include "formats/FormatReaders.h"

#include "files/NanonisScanParser.h"
#include "files/ParserRegistration.h"
#include "formats/nanonis/NanonisScanReader.h"

void RegisterFormatReaders()
{
    CParserRegistration<CNanonisScanParser>::SetMaker(&CNanonisScanReader::Make);
}

void UnregisterFormatReaders()
{
    CParserRegistration<CNanonisScanParser>::SetMaker(nullptr);
}
