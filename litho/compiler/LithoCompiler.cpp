#include "litho/compiler/LithoCompiler.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "foundation/Logger.h"
#include "litho/LithoCodeManager.h"
#include "litho/compiler/LithoKeywords.h"
#include "litho/compiler/LithoLexer.h"
#include "litho/compiler/PolynomialLithoCompiler.h"
#include "litho/expression/PolynomialMember.h"
#include "litho/expression/PolynomialTree.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstFor.h"
#include "litho/instructions/LithoInstIf.h"
#include "litho/instructions/LithoInstSimple.h"
#include "litho/instructions/LithoInstWhile.h"

namespace
{
struct ErrorText_t
{
    int iCode;
    const char* pszText;
};

constexpr ErrorText_t ERROR_TEXTS[] = {
    {LITHO_ERROR_UNEXPECTED_END, "Error. Unexpected end of file."},
    {LITHO_ERROR_EXPECTED_CONSTANT, "Error. Expected a constant."},
    {LITHO_ERROR_UNDEFINED_KEYWORD, "Error. Undefined keyword \"%s\"."},
    {LITHO_ERROR_EXPECTED_OPEN, "Error. Expected \"(\" before argument \"%s\"."},
    {LITHO_ERROR_EXPECTED_CLOSE, "Error. Expected \")\" before argument \"%s\"."},
    {LITHO_ERROR_EXPECTED_COMMA, "Error. Expected \",\" before argument \"%s\"."},
    {LITHO_ERROR_UNEXPECTED_COMMA, "Error. Unexpected \",\"."},
    {LITHO_ERROR_EXPECTED_ASSIGN_BEFORE, "Error. Expected \"=\" before \"%s\"."},
    {LITHO_ERROR_EXPECTED_VALUE, "Error. Expected a value for %s after \"=\"."},
    {LITHO_ERROR_EXPECTED_STRING, "Error. Expected a string between (') or (\")"},
    {LITHO_ERROR_DUPLICATED_ARGUMENT, "Error. Argument \"%s\" is duplicated."},
    {LITHO_ERROR_ARGUMENT_REQUIRED, "Error. Argument \"%s\" is NOT OPTIONAL."},
    {LITHO_ERROR_EXPECTED_BEGIN, "Error. Expected keyword 'Begin'."},
    {LITHO_ERROR_UNEXPECTED_END_KEYWORD, "Error. Unexpected keyword 'End'."},
    {LITHO_ERROR_EXPECTED_CONDITION, "Error. Expected condition."},
    {LITHO_ERROR_EXPECTED_OPEN_CONDITION, "Error. Expected \"(\" before condition."},
    {LITHO_ERROR_EXPECTED_CLOSE_CONDITION, "Error. Expected \")\" after condition."},
    {LITHO_ERROR_EXPECTED_THEN, "Error. Expected \"then\"."},
    {LITHO_ERROR_EXPECTED_DO, "Error. Expected \"do\"."},
    {LITHO_ERROR_EXPECTED_ASSIGN, "Error. Expected \"=\"."},
    {LITHO_ERROR_EXPECTED_TO, "Error. Expected \"to\"."},
    {LITHO_ERROR_ENDLESS_LOOP, "Error. Endless loop."},
    {LITHO_ERROR_CANNOT_ASSIGN, "Error. \"%s\" cannot be assigned."},
    {LITHO_ERROR_EXPECTED_EXPRESSION, "Error. Expected expression in assignment."},
    {LITHO_ERROR_ALREADY_DECLARED, "Error. Variable \"%s\" is already declared."},
    {LITHO_ERROR_INVALID_IDENTIFIER, "Error. \"%s\" is not a valid variable identifier (%s)."},
    {LITHO_ERROR_UNEXPECTED_KEYWORD, "Error. Unexpected keyword \"%s\"."},
    {LITHO_ERROR_NOT_DECLARED, "Error. Variable \"%s\" not declared."},
    {LITHO_ERROR_CANNOT_DECLARE, "Error. Cannot declare variables here."},
    {LITHO_ERROR_UNEXPECTED_ARGUMENT, "Error. Unexpected argument \"%s\"."},
    {LITHO_ERROR_INVALID_CONDITION, "Error. Invalid condition."},
    {LITHO_ERROR_INVALID_VARIABLE, "Error. Invalid variable: %s."},
    {LITHO_ERROR_INCORRECT_TYPE, "Error. Incorrect data type."},
    {LITHO_ERROR_UNKNOWN_TYPE, "Error. Unknown data type: %s."},
    {LITHO_ERROR_NESTING, "Error. Nesting too deep."}};

constexpr const char* INVALID_CHARACTER = "Error. Invalid character found.";
constexpr const char* OUT_OF_MEMORY = "Error. Out of memory.";
constexpr const char* UNREACHABLE_CODE = "Warning. Unreachable code found after \"End\": \"%s\".";

struct PredefinedSymbol_t
{
    const char* pszName;
    int iType;
    double lfValue;
};

// PI is the single-precision value widened, as the DSP computes with it.
constexpr PredefinedSymbol_t PREDEFINED_SYMBOLS[] = {
    {"PI", COMPILER_VALUE_FLOAT, static_cast<double>(3.14159265f)},
    {"true", COMPILER_VALUE_BOOLEAN, 1},
    {"false", COMPILER_VALUE_BOOLEAN, 0},
    {"feedback_index_main", COMPILER_VALUE_INTEGER, 1},
    {"feedback_index_2nd", COMPILER_VALUE_INTEGER, 2},
    {"feedback_index_3rd", COMPILER_VALUE_INTEGER, 3},
    {"feedback_index_4th", COMPILER_VALUE_INTEGER, 4},
    {"feedback_index_xy", COMPILER_VALUE_INTEGER, 10},
    {"feedback_index_z", COMPILER_VALUE_INTEGER, 11}};

void SetZeroValue(CompilerValue_t* pValue, int iType)
{
    switch (iType)
    {
    case COMPILER_VALUE_FLOAT:
        ValueSetFloat(pValue, 0.0);
        break;
    case COMPILER_VALUE_BOOLEAN:
        ValueSetBoolean(pValue, false);
        break;
    default:
        ValueSetInteger(pValue, 0);
        break;
    }
}

// The text with each "%s" replaced by the next of the two texts; nothing in the texts is read as
// a format.
CString FillIn(const char* pszText, const CString& first, const CString& second)
{
    CString result;
    int used = 0;
    for (const char* p = pszText; *p; ++p)
    {
        if (p[0] == '%' && p[1] == 's')
        {
            result += used++ == 0 ? first : second;
            ++p;
        }
        else
            result += *p;
    }
    return result;
}

// The index of the first character that is not a letter, a digit or the underscore; -1 for none.
int FindInvalidCharacter(const CString& name)
{
    for (int i = 0; i < name.GetLength(); ++i)
    {
        const char ch = name.GetAt(i);
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_'))
            return i;
    }
    return -1;
}

// The iteration count of a loop from the bounds in 64 bits (or doubles); -1 when the loop never
// ends or would run more than INT_MAX times.
long long IntegerLoopCount(long long start, long long end, long long increment)
{
    if (!((start < end && increment > 0) || (start > end && increment < 0)))
        return -1;
    const long long count = (end - start) / increment + 1;
    return count > INT_MAX ? -1 : count;
}

long long FloatLoopCount(double start, double end, double increment)
{
    if (!((start < end && increment > 0) || (start > end && increment < 0)))
        return -1;
    const double count = std::floor((end - start) / increment) + 1;
    if (!std::isfinite(count) || count > INT_MAX || count < 1)
        return -1;
    return static_cast<long long>(count);
}
} // namespace

