#include "controls/ProgramReferences.h"

#include "foundation/IniFile.h"

namespace
{
constexpr char REFERENCES_SECTION[] = "Program references";

CString ReadReference(const char* pszKey)
{
    CIniFile* pIniFile = GetIniFile();
    return pIniFile ? pIniFile->GetString(REFERENCES_SECTION, pszKey, "String", false) : CString();
}
} // namespace

CString GetProgramWebAddress()
{
    return ReadReference("Web site");
}

CString GetProgramContactAddress()
{
    return ReadReference("Contact");
}

CString GetProgramArticleAddress()
{
    return ReadReference("Article");
}

CString GetProgramCitation(bool bReduced)
{
    const CString strCitation = ReadReference(bReduced ? "Reduced citation" : "Citation");
    if (strCitation.IsEmpty())
        return CString();
    return "\"" + strCitation + (bReduced ? "\"" : "\".");
}
