#include "acquisition/ActiveLever.h"

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "foundation/IniFile.h"

namespace
{
CIniFile* s_pLeverIniFile = nullptr;
} // namespace

void CActiveLever::Load(int iHead)
{
    CIniFile* pFile = GetLeverIniFile();
    if (!pFile)
        return;
    m_strName = pFile->GetString(LEVER_ACTIVE_SECTION,
                                 iHead == 1 ? LEVER_ACTIVE_2ND_HEAD_KEY : LEVER_ACTIVE_KEY, "String", true);
    m_lfForceConstant = pFile->GetNumber(m_strName, "Lever force constant");
    m_strLeverShape = pFile->GetString(m_strName, "Lever shape");
    m_strLeverMaterial = pFile->GetString(m_strName, "Lever material");
    m_lfL1 = pFile->GetNumber(m_strName, "Lever L1");
    m_lfL2 = pFile->GetNumber(m_strName, "Lever L2");
    m_strTipShape = pFile->GetString(m_strName, "Tip shape");
    m_lfTipRadius = pFile->GetNumber(m_strName, "Tip radius");
    m_lfTipLength = pFile->GetNumber(m_strName, "Tip length");
    m_strTipMaterial = pFile->GetString(m_strName, "Tip material");
    m_lfResonanceFrequency = pFile->GetNumber(m_strName, "Lever resonance frequency");
}

void CopyShippedLevers(CIniFile& file)
{
    for (int i = 0; i < file.m_arrDefaultSections.GetSize(); ++i)
    {
        const CString& strSection = file.m_arrDefaultSections[i];
        if (strSection != LEVER_ACTIVE_SECTION && !file.HasKey(strSection, file.m_arrDefaultKeys[i]))
            file.SetString(strSection, file.m_arrDefaultKeys[i], file.m_arrDefaultValues[i]);
    }
}

CIniFile* GetLeverIniFile()
{
    return s_pLeverIniFile;
}

void SetLeverIniFile(CIniFile* pFile)
{
    s_pLeverIniFile = pFile;
}

CActiveLever* GetActiveLever(int iHead)
{
    const CDADoc* pDoc = GetDADoc();
    return pDoc && iHead >= 0 && iHead < DADOC_ACTIVE_LEVERS ? pDoc->m_tpActiveLever[iHead] : nullptr;
}