CLithoCompiler::CLithoCompiler(CPolynomialLithoCompiler* pExpressionCompiler)
    : m_pExpressionCompiler(pExpressionCompiler)
{
    SymbolTableInit(&m_ownSymbols);
    if (!m_pExpressionCompiler)
    {
        m_pOwnExpressionCompiler = std::make_unique<CPolynomialLithoCompiler>();
        m_pOwnExpressionCompiler->InitInfo();
        m_pExpressionCompiler = m_pOwnExpressionCompiler.get();
    }
}

CLithoCompiler::~CLithoCompiler()
{
    SymbolTableDestroy(&m_ownSymbols);
}

CLithoInstBlock* CLithoCompiler::CompileText(const CString& text)
{
    Reset();
    AddPredefinedSymbols(GetSymbolTable());
    return Compile(text, true);
}

CLithoInstBlock* CLithoCompiler::Compile(const CString& text, bool bMayDeclare)
{
    m_arrErrors.RemoveAll();
    m_arrWarnings.RemoveAll();
    m_iCurrentLine = 1;
    m_pSymbols = GetSymbolTable();
    m_iNesting = 0;
    m_bStopped = false;
    m_iStatementDepth = 0;
    m_valueFunctionDepths.clear();
    CLithoInstBlock* pResult = nullptr;
    try
    {
        CArray<CToken> tokens;
        CToken errorToken;
        if (!Tokenize(text, tokens, &errorToken, 1, 0))
        {
            CString message;
            message.Format("Line %ld: %s\n",
                           errorToken.GetLineNumber() > 0 ? long(errorToken.GetLineNumber()) : 1L,
                           INVALID_CHARACTER);
            m_arrErrors.Add(message);
            return nullptr;
        }
        m_bMayDeclare = bMayDeclare;
        m_iBlockDepth = 0;
        m_queue = {&tokens, 0};
        // Messages carry the line of the first token not yet consumed, from the first token on.
        if (!tokens.IsEmpty())
            m_iCurrentLine = tokens[0].GetLineNumber();
        pResult = ParseProgram();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CLithoCompiler::Compile] Out of memory compiling %d characters", text.GetLength());
        CString message;
        message.Format("Line %ld: %s\n", m_iCurrentLine, OUT_OF_MEMORY);
        m_arrErrors.Add(message);
    }
    m_queue = {};
    m_valueFunctionDepths.clear();
    return pResult;
}

