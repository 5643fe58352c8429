#include "formats/FormatReaders.h"

#include "files/NanonisGridParser.h"
#include "files/NanonisScanParser.h"
#include "files/NanonisSpectroscopyParser.h"
#include "files/ParserRegistration.h"
#include "files/RhkSm3Parser.h"
#include "formats/nanonis/NanonisGridReader.h"
#include "formats/nanonis/NanonisScanReader.h"
#include "formats/nanonis/NanonisSpectrumReader.h"
#include "formats/rhk/RhkSm3Reader.h"

namespace
{
CRhkSm3Reader g_rhkSm3Reader;
} // namespace

void RegisterFormatReaders()
{
    CParserRegistration<CNanonisScanParser>::SetMaker(&CNanonisScanReader::Make);
    CParserRegistration<CNanonisSpectroscopyParser>::SetMaker(&CNanonisSpectrumReader::Make);
    CParserRegistration<CNanonisGridParser>::SetMaker(&CNanonisGridReader::Make);
    SetRhkSm3Parser(&g_rhkSm3Reader);
}

void UnregisterFormatReaders()
{
    CParserRegistration<CNanonisScanParser>::SetMaker(nullptr);
    CParserRegistration<CNanonisSpectroscopyParser>::SetMaker(nullptr);
    CParserRegistration<CNanonisGridParser>::SetMaker(nullptr);
    SetRhkSm3Parser(nullptr);
}
