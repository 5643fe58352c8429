#include "acquisition/NonLinearData.h"

#include "foundation/IniFile.h"

namespace
{
constexpr char SECTION[] = "Non linear settings";
} // namespace

CNonLinearData::CNonLinearData()
{
    if (CIniFile* pIni = GetIniFile())
    {
        C = pIni->GetNumber(SECTION, "C");
        I = pIni->GetNumber(SECTION, "I");
    }
}

CNonLinearData::~CNonLinearData()
{
    if (CIniFile* pIni = GetIniFile())
    {
        pIni->SetNumber(SECTION, "C", C);
        pIni->SetNumber(SECTION, "I", I);
    }
}