void CLithoCompiler::Reset()
{
    m_iCurrentLine = 0;
    m_iBlockDepth = 0;
    m_bMayDeclare = true;
}

BOOL CLithoCompiler::Tokenize(const CString& text, CArray<CToken>& tokens, CToken* pErrorToken,
                              int iFirstLine, int iFirstOffset)
{
    tokens.RemoveAll();
    return LithoTokenize(text, tokens, m_pExpressionCompiler, pErrorToken, iFirstLine, iFirstOffset);
}

BOOL CLithoCompiler::IsKeyword(const CString& word, BOOL* pbStatement)
{
    return IsLithoKeyword(word, pbStatement);
}

BOOL CLithoCompiler::CheckIdentifier(const CString& name, CString* pReason) const
{
    CString reason;
    const int invalid = FindInvalidCharacter(name);
    if (invalid >= 0)
        reason.Format("Identifier cannot contain character '%c'", name.GetAt(invalid));
    else if (!name.IsEmpty() && name.GetAt(0) >= '0' && name.GetAt(0) <= '9')
        reason = "Identifier cannot begin with a number";
    else if (IsKeyword(name))
        reason.Format("Identifier '%s' is a keyword", name.GetString());
    else if (m_pExpressionCompiler->GetInfo()->FindFunctionByName(name))
        reason.Format("Identifier '%s' is a function name", name.GetString());
    else if (m_pExpressionCompiler->GetInfo()->FindOperatorByName(name))
        reason.Format("Identifier '%s' is an operator name", name.GetString());
    if (reason.IsEmpty())
        return TRUE;
    if (pReason)
        *pReason = reason;
    return FALSE;
}

void CLithoCompiler::AddPredefinedSymbols(CompilerSymbolTable_t* pTable) const
{
    if (!pTable)
        return;
    SymbolTableClear(pTable);
    for (const PredefinedSymbol_t& symbol : PREDEFINED_SYMBOLS)
    {
        CompilerValue_t value;
        if (symbol.iType == COMPILER_VALUE_FLOAT)
            ValueSetFloat(&value, symbol.lfValue);
        else if (symbol.iType == COMPILER_VALUE_BOOLEAN)
            ValueSetBoolean(&value, symbol.lfValue != 0);
        else
            ValueSetInteger(&value, static_cast<int>(symbol.lfValue));
        const int index = SymbolTableAdd(pTable, symbol.pszName, &value, 1, 1);
        SymbolSetReadOnly(SymbolTableGetSymbol(pTable, index), 1);
    }
}

CString CLithoCompiler::GetError(int i) const
{
    return GetTextAt(m_arrErrors, i);
}

CString CLithoCompiler::GetWarning(int i) const
{
    return GetTextAt(m_arrWarnings, i);
}

void CLithoCompiler::CopyMessages(CStringArray* pErrors, CStringArray* pWarnings) const
{
    if (pErrors)
        pErrors->Copy(m_arrErrors);
    if (pWarnings)
        pWarnings->Copy(m_arrWarnings);
}

CompilerSymbolTable_t* CLithoCompiler::GetSymbolTable()
{
    if (CLithoCodeManager* pManager = m_bOwnSymbols ? nullptr : GetLithoCodeManager())
        return pManager->GetSymbolTable();
    return &m_ownSymbols;
}

CLithoInstruction* CLithoCompiler::ParseStatement(CArray<CToken>& tokens)
{
    if (!m_pSymbols)
        m_pSymbols = GetSymbolTable();
    // The outer tokens come back however the statement ends, an exception included.
    struct QueueSwap_t
    {
        TokenQueue_t& queue;
        TokenQueue_t outer;
        ~QueueSwap_t() { queue = outer; }
    } swap{m_queue, m_queue};
    m_queue = {&tokens, 0};
    CLithoInstruction* pInstruction = ParseStatementHere();
    tokens.RemoveAt(0, m_queue.iNext);
    return pInstruction;
}

void CLithoCompiler::AddWarning(const CString& strWarning)
{
    if (!m_bStopped)
        m_arrWarnings.Add(strWarning);
}

CLithoInstruction* CLithoCompiler::ParseValueFunction(CArray<CToken>& tokens)
{
    if (m_bStopped || !EnterNesting())
        return nullptr;
    // The outer expression's line, depth and nesting come back however the statement ends.
    struct Restore_t
    {
        CLithoCompiler& compiler;
        long iLine;
        int iDepth;
        ~Restore_t()
        {
            compiler.m_iCurrentLine = iLine;
            compiler.m_iStatementDepth = iDepth;
            compiler.LeaveNesting();
        }
    } restore{*this, m_iCurrentLine, m_iStatementDepth};
    m_iStatementDepth = 0;
    std::unique_ptr<CLithoInstruction> pInstruction(ParseStatement(tokens));
    if (pInstruction)
        m_valueFunctionDepths[pInstruction.get()] = m_iStatementDepth;
    return pInstruction.release();
}

