#include "process/ConvolutionFile.h"

#include "foundation/Logger.h"
#include "foundation/PathHelpers.h"
#include "foundation/ValueTexts.h"

namespace
{
CConvolutionFile* s_pConvolutionFile = nullptr;

bool UserFileExists()
{
    return FileExists(AppendPathName(CIniFile::GetIniFolder(), CConvolutionFile::USER_FILE));
}
} // namespace

CConvolutionFile* GetConvolutionFile()
{
    return s_pConvolutionFile;
}

void SetConvolutionFile(CConvolutionFile* pFile)
{
    s_pConvolutionFile = pFile;
}

CConvolutionFile::CConvolutionFile()
    : CIniFile(USER_FILE, DEFAULT_FILE, false, "", false, "", UserFileExists())
{
    for (const CString& name : RemoveConsecutiveDuplicates(m_arrSections))
        LoadSection(name, true);
    // The shipped matrices reach a user file that does not hold them yet (a first run): none of
    // them can be removed, so none comes back against the user's will.
    for (const CString& name : RemoveConsecutiveDuplicates(m_arrDefaultSections))
        if (FindMatrix(name) < 0)
            LoadSection(name, false);
}

CConvolutionFile::~CConvolutionFile()
{
    WriteBack();
}

void CConvolutionFile::LoadSection(const CString& name, bool bWarn)
{
    const CString text = GetString(name, KEY_VALUES, "String", bWarn);
    _ConvolutionMatrix matrix;
    if (!MatrixFromText(text, MATRIX_SIDE, MATRIX_SIDE, &matrix.m_mxValues))
    {
        LogMessage("[CConvolutionFile] The matrix \"%s\" does not hold %d x %d values: it is skipped",
                   name.GetString(), MATRIX_SIDE, MATRIX_SIDE);
        return;
    }
    matrix.m_strName = name;
    m_arrMatrices.Add(matrix);
}

void CConvolutionFile::GetMatrix(int index, CMx<double>* pValues, CString* pName) const
{
    if (index < 0 || index >= GetCount())
        return;
    if (pValues)
        *pValues = m_arrMatrices[index].m_mxValues;
    if (pName)
        *pName = m_arrMatrices[index].m_strName;
}

void CConvolutionFile::AddMatrix(const CString& name, const CMx<double>& values)
{
    _ConvolutionMatrix matrix;
    matrix.m_mxValues = values;
    matrix.m_strName = name;
    m_arrMatrices.Add(matrix);
}

int CConvolutionFile::FindMatrix(const CString& name) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_arrMatrices[i].m_strName == name)
            return i;
    return -1;
}

bool CConvolutionFile::RemoveMatrix(const CString& name)
{
    const int index = FindMatrix(name);
    if (index < 0)
        return false;
    RemoveKey(name, KEY_VALUES);
    m_arrMatrices.RemoveAt(index);
    return true;
}

void CConvolutionFile::WriteBack()
{
    for (int i = 0; i < GetCount(); ++i)
        SetString(m_arrMatrices[i].m_strName, KEY_VALUES, MatrixToText(&m_arrMatrices[i].m_mxValues));
}
