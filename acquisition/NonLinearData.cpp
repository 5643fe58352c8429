#include "acquisition/NonLinearData.h"

#include "foundation/IniFile.h"

CNonLinearData::CNonLinearData()
{
    if (CIniFile* pIni = GetIniFile())
    {
        C = pIni->GetNumber(SECTION, KEY_C);
        I = pIni->GetNumber(SECTION, KEY_I);
    }
}

CNonLinearData::~CNonLinearData()
{
    if (CIniFile* pIni = GetIniFile())
    {
        pIni->SetNumber(SECTION, KEY_C, C);
        pIni->SetNumber(SECTION, KEY_I, I);
    }
}