void CLithoCompiler::ReportError(int iCode, const CString& first, const CString& second)
{
    if (m_bStopped)
        return;
    for (const ErrorText_t& error : ERROR_TEXTS)
        if (error.iCode == iCode)
        {
            CString message;
            message.Format("Line %ld: ", m_iCurrentLine);
            message += FillIn(error.pszText, first, second);
            message += '\n';
            m_arrErrors.Add(message);
            return;
        }
}

void CLithoCompiler::AddWarningAt(long iLine, const CString& text)
{
    CString warning;
    warning.Format("Line %ld: ", iLine);
    warning += text;
    warning += '\n';
    AddWarning(warning);
}

bool CLithoCompiler::IsAtEnd() const
{
    return !m_queue.pTokens || m_queue.iNext >= m_queue.pTokens->GetSize();
}

int CLithoCompiler::RemainingCount() const
{
    return m_queue.pTokens ? m_queue.pTokens->GetSize() - m_queue.iNext : 0;
}

const CToken& CLithoCompiler::Front() const
{
    return (*m_queue.pTokens)[m_queue.iNext];
}

int CLithoCompiler::FrontKind() const
{
    return IsAtEnd() ? LITHO_TOKEN_ERROR : Front().GetType();
}

const CToken& CLithoCompiler::Take(CArray<CToken>* pInto)
{
    const CToken& token = (*m_queue.pTokens)[m_queue.iNext++];
    if (pInto)
        pInto->Add(token);
    m_iCurrentLine = IsAtEnd() ? token.GetLineNumber() : Front().GetLineNumber();
    return token;
}

void CLithoCompiler::DropLine(int iLine)
{
    while (!IsAtEnd() && Front().GetLineNumber() == iLine)
        Take(nullptr);
}

bool CLithoCompiler::BeginsStatement(const CToken& token)
{
    BOOL bStatement = FALSE;
    if (IsKeyword(token.GetText(), &bStatement) && bStatement)
        return true;
    return SymbolTableFind(m_pSymbols, token.GetText()) >= 0;
}

bool CLithoCompiler::EnterNesting()
{
    if (m_iNesting >= LITHO_MAX_NESTING)
    {
        ReportError(LITHO_ERROR_NESTING);
        m_bStopped = true;
        return false;
    }
    ++m_iNesting;
    return true;
}

CLithoInstBlock* CLithoCompiler::ParseProgram()
{
    if (IsAtEnd())
    {
        ReportError(LITHO_ERROR_UNEXPECTED_END);
        return nullptr;
    }
    // What comes before the main begin is parsed as the statements of a block that is then
    // thrown away, so that its errors are reported.
    CLithoInstBlock outer;
    CArray<CToken> outerTokens;
    bool bBeginAsked = false;
    while (!IsAtEnd() && !m_bStopped)
    {
        const CToken& token = Front();
        if (token.GetType() == LITHO_TOKEN_BEGIN)
        {
            const int iLine = token.GetLineNumber();
            if (++m_iBlockDepth >= 2)
                m_bMayDeclare = false;
            CLithoInstBlock* pMain = ParseBlock();
            if (!pMain)
                return nullptr;
            if (!IsAtEnd())
                AddWarningAt(Front().GetLineNumber(), FillIn(UNREACHABLE_CODE, Front().GetText(), CString()));
            pMain->Notify(iLine);
            pMain->SetTopLevel(true);
            return pMain;
        }
        if (!BeginsStatement(token) && token.GetType() != LITHO_TOKEN_END)
        {
            BOOL bStatement = FALSE;
            const bool bArgument = IsKeyword(token.GetText(), &bStatement) && !bStatement;
            ReportError(bArgument ? LITHO_ERROR_UNEXPECTED_KEYWORD : LITHO_ERROR_UNDEFINED_KEYWORD,
                        token.GetText());
            DropLine(token.GetLineNumber());
            continue;
        }
        if (!bBeginAsked)
        {
            ReportError(LITHO_ERROR_EXPECTED_BEGIN);
            bBeginAsked = true;
        }
        bool bEnded = false;
        if (!ParseBlockItem(&outer, outerTokens, true, &bEnded))
            return nullptr;
    }
    // The text ended before its main begin.
    ReportError(LITHO_ERROR_UNEXPECTED_END);
    return nullptr;
}

CLithoInstBlock* CLithoCompiler::ParseBlock()
{
    if (!EnterNesting())
        return nullptr;
    auto pBlock = std::make_unique<CLithoInstBlock>();
    CArray<CToken> blockTokens;
    Take(&blockTokens);
    bool bEnded = false;
    bool bParsed = true;
    while (bParsed && !bEnded && !m_bStopped)
    {
        if (IsAtEnd())
        {
            ReportError(LITHO_ERROR_UNEXPECTED_END);
            bParsed = false;
        }
        else
            bParsed = ParseBlockItem(pBlock.get(), blockTokens, false, &bEnded);
    }
    LeaveNesting();
    if (!bParsed || m_bStopped || GetErrorCount() > 0)
        return nullptr;
    pBlock->SetTokens(&blockTokens);
    return pBlock.release();
}

