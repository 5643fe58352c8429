#pragma once

#include "foundation/IniFile.h"
#include "foundation/Mx.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"

// One named convolution matrix.
struct _ConvolutionMatrix
{
    CMx<double> m_mxValues;
    CString m_strName;
};

// The named convolution matrices of the matrix filter: "Matrix.ini" over the shipped
// "DefaultMatrix.ini" in the settings folder, one section per matrix with the key "Values" (25
// numbers, row after row). The matrices load at construction and are all written back, each value
// with two decimals, when the object goes; the file itself is replaced only once the new one is
// complete. GUI thread only.
class CConvolutionFile : public CIniFile
{
public:
    static constexpr const char* USER_FILE = "Matrix.ini";
    static constexpr const char* DEFAULT_FILE = "DefaultMatrix.ini";
    static constexpr const char* KEY_VALUES = "Values";
    static constexpr int MATRIX_SIDE = 5;

    // Loads the user file's matrices in file order, then the shipped ones the user file lacks; a
    // section whose values are not exactly 25 numbers is skipped.
    CConvolutionFile();
    ~CConvolutionFile() override;

    CArray<_ConvolutionMatrix>& GetMatrices() { return m_arrMatrices; }
    int GetCount() const { return static_cast<int>(m_arrMatrices.GetSize()); }
    // The name and values of the matrix at the index; both unchanged for an index out of range.
    void GetMatrix(int index, CMx<double>* pValues, CString* pName) const;
    // Appended as it is; names are not checked here.
    void AddMatrix(const CString& name, const CMx<double>& values);
    // The index of the matrix of that name, or -1.
    int FindMatrix(const CString& name) const;
    // The matrix of that name leaves the list and its section the user file; false when there is
    // none of that name.
    bool RemoveMatrix(const CString& name);
    // The current matrices into the user content; the destructor does it before the file is saved.
    void WriteBack();

private:
    // A shipped matrix read on a first run is no news to the user: no warning for it.
    void LoadSection(const CString& name, bool bWarn);

    CArray<_ConvolutionMatrix> m_arrMatrices;
};

// The application's matrices, registered while it lives (null otherwise). GUI thread only.
CConvolutionFile* GetConvolutionFile();
void SetConvolutionFile(CConvolutionFile* pFile);
