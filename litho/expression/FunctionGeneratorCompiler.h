#pragma once

#include "litho/expression/PolynomialCompiler.h"

class CGraph;
class CImageMovie;

// The limits of the formula generator's grid that the sampling functions map positions with: the
// copies a generation run takes when it starts.
struct FunctionGeneratorLimits_t
{
    double lfMinX = 0.0;
    double lfMaxX = 1.0;
    double lfMinY = 0.0;
    double lfMaxY = 1.0;
};

// The formula generator's compiler: the base language with loop variables, open images ("spm_3"),
// curves ("crv_5") and movies ("mov_1") as arguments, and the functions that sample them, sum and
// prod. Omitted object arguments (and the placeholders "|spm|", "|curve|", "|mov|") are the
// default object, the graph the generator was opened from; objects are bound to the open graphs
// as the calls are built. The main frame keeps one, initialised once.
class CFunctionGeneratorCompiler : public CPolynomialCompiler
{
public:
    CFunctionGeneratorCompiler() = default;
    // The sampling functions are unknown to the evaluation again.
    ~CFunctionGeneratorCompiler() override;

    // The base, then the types "LoopVar", "Image", "Curve", "Movie" and the eleven functions.
    void InitInfo() override;

    _PolynomialMember* DefaultArgument(int iCode, int iPosition, CString* pError) const override;
    // Refuses the image and movie functions in polar coordinates (a "theta" symbol), binds the
    // object argument and refuses a movie that cannot be sampled.
    bool CheckCall(_PolynomialMember* pCall, const CompilerSymbolTable_t* pSymbols,
                   CString* pError) const override;
    // The lithography language's keywords are plain names in a formula ("i", "begin").
    int ClassifyWord(const CString& word, const CToken* pPreviousToken) const override;

    // The serial number of the default object; -1 for none.
    void SetDefaultObject(int iSerial) { m_iDefaultObject = iSerial; }
    int GetDefaultObject() const { return m_iDefaultObject; }

    // The type (5 image, 6 curve, 4 movie) and number of an object reference or placeholder
    // word; -1 for any other text.
    int ParseObjectReference(const CString& strText, int* piNumber) const;
    // A movie is sampled from its file: a movie of doubles without filters, another with exactly
    // one (its conversion).
    static bool IsMovieUsable(const CImageMovie* pMovie);
    // The open graph of that serial number, or null.
    static CGraph* FindOpenGraph(int iSerial);

    // The grid limits of this thread's generation run (null: none, as without a formula dialog).
    static void SetRunLimits(const FunctionGeneratorLimits_t* pLimits);
    // The sampling functions' values.
    static int EvaluateFunction(int iCode, const CompilerValue_t* pArguments, CompilerValue_t* pResult,
                                char* pszMessage);

private:
    int m_iDefaultObject = -1;
};