bool CLithoCompiler::ParseBlockItem(CLithoInstBlock* pBlock, CArray<CToken>& blockTokens, bool bTopLevel,
                                    bool* pbEnded)
{
    const CToken& token = Front();
    const int iLine = token.GetLineNumber();
    const int kind = token.GetType();
    if (!BeginsStatement(token) && kind != LITHO_TOKEN_END)
    {
        BOOL bStatement = FALSE;
        const bool bArgument = IsKeyword(token.GetText(), &bStatement) && !bStatement;
        ReportError(bArgument ? LITHO_ERROR_UNEXPECTED_KEYWORD : LITHO_ERROR_UNDEFINED_KEYWORD,
                    token.GetText());
        DropLine(iLine);
        return true;
    }
    if (kind == LITHO_TOKEN_END)
    {
        if (bTopLevel)
        {
            ReportError(LITHO_ERROR_UNEXPECTED_END_KEYWORD);
            DropLine(iLine);
            return true;
        }
        Take(&blockTokens);
        *pbEnded = true;
        return true;
    }
    if (kind == LITHO_TOKEN_BEGIN)
    {
        if (++m_iBlockDepth >= 2)
            m_bMayDeclare = false;
        std::unique_ptr<CLithoInstBlock> pInner(ParseBlock());
        if (!pInner)
            return false;
        pInner->Notify(iLine);
        if (pBlock->AddChild(pInner.get()) < 0)
            throw std::bad_alloc();
        pInner.release();
        return true;
    }
    if (kind == LITHO_TOKEN_DECLARATION)
    {
        if (!m_bMayDeclare)
        {
            ReportError(LITHO_ERROR_CANNOT_DECLARE);
            return false;
        }
        return ParseDeclaration(blockTokens);
    }
    m_bMayDeclare = false;
    std::unique_ptr<CLithoInstruction> pInstruction(ParseStatementHere());
    if (pInstruction)
    {
        pInstruction->Notify(iLine);
        if (pBlock->AddChild(pInstruction.get()) < 0)
            throw std::bad_alloc();
        pInstruction.release();
        return true;
    }
    DropLine(iLine);
    return true;
}

bool CLithoCompiler::ParseDeclaration(CArray<CToken>& blockTokens)
{
    CString typeWord = Take(&blockTokens).GetText();
    const bool bConstant = typeWord.CompareNoCase("const") == 0;
    if (bConstant)
    {
        if (IsAtEnd())
        {
            ReportError(LITHO_ERROR_UNEXPECTED_END);
            return false;
        }
        typeWord = Take(&blockTokens).GetText();
    }
    if (IsAtEnd())
    {
        ReportError(LITHO_ERROR_UNEXPECTED_END);
        return false;
    }
    const CPolynomialCompilerDataTypeInfo* pType = m_pExpressionCompiler->GetInfo()->FindDataTypeByName(
        typeWord.CompareNoCase("numeric") == 0 ? CString("Float") : typeWord);
    if (!pType)
    {
        ReportError(LITHO_ERROR_UNKNOWN_TYPE, typeWord);
        return false;
    }
    const CString name = Front().GetText();
    CString reason;
    if (!CheckIdentifier(name, &reason))
    {
        ReportError(LITHO_ERROR_INVALID_IDENTIFIER, name, reason);
        return false;
    }
    if (SymbolTableFind(m_pSymbols, name) >= 0)
    {
        ReportError(LITHO_ERROR_ALREADY_DECLARED, name);
        return false;
    }
    Take(&blockTokens);
    if (IsAtEnd())
    {
        ReportError(LITHO_ERROR_UNEXPECTED_END);
        return false;
    }
    CompilerValue_t value;
    if (bConstant)
    {
        if (FrontKind() != LITHO_TOKEN_ASSIGN)
        {
            ReportError(LITHO_ERROR_EXPECTED_ASSIGN);
            return false;
        }
        Take(&blockTokens);
        _PolynomialMember* pTree = ParseConstantExpression(pType->m_iCode, &value, &blockTokens);
        if (!pTree)
            return false;
        FreeTree(pTree);
    }
    else
        SetZeroValue(&value, pType->m_iCode);
    if (SymbolTableAdd(m_pSymbols, name, &value, bConstant ? 1 : 0, 0) < 0)
        throw std::bad_alloc();
    return true;
}

