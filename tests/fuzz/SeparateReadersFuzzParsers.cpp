#include "fuzz/SeparateReadersFuzzParsers.h"

#include "files/SpectroscopyImagingBuilder.h"
#include "formats/FormatReaders.h"
#include "fuzz/FuzzDataSet.h"

void RegisterFuzzSeparateReaders()
{
    SetSpectroscopyImagingBuilderMaker(&MakeFuzzDataSet);
    RegisterFormatReaders();
}
