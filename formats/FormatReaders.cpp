#include "formats/FormatReaders.h"

#include "files/NanonisScanParser.h"
#include "files/NanonisSpectroscopyParser.h"
#include "files/ParserRegistration.h"
#include "formats/nanonis/NanonisScanReader.h"
#include "formats/nanonis/NanonisSpectrumReader.h"

void RegisterFormatReaders()
{
    CParserRegistration<CNanonisScanParser>::SetMaker(&CNanonisScanReader::Make);
    CParserRegistration<CNanonisSpectroscopyParser>::SetMaker(&CNanonisSpectrumReader::Make);
}

void UnregisterFormatReaders()
{
    CParserRegistration<CNanonisScanParser>::SetMaker(nullptr);
    CParserRegistration<CNanonisSpectroscopyParser>::SetMaker(nullptr);
}