CLithoInstruction* CLithoCompiler::ParseStatementHere()
{
    if (RemainingCount() < 2)
    {
        ReportError(LITHO_ERROR_UNEXPECTED_END);
        while (!IsAtEnd())
            Take(nullptr);
        return nullptr;
    }
    const CToken& token = Front();
    const CString& word = token.GetText();
    if (CLithoInstruction* pInstruction = nullptr; ParseInstructionStatement(word, &pInstruction))
        return pInstruction;
    if (word.CompareNoCase("if") == 0)
        return ParseIf();
    if (word.CompareNoCase("while") == 0)
        return ParseWhile();
    if (word.CompareNoCase("for") == 0)
        return ParseFor();
    if (SymbolTableFind(m_pSymbols, word) >= 0)
        return ParseAssignment();
    BOOL bStatement = FALSE;
    const bool bArgument = IsKeyword(word, &bStatement) && !bStatement;
    ReportError(bArgument ? LITHO_ERROR_UNEXPECTED_KEYWORD : LITHO_ERROR_UNDEFINED_KEYWORD, word);
    // An end stays for the block it closes.
    if (token.GetType() != LITHO_TOKEN_END)
        Take(nullptr);
    return nullptr;
}

CLithoInstruction* CLithoCompiler::ParseBody()
{
    if (IsAtEnd())
    {
        ReportError(LITHO_ERROR_UNEXPECTED_END);
        return nullptr;
    }
    if (FrontKind() == LITHO_TOKEN_BEGIN)
        return ParseBlock();
    if (!EnterNesting())
        return nullptr;
    CLithoInstruction* pBody = ParseStatementHere();
    LeaveNesting();
    return pBody;
}

CLithoInstruction* CLithoCompiler::ParseAssignment()
{
    CArray<CToken> tokens;
    const CString name = Take(&tokens).GetText();
    const int index = SymbolTableFind(m_pSymbols, name);
    const CompilerSymbol_t* pSymbol = SymbolTableGetSymbol(m_pSymbols, index);
    if (!pSymbol || SymbolIsConstant(pSymbol) || SymbolIsReadOnly(pSymbol))
    {
        ReportError(LITHO_ERROR_CANNOT_ASSIGN, name);
        return nullptr;
    }
    if (FrontKind() != LITHO_TOKEN_ASSIGN)
    {
        ReportError(LITHO_ERROR_EXPECTED_ASSIGN);
        return nullptr;
    }
    Take(&tokens);
    if (IsAtEnd())
    {
        ReportError(LITHO_ERROR_UNEXPECTED_END);
        return nullptr;
    }
    _PolynomialMember* pValue = ParseExpression(&tokens);
    if (!pValue)
    {
        ReportError(LITHO_ERROR_EXPECTED_EXPRESSION);
        return nullptr;
    }
    if (!m_pExpressionCompiler->ConvertMember(pSymbol->m_value.m_iType, pValue, this))
    {
        ReportError(LITHO_ERROR_INCORRECT_TYPE);
        FreeTree(pValue);
        return nullptr;
    }
    auto pAssignment = std::make_unique<CLithoInstSimple>(LITHO_SIMPLE_ASSIGNMENT);
    _PolynomialMember* pVariable = NewVariableMember(index, pSymbol->m_pszName);
    if (!pVariable)
    {
        FreeTree(pValue);
        throw std::bad_alloc();
    }
    pVariable->m_iType = pSymbol->m_value.m_iType;
    pAssignment->SetArgument(0, pVariable);
    pAssignment->SetArgument(1, pValue);
    pAssignment->SetTokens(&tokens);
    return pAssignment.release();
}

_PolynomialMember* CLithoCompiler::ParseCondition(CArray<CToken>& tokens, int iKeywordKind,
                                                  int iMissingKeywordError)
{
    if (FrontKind() != LITHO_TOKEN_OPEN)
    {
        ReportError(LITHO_ERROR_EXPECTED_OPEN_CONDITION);
        return nullptr;
    }
    Take(&tokens);
    _PolynomialMember* pCondition = ParseExpression(&tokens);
    if (!pCondition)
    {
        ReportError(LITHO_ERROR_EXPECTED_CONDITION);
        return nullptr;
    }
    int iError = LITHO_ERROR_NONE;
    if (pCondition->m_iType != POLY_TYPE_BOOLEAN)
        iError = LITHO_ERROR_INVALID_CONDITION;
    else if (FrontKind() != LITHO_TOKEN_CLOSE)
        iError = LITHO_ERROR_EXPECTED_CLOSE_CONDITION;
    else
    {
        Take(&tokens);
        if (IsAtEnd())
            iError = LITHO_ERROR_UNEXPECTED_END;
        else if (FrontKind() != iKeywordKind)
            iError = iMissingKeywordError;
        else
        {
            Take(&tokens);
            if (IsAtEnd())
                iError = LITHO_ERROR_UNEXPECTED_END;
        }
    }
    if (iError == LITHO_ERROR_NONE)
        return pCondition;
    ReportError(iError);
    FreeTree(pCondition);
    return nullptr;
}

