#pragma once

// The tagged value that the compilers and the run-time instructions compute with. The setters keep
// the integer and the float field consistent; none of them touches the text.

inline constexpr int COMPILER_VALUE_INTEGER = 0;
inline constexpr int COMPILER_VALUE_BOOLEAN = 1;
inline constexpr int COMPILER_VALUE_FLOAT = 2;
inline constexpr int COMPILER_VALUE_EMPTY = 3;
// Object references; the compilers tell movies, images and curves apart by these types.
inline constexpr int COMPILER_VALUE_MOVIE = 4;
inline constexpr int COMPILER_VALUE_IMAGE = 5;
inline constexpr int COMPILER_VALUE_CURVE = 6;
inline constexpr int COMPILER_VALUE_STRING = 8;
inline constexpr int COMPILER_VALUE_HANDLE = 13;

// Written by a getter when the value does not have the type asked for.
inline constexpr int COMPILER_ERROR_WRONG_TYPE = 16;

inline constexpr int COMPILER_VALUE_TEXT_LENGTH = 20;

struct CompilerValue_t
{
    int m_iValue = 0;
    double m_lfValue = 0.0;
    // Not necessarily terminated when all 20 characters are used.
    char m_szText[COMPILER_VALUE_TEXT_LENGTH] = {};
    // A graph object (movie, image or curve) that the value refers to; not owned.
    void* m_pObject = nullptr;
    int m_iType = COMPILER_VALUE_EMPTY;
};

void ValueSetInteger(CompilerValue_t* pValue, int iValue);
// The integer field holds the value truncated toward zero (saturated at the int range).
void ValueSetFloat(CompilerValue_t* pValue, double lfValue);
void ValueSetBoolean(CompilerValue_t* pValue, bool bValue);
void ValueSetHandle(CompilerValue_t* pValue, int iHandle);
void ValueSetObject(CompilerValue_t* pValue, void* pObject, int iType);
void ValueSetEmpty(CompilerValue_t* pValue);

// The getters write the error code only when pError is given and only on failure; they never
// clear it, so one code can collect the failures of several reads.
int ValueGetInteger(const CompilerValue_t* pValue, int* pError = nullptr);
double ValueGetFloat(const CompilerValue_t* pValue, int* pError = nullptr);
bool ValueGetBoolean(const CompilerValue_t* pValue, int* pError = nullptr);
void* ValueGetObject(const CompilerValue_t* pValue, int* pError = nullptr);
int ValueGetHandle(const CompilerValue_t* pValue, int* pError = nullptr);

int ValueGetType(const CompilerValue_t* pValue);
void ValueSetType(CompilerValue_t* pValue, int iType);
// Copies all five fields, the text with at most 20 characters.
void ValueCopy(CompilerValue_t* pDestination, const CompilerValue_t* pSource);