CLithoInstruction* CLithoCompiler::ParseIf()
{
    CArray<CToken> tokens;
    Take(&tokens);
    _PolynomialMember* pCondition = ParseCondition(tokens, LITHO_TOKEN_THEN, LITHO_ERROR_EXPECTED_THEN);
    if (!pCondition)
        return nullptr;
    auto pIf = std::make_unique<CLithoInstIf>();
    pIf->SetCondition(pCondition);
    std::unique_ptr<CLithoInstruction> pThen(ParseBody());
    std::unique_ptr<CLithoInstruction> pElse;
    if (!m_bStopped && FrontKind() == LITHO_TOKEN_ELSE)
    {
        Take(&tokens);
        if (IsAtEnd())
            ReportError(LITHO_ERROR_UNEXPECTED_END);
        else
            pElse.reset(ParseBody());
    }
    if (!pThen)
        return nullptr;
    pIf->SetThen(pThen.release());
    if (pElse)
        pIf->SetElse(pElse.release());
    pIf->SetTokens(&tokens);
    return pIf.release();
}

CLithoInstruction* CLithoCompiler::ParseWhile()
{
    CArray<CToken> tokens;
    Take(&tokens);
    _PolynomialMember* pCondition = ParseCondition(tokens, LITHO_TOKEN_DO, LITHO_ERROR_EXPECTED_DO);
    if (!pCondition)
        return nullptr;
    auto pWhile = std::make_unique<CLithoInstWhile>();
    pWhile->SetCondition(pCondition);
    CLithoInstruction* pBody = ParseBody();
    if (!pBody)
        return nullptr;
    pWhile->SetBody(pBody);
    pWhile->SetTokens(&tokens);
    return pWhile.release();
}

CLithoInstruction* CLithoCompiler::ParseFor()
{
    CArray<CToken> tokens;
    Take(&tokens);
    if (FrontKind() != LITHO_TOKEN_OPEN)
    {
        ReportError(LITHO_ERROR_EXPECTED_OPEN_CONDITION);
        return nullptr;
    }
    Take(&tokens);
    if (IsAtEnd())
    {
        ReportError(LITHO_ERROR_UNEXPECTED_END);
        return nullptr;
    }
    const CString name = Front().GetText();
    const int index = SymbolTableFind(m_pSymbols, name);
    CompilerSymbol_t* pSymbol = SymbolTableGetSymbol(m_pSymbols, index);
    if (!pSymbol)
    {
        ReportError(LITHO_ERROR_NOT_DECLARED, name);
        return nullptr;
    }
    const int iType = pSymbol->m_value.m_iType;
    if (iType != COMPILER_VALUE_INTEGER && iType != COMPILER_VALUE_FLOAT)
    {
        ReportError(LITHO_ERROR_INVALID_VARIABLE, name);
        return nullptr;
    }
    // The body cannot assign the running variable; the mark goes whatever becomes of the loop,
    // so that code compiled later with the same table can assign it.
    struct ReadOnlyMark_t
    {
        CompilerSymbol_t* pSymbol;
        ~ReadOnlyMark_t()
        {
            if (pSymbol)
                SymbolSetReadOnly(pSymbol, 0);
        }
    } mark{SymbolIsReadOnly(pSymbol) ? nullptr : pSymbol};
    if (mark.pSymbol)
        SymbolSetReadOnly(pSymbol, 1);
    Take(&tokens);
    if (IsAtEnd())
    {
        ReportError(LITHO_ERROR_UNEXPECTED_END);
        return nullptr;
    }
    if (FrontKind() != LITHO_TOKEN_ASSIGN)
    {
        ReportError(LITHO_ERROR_EXPECTED_ASSIGN);
        return nullptr;
    }
    Take(&tokens);
    auto pFor = std::make_unique<CLithoInstFor>();
    CompilerValue_t start;
    CompilerValue_t end;
    CompilerValue_t increment;
    _PolynomialMember* pStart = ParseConstantExpression(iType, &start, &tokens);
    if (!pStart)
        return nullptr;
    pFor->SetFrom(pStart);
    if (FrontKind() != LITHO_TOKEN_TO)
    {
        ReportError(LITHO_ERROR_EXPECTED_TO);
        return nullptr;
    }
    Take(&tokens);
    _PolynomialMember* pEnd = ParseConstantExpression(iType, &end, &tokens);
    if (!pEnd)
        return nullptr;
    pFor->SetTo(pEnd);
    const bool bStep = FrontKind() == LITHO_TOKEN_STEP;
    if (bStep)
    {
        Take(&tokens);
        _PolynomialMember* pStep = ParseConstantExpression(iType, &increment, &tokens);
        if (!pStep)
            return nullptr;
        pFor->SetStep(pStep);
    }
    long long count = -1;
    int iReadError = 0;
    if (iType == COMPILER_VALUE_INTEGER)
    {
        const long long from = ValueGetInteger(&start, &iReadError);
        const long long to = ValueGetInteger(&end, &iReadError);
        const long long by = bStep ? ValueGetInteger(&increment, &iReadError) : (to > from ? 1 : -1);
        count = IntegerLoopCount(from, to, by);
    }
    else
    {
        const double from = ValueGetFloat(&start, &iReadError);
        const double to = ValueGetFloat(&end, &iReadError);
        const double by = bStep ? ValueGetFloat(&increment, &iReadError) : (to > from ? 1.0 : -1.0);
        count = FloatLoopCount(from, to, by);
    }
    if (iReadError != 0 || count < 0)
    {
        ReportError(LITHO_ERROR_ENDLESS_LOOP);
        return nullptr;
    }
    if (FrontKind() != LITHO_TOKEN_CLOSE)
    {
        ReportError(LITHO_ERROR_EXPECTED_CLOSE_CONDITION);
        return nullptr;
    }
    Take(&tokens);
    if (IsAtEnd())
    {
        ReportError(LITHO_ERROR_UNEXPECTED_END);
        return nullptr;
    }
    if (FrontKind() != LITHO_TOKEN_DO)
    {
        ReportError(LITHO_ERROR_EXPECTED_DO);
        return nullptr;
    }
    Take(&tokens);
    CLithoInstruction* pBody = ParseBody();
    if (!pBody)
        return nullptr;
    pFor->SetBody(pBody);
    pFor->SetVariable(index);
    pFor->SetIterationCount(static_cast<int>(count));
    pFor->SetTokens(&tokens);
    return pFor.release();
}

_PolynomialMember* CLithoCompiler::ParseExpression(CArray<CToken>* pStatementTokens)
{
    CArray<CToken> expression;
    int depth = 0;
    while (!IsAtEnd())
    {
        const int kind = FrontKind();
        if (kind == LITHO_TOKEN_SEMICOLON || kind == LITHO_TOKEN_STEP || kind == LITHO_TOKEN_TO ||
            (depth == 0 && (kind == LITHO_TOKEN_COMMA || kind == LITHO_TOKEN_CLOSE)))
            break;
        depth += kind == LITHO_TOKEN_OPEN ? 1 : kind == LITHO_TOKEN_CLOSE ? -1 : 0;
        expression.Add(Take(nullptr));
    }
    const CToken* pSemicolon = FrontKind() == LITHO_TOKEN_SEMICOLON ? &Take(nullptr) : nullptr;
    if (IsAtEnd())
    {
        ReportError(LITHO_ERROR_UNEXPECTED_END);
        return nullptr;
    }
    CString error;
    CToken errorToken(LITHO_TOKEN_ERROR, CString(), -1, static_cast<int>(m_iCurrentLine));
    _PolynomialMember* pTree = m_pExpressionCompiler->CompileTokens(expression, m_pSymbols, &error, this,
                                                                    &errorToken, pStatementTokens);
    const int iDepth = MeasureDepth(pTree);
    if (iDepth > POLY_MAX_NESTING)
    {
        FreeTree(pTree);
        pTree = nullptr;
        error = POLY_ERROR_NESTING;
    }
    if (!pTree && !error.IsEmpty())
    {
        if (!m_bStopped)
        {
            CString message;
            message.Format("Line %ld: %s\n",
                           errorToken.GetLineNumber() > 0 ? long(errorToken.GetLineNumber()) : m_iCurrentLine,
                           error.GetString());
            m_arrErrors.Add(message);
        }
        return nullptr;
    }
    if (pSemicolon && pStatementTokens)
        pStatementTokens->Add(*pSemicolon);
    if (pTree)
        m_iStatementDepth = std::max(m_iStatementDepth, iDepth);
    return pTree;
}

_PolynomialMember* CLithoCompiler::ParseConstantExpression(int iType, CompilerValue_t* pValue,
                                                           CArray<CToken>* pStatementTokens)
{
    _PolynomialMember* pTree = ParseExpression(pStatementTokens);
    if (!pTree)
    {
        ReportError(LITHO_ERROR_EXPECTED_CONSTANT);
        return nullptr;
    }
    if (!IsConstant(pTree) || Evaluate(pTree, nullptr, pValue, nullptr, nullptr) != POLY_EVAL_OK)
    {
        ReportError(LITHO_ERROR_EXPECTED_CONSTANT);
        FreeTree(pTree);
        return nullptr;
    }
    if (!m_pExpressionCompiler->ConvertMember(iType, pTree, this))
    {
        ReportError(LITHO_ERROR_INCORRECT_TYPE);
        FreeTree(pTree);
        return nullptr;
    }
    return pTree;
}

int CLithoCompiler::MeasureDepth(const _PolynomialMember* pNode) const
{
    if (!pNode)
        return 0;
    int depth = 0;
    for (const _PolynomialMember* pChild : pNode->m_pChildren)
        depth = std::max(depth, MeasureDepth(pChild));
    if (pNode->m_pInstruction)
    {
        const auto found = m_valueFunctionDepths.find(pNode->m_pInstruction);
        if (found != m_valueFunctionDepths.end())
            depth = std::max(depth, found->second);
    }
    return depth + 1;
}
