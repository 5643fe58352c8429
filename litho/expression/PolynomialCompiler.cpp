#include "litho/expression/PolynomialCompiler.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <utility>

#include "foundation/Logger.h"
#include "litho/compiler/LithoLexer.h"
#include "litho/expression/PolynomialCompilerSink.h"
#include "litho/instructions/LithoInstruction.h"
#include "platform/win/CRuntime.h"

namespace
{
constexpr int I = POLY_TYPE_INTEGER;
constexpr int B = POLY_TYPE_BOOLEAN;
constexpr int F = POLY_TYPE_FLOAT;

struct FunctionRow_t
{
    const char* pszName;
    int iCode;
    int iCount;
    _PolynomialCompilerPrototype_t prototypes[2];
};

constexpr FunctionRow_t FUNCTIONS[] = {
    {"rand", POLY_CODE_RAND, 1, {MakePrototype(F)}},
    {"abs", POLY_CODE_ABS, 2, {MakePrototype(I, I), MakePrototype(F, F)}},
    {"acos", POLY_CODE_ACOS, 1, {MakePrototype(F, F)}},
    {"asin", POLY_CODE_ASIN, 1, {MakePrototype(F, F)}},
    {"atan", POLY_CODE_ATAN, 1, {MakePrototype(F, F)}},
    {"cos", POLY_CODE_COS, 1, {MakePrototype(F, F)}},
    {"cosh", POLY_CODE_COSH, 1, {MakePrototype(F, F)}},
    {"exp", POLY_CODE_EXP, 1, {MakePrototype(F, F)}},
    {"ln", POLY_CODE_LN, 1, {MakePrototype(F, F)}},
    {"log", POLY_CODE_LOG, 1, {MakePrototype(F, F)}},
    {"sin", POLY_CODE_SIN, 1, {MakePrototype(F, F)}},
    {"sinh", POLY_CODE_SINH, 1, {MakePrototype(F, F)}},
    {"sqrt", POLY_CODE_SQRT, 1, {MakePrototype(F, F)}},
    {"tan", POLY_CODE_TAN, 1, {MakePrototype(F, F)}},
    {"tanh", POLY_CODE_TANH, 1, {MakePrototype(F, F)}},
    {"ceil", POLY_CODE_CEIL, 1, {MakePrototype(I, F)}},
    {"floor", POLY_CODE_FLOOR, 1, {MakePrototype(I, F)}},
    {"round", POLY_CODE_ROUND, 1, {MakePrototype(I, F)}},
    {"H", POLY_CODE_H, 1, {MakePrototype(I, F)}},
    {"max", POLY_CODE_MAX, 2, {MakePrototype(F, F, F), MakePrototype(I, I, I)}},
    {"min", POLY_CODE_MIN, 2, {MakePrototype(F, F, F), MakePrototype(I, I, I)}},
    {"atan2", POLY_CODE_ATAN2, 1, {MakePrototype(F, F, F)}},
    {"if", POLY_CODE_IF, 2, {MakePrototype(F, B, F, F), MakePrototype(I, B, I, I)}}};

struct OperatorRow_t
{
    const char* pszSymbol;
    int iCode;
    int iPriority;
    int iCount;
    _PolynomialCompilerPrototype_t prototypes[4];
};

constexpr _PolynomialCompilerPrototype_t SIGN_PROTOTYPES[4] = {MakePrototype(I, I, I), MakePrototype(F, F, F),
                                                               MakePrototype(I, I), MakePrototype(F, F)};
constexpr _PolynomialCompilerPrototype_t COMPARISON_PROTOTYPES[2] = {MakePrototype(B, F, F),
                                                                     MakePrototype(B, I, I)};
constexpr _PolynomialCompilerPrototype_t EQUALITY_PROTOTYPES[3] = {
    MakePrototype(B, F, F), MakePrototype(B, I, I), MakePrototype(B, B, B)};

constexpr OperatorRow_t OPERATORS[] = {
    {"+",
     POLY_CODE_PLUS,
     4,
     4,
     {SIGN_PROTOTYPES[0], SIGN_PROTOTYPES[1], SIGN_PROTOTYPES[2], SIGN_PROTOTYPES[3]}},
    {"-",
     POLY_CODE_MINUS,
     4,
     4,
     {SIGN_PROTOTYPES[0], SIGN_PROTOTYPES[1], SIGN_PROTOTYPES[2], SIGN_PROTOTYPES[3]}},
    {"%", POLY_CODE_MODULO, 5, 2, {MakePrototype(F, F, F), MakePrototype(I, I, I)}},
    {"*", POLY_CODE_TIMES, 5, 2, {MakePrototype(F, F, F), MakePrototype(I, I, I)}},
    {"^", POLY_CODE_POWER, 6, 2, {MakePrototype(F, F, F), MakePrototype(I, I, I)}},
    {"/", POLY_CODE_DIVIDE, 5, 2, {MakePrototype(F, F, F), MakePrototype(F, I, I)}},
    {"<", POLY_CODE_LESS, 3, 2, {COMPARISON_PROTOTYPES[0], COMPARISON_PROTOTYPES[1]}},
    {">", POLY_CODE_GREATER, 3, 2, {COMPARISON_PROTOTYPES[0], COMPARISON_PROTOTYPES[1]}},
    {"<=", POLY_CODE_LESS_EQUAL, 3, 2, {COMPARISON_PROTOTYPES[0], COMPARISON_PROTOTYPES[1]}},
    {">=", POLY_CODE_GREATER_EQUAL, 3, 2, {COMPARISON_PROTOTYPES[0], COMPARISON_PROTOTYPES[1]}},
    {"==", POLY_CODE_EQUAL, 2, 3, {EQUALITY_PROTOTYPES[0], EQUALITY_PROTOTYPES[1], EQUALITY_PROTOTYPES[2]}},
    {"!=",
     POLY_CODE_NOT_EQUAL,
     2,
     3,
     {EQUALITY_PROTOTYPES[0], EQUALITY_PROTOTYPES[1], EQUALITY_PROTOTYPES[2]}},
    {"or", POLY_CODE_OR, 1, 1, {MakePrototype(B, B, B)}},
    {"and", POLY_CODE_AND, 1, 1, {MakePrototype(B, B, B)}},
    {"xor", POLY_CODE_XOR, 1, 1, {MakePrototype(B, B, B)}},
    {"not", POLY_CODE_NOT, 4, 1, {MakePrototype(B, B)}}};

// The prototypes of the function of a code, else of the operator; none for neither.
struct PrototypeList_t
{
    const _PolynomialCompilerPrototype_t* pPrototypes = nullptr;
    int iCount = 0;
};

PrototypeList_t GetPrototypes(const CPolynomialCompilerInfo& info, int iCode)
{
    if (const CPolynomialCompilerFunctionInfo* pFunction = info.FindFunction(iCode))
        return {pFunction->m_pPrototypes, pFunction->m_iPrototypeCount};
    if (const CPolynomialCompilerOperatorInfo* pOperator = info.FindOperator(iCode))
        return {pOperator->m_pPrototypes, pOperator->m_iPrototypeCount};
    return {};
}

bool IsOperandKind(int kind)
{
    return (kind >= LITHO_TOKEN_INTEGER && kind <= LITHO_TOKEN_MOVIE) || kind == LITHO_TOKEN_VALUE_FUNCTION ||
           kind == LITHO_TOKEN_TYPE_WORD;
}

// A decimal integer literal; false for anything that is not digits or does not fit 32 bits.
bool ReadIntegerLiteral(const CString& text, int* piValue)
{
    if (text.IsEmpty())
        return false;
    long long value = 0;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        const char ch = text.GetAt(i);
        if (ch < '0' || ch > '9')
            return false;
        value = value * 10 + (ch - '0');
        if (value > INT_MAX)
            return false;
    }
    *piValue = static_cast<int>(value);
    return true;
}

// A real literal read whole; false when it is not one or overflows a double.
bool ReadFloatLiteral(const CString& text, double* plfValue)
{
    if (text.IsEmpty())
        return false;
    char* pEnd = nullptr;
    const double value = StrtodC(text, &pEnd);
    if (pEnd != text.GetString() + text.GetLength() || !std::isfinite(value))
        return false;
    *plfValue = value;
    return true;
}

// The number of an object reference such as crv_12.
bool ReadObjectNumber(const CString& text, int* piNumber)
{
    const int underscore = text.Find('_');
    return underscore >= 0 && ReadIntegerLiteral(text.Mid(underscore + 1), piNumber);
}

int ObjectTypeOfToken(int kind)
{
    switch (kind)
    {
    case LITHO_TOKEN_CURVE:
        return POLY_TYPE_CURVE;
    case LITHO_TOKEN_IMAGE:
        return POLY_TYPE_IMAGE;
    default:
        return POLY_TYPE_MOVIE;
    }
}

// One compilation: its input and outputs, its stacks and the first error.
class CCompilation
{
public:
    CCompilation(const CPolynomialCompiler& compiler, CompilerSymbolTable_t* pSymbols, CString* pError,
                 CPolynomialCompilerSink* pSink, CToken* pErrorToken, CArray<CToken>* pConsumed)
        : m_compiler(compiler), m_info(*compiler.GetInfo()), m_pSymbols(pSymbols), m_pError(pError),
          m_pSink(pSink), m_pErrorToken(pErrorToken), m_pConsumed(pConsumed)
    {
    }
    CCompilation(const CCompilation&) = delete;
    CCompilation& operator=(const CCompilation&) = delete;
    // Nodes still on the stack when memory ran out.
    ~CCompilation()
    {
        while (!m_members.IsEmpty())
            FreeTree(m_members.Pop());
    }

    _PolynomialMember* Run(CArray<CToken>& tokens)
    {
        int consumed = 0;
        const bool bConverted = ToPostfix(tokens, consumed);
        tokens.RemoveAt(0, consumed);
        if (!bConverted)
            return nullptr;
        _PolynomialMember* pRoot = BuildTree();
        if (pRoot)
            pRoot->m_strText = m_strEcho.Trim();
        return pRoot;
    }

private:
    void Fail(const CString& message, const CToken& token)
    {
        if (m_pError)
            *m_pError = message;
        m_bMessageSet = true;
        if (m_pErrorToken)
            *m_pErrorToken = token;
    }

    void FailWithName(const char* pszFormat, const CToken& token)
    {
        CString message;
        message.Format(pszFormat, token.GetText().GetString());
        Fail(message, token);
    }

    bool IsFunctionToken(const CToken& token) const
    {
        return token.GetType() != LITHO_TOKEN_OPERATOR && token.GetType() != LITHO_TOKEN_OPEN &&
               m_compiler.IsFunctionName(token.GetText());
    }

    void Consume(const CToken& token)
    {
        if (m_pConsumed && token.GetType() != LITHO_TOKEN_VALUE_FUNCTION)
            m_pConsumed->Add(token);
    }

    // The expression's text as the program writes it back: its tokens one blank apart, but none
    // inside a parenthesis, before a comma or after a sign: "-400", "(a + b) * 2".
    void Echo(const CToken& token, const CToken& previous)
    {
        const int type = token.GetType();
        if (!m_strEcho.IsEmpty() && !m_bEchoJoinsNext && type != LITHO_TOKEN_CLOSE &&
            type != LITHO_TOKEN_COMMA)
            m_strEcho += ' ';
        m_strEcho += token.GetText();
        const bool bSign = type == LITHO_TOKEN_OPERATOR &&
                           (token.GetText() == "-" || token.GetText() == "+") &&
                           m_compiler.GetArity(token, previous) == 1;
        m_bEchoJoinsNext = type == LITHO_TOKEN_OPEN || bSign;
    }

    bool IsDeclaredLoopVariable(const CString& name) const
    {
        for (const CString& variable : m_arrLoopVariables)
            if (variable.CompareNoCase(name) == 0)
                return true;
        return false;
    }

    // The first and second states of sum and prod: "(", then the new running variable.
    bool CheckLoopVariable(const CToken& token)
    {
        if (m_iLoopState == 1)
        {
            if (token.GetType() != LITHO_TOKEN_OPEN)
            {
                Fail(POLY_ERROR_EXPECTED_OPEN, token);
                return false;
            }
            m_iLoopState = 2;
            return true;
        }
        if (m_iLoopState == 2)
        {
            if (token.GetType() != LITHO_TOKEN_IDENTIFIER)
            {
                FailWithName(POLY_ERROR_INVALID_LOOP_VARIABLE, token);
                return false;
            }
            if (SymbolTableFind(m_pSymbols, token.GetText()) >= 0 || IsDeclaredLoopVariable(token.GetText()))
            {
                FailWithName(POLY_ERROR_LOOP_VARIABLE_DECLARED, token);
                return false;
            }
            m_arrLoopVariables.Add(token.GetText());
            m_iLoopState = 0;
        }
        return true;
    }

    // A value function with its parenthesised arguments, as one operand whose children are the
    // function token and the tokens of the list.
    bool GatherValueFunction(CArray<CToken>& tokens, int& next, CToken& operand)
    {
        const CToken function = operand;
        if (next >= tokens.GetSize() || tokens[next].GetType() != LITHO_TOKEN_OPEN)
        {
            Fail(POLY_ERROR_UNFINISHED_CALL, function);
            return false;
        }
        CArray<CToken> gathered;
        gathered.Add(function);
        int depth = 0;
        do
        {
            if (next >= tokens.GetSize())
            {
                Fail(POLY_ERROR_UNFINISHED_CALL, function);
                return false;
            }
            const CToken& token = tokens[next++];
            depth += token.GetType() == LITHO_TOKEN_OPEN ? 1 : token.GetType() == LITHO_TOKEN_CLOSE ? -1 : 0;
            Echo(token, gathered[gathered.GetSize() - 1]);
            gathered.Add(token);
        } while (depth > 0);
        operand = CToken(LITHO_TOKEN_VALUE_FUNCTION, gathered);
        operand.SetPosition(function.GetPosition());
        operand.SetLineNumber(function.GetLineNumber());
        return true;
    }

    void MarkValue()
    {
        if (!m_hasValue.IsEmpty())
            m_hasValue.Peek(0) = TRUE;
    }

    bool PopToOutputUntilOpen()
    {
        while (!m_operators.IsEmpty() && m_operators.Top().GetType() != LITHO_TOKEN_OPEN)
            m_arrPostfix.Add(m_operators.Pop());
        return !m_operators.IsEmpty();
    }

    bool ProcessOperator(CToken& token, const CToken& previous)
    {
        const int arity = m_compiler.GetArity(token, previous);
        if (arity < 0)
        {
            // The conversion goes on; the tree building fails at this token.
            if (m_pError)
                *m_pError = POLY_ERROR_INCORRECT;
            m_bMessageSet = true;
        }
        token.SetIndex(arity);
        const int priority = m_compiler.GetPriorityByName(token.GetText());
        const bool bUnary = m_compiler.GetAssociativity(token) == 1;
        while (!m_operators.IsEmpty() && m_operators.Top().GetType() == LITHO_TOKEN_OPERATOR)
        {
            const int topPriority = m_compiler.GetPriorityByName(m_operators.Top().GetText());
            if (bUnary ? topPriority <= priority : topPriority < priority)
                break;
            m_arrPostfix.Add(m_operators.Pop());
        }
        m_operators.Push(token);
        return true;
    }

    bool ProcessClose(const CToken& token, const CToken& previous)
    {
        if (previous.GetType() == LITHO_TOKEN_COMMA || previous.GetType() == LITHO_TOKEN_OPERATOR)
        {
            Fail(POLY_ERROR_INCORRECT, token);
            return false;
        }
        if (!PopToOutputUntilOpen())
        {
            Fail(POLY_ERROR_UNBALANCED, token);
            return false;
        }
        m_operators.Pop();
        --m_iParenthesisDepth;
        if (!m_operators.IsEmpty() && IsFunctionToken(m_operators.Top()))
        {
            const int count = m_argumentCounts.Pop();
            CToken function = m_operators.Pop();
            function.SetIndex(m_hasValue.Pop() ? count + 1 : count);
            m_arrPostfix.Add(function);
        }
        return true;
    }

    bool ProcessComma(const CToken& token)
    {
        if (!PopToOutputUntilOpen() || m_hasValue.IsEmpty())
        {
            Fail(POLY_ERROR_INCORRECT, token);
            return false;
        }
        if (m_hasValue.Pop())
        {
            if (!m_argumentCounts.IsEmpty())
                ++m_argumentCounts.Peek(0);
            m_hasValue.Push(FALSE);
        }
        return true;
    }

    // One token; false on an error that ends the compilation.
    bool ProcessToken(CArray<CToken>& tokens, int& next, CToken& token, const CToken& previous)
    {
        if (!CheckLoopVariable(token))
            return false;
        const int kind = token.GetType();
        if (IsOperandKind(kind))
        {
            if (kind == LITHO_TOKEN_VALUE_FUNCTION && !GatherValueFunction(tokens, next, token))
                return false;
            m_arrPostfix.Add(token);
            MarkValue();
            return true;
        }
        if (m_compiler.IsFunctionName(token.GetText()))
        {
            m_operators.Push(token);
            m_argumentCounts.Push(0);
            MarkValue();
            m_hasValue.Push(FALSE);
            const int code = m_compiler.GetCodeByName(token.GetText());
            if (code == POLY_CODE_SUM || code == POLY_CODE_PROD)
                m_iLoopState = 1;
            return true;
        }
        switch (kind)
        {
        case LITHO_TOKEN_COMMA:
            return ProcessComma(token);
        case LITHO_TOKEN_OPERATOR:
            return ProcessOperator(token, previous);
        case LITHO_TOKEN_OPEN:
            if (++m_iParenthesisDepth > POLY_MAX_NESTING)
            {
                Fail(POLY_ERROR_NESTING, token);
                return false;
            }
            m_operators.Push(token);
            return true;
        case LITHO_TOKEN_CLOSE:
            return ProcessClose(token, previous);
        default:
            Fail(POLY_ERROR_INCORRECT, token);
            return false;
        }
    }

    bool ToPostfix(CArray<CToken>& tokens, int& next)
    {
        CToken previous;
        while (next < tokens.GetSize())
        {
            CToken token = tokens[next++];
            Consume(token);
            Echo(token, previous);
            if (!ProcessToken(tokens, next, token, previous))
                return false;
            previous = std::move(token);
        }
        while (!m_operators.IsEmpty())
        {
            CToken token = m_operators.Pop();
            if (token.GetType() == LITHO_TOKEN_OPEN || token.GetType() == LITHO_TOKEN_CLOSE)
            {
                Fail(POLY_ERROR_UNBALANCED, token);
                return false;
            }
            m_arrPostfix.Add(std::move(token));
        }
        AddLoopVariables();
        return true;
    }

    // Sum and prod's running variables: empty, not constant, read-only.
    void AddLoopVariables()
    {
        CompilerValue_t empty;
        for (const CString& name : m_arrLoopVariables)
        {
            const int index = SymbolTableAdd(m_pSymbols, name, &empty, 0, 0);
            SymbolSetReadOnly(SymbolTableGetSymbol(m_pSymbols, index), 1);
        }
    }

    _PolynomialMember* VariableOperand(const CToken& token) const
    {
        const int index = SymbolTableFind(m_pSymbols, token.GetText());
        const CompilerSymbol_t* pSymbol = SymbolTableGetSymbol(m_pSymbols, index);
        if (!pSymbol)
            return nullptr;
        if (SymbolIsConstant(pSymbol))
            return NewConstantMember(&pSymbol->m_value);
        _PolynomialMember* pNode = NewVariableMember(index, pSymbol->m_pszName);
        if (pNode)
            pNode->m_iType = pSymbol->m_value.m_iType;
        return pNode;
    }

    _PolynomialMember* ValueFunctionOperand(const CToken& token) const
    {
        const CToken* pFunction = token.GetChild(0);
        const CPolynomialCompilerFunctionInfo* pInfo =
            pFunction ? m_info.FindFunctionByName(pFunction->GetText()) : nullptr;
        if (!pInfo || !pInfo->m_bValueFunction || !m_pSink)
            return nullptr;
        CArray<CToken> statement;
        for (int i = 0; i < token.GetChildCount(); ++i)
            statement.Add(*token.GetChild(i));
        CLithoInstruction* pInstruction = m_pSink->ParseValueFunction(statement);
        if (!pInstruction)
            return nullptr;
        _PolynomialMember* pNode = NewValueFunctionMember(pInfo->m_iCode, pInstruction);
        if (!pNode)
        {
            delete pInstruction;
            return nullptr;
        }
        pNode->m_iType =
            pInfo->m_iPrototypeCount > 0 ? pInfo->m_pPrototypes[0].m_iResultType : POLY_TYPE_NONE;
        return pNode;
    }

    // The node of an operand token; null when it does not make one.
    _PolynomialMember* OperandToNode(const CToken& token) const
    {
        const CString& text = token.GetText();
        switch (token.GetType())
        {
        case LITHO_TOKEN_INTEGER:
        {
            int value = 0;
            return ReadIntegerLiteral(text, &value) ? NewIntegerMember(value) : nullptr;
        }
        case LITHO_TOKEN_FLOAT:
        {
            double value = 0.0;
            return ReadFloatLiteral(text, &value) ? NewFloatMember(value) : nullptr;
        }
        case LITHO_TOKEN_BOOLEAN:
            if (text.CompareNoCase("true") == 0 || text.CompareNoCase("false") == 0)
                return NewBooleanMember(text.CompareNoCase("true") == 0);
            return nullptr;
        case LITHO_TOKEN_STRING:
            return NewStringMember(text);
        case LITHO_TOKEN_IDENTIFIER:
            return VariableOperand(token);
        case LITHO_TOKEN_CURVE:
        case LITHO_TOKEN_IMAGE:
        case LITHO_TOKEN_MOVIE:
        {
            int number = 0;
            return ReadObjectNumber(text, &number)
                       ? NewObjectMember(number, ObjectTypeOfToken(token.GetType()))
                       : nullptr;
        }
        case LITHO_TOKEN_VALUE_FUNCTION:
            return ValueFunctionOperand(token);
        default:
            return nullptr;
        }
    }

    // Pops the call's n arguments and pushes its node (or, for a unary "+", the argument itself).
    bool BuildCall(int code, int n, const CToken& token)
    {
        const int index = m_compiler.FindBestPrototype(code, m_members, n);
        if (index < 0)
        {
            Fail(POLY_ERROR_PROTOTYPE, token);
            return false;
        }
        const PrototypeList_t list = GetPrototypes(m_info, code);
        const _PolynomialCompilerPrototype_t& prototype = list.pPrototypes[index];
        const int* argumentTypes = prototype.m_piArgumentTypes;
        _PolynomialMember* pChildren[POLY_MAX_ARGUMENTS] = {};
        int depth = 0;
        for (int i = n - 1; i >= 0; --i)
        {
            depth = std::max(depth, m_depths.Pop());
            pChildren[i] = m_members.Pop();
        }
        CString strError;
        // Placeholder words, and the arguments the call leaves out, take their defaults.
        for (int i = 0; i < n; ++i)
            if (!pChildren[i] && !(pChildren[i] = m_compiler.DefaultArgument(code, i + 1, &strError)))
            {
                if (!strError.IsEmpty())
                    Fail(strError, token);
                FreeChildren(pChildren);
                return false;
            }
        const int iFullCount = list.iCount > 0 ? list.pPrototypes[0].m_iArgumentCount : n;
        for (int i = n; i < iFullCount && i < POLY_MAX_ARGUMENTS; ++i)
        {
            pChildren[i] = m_compiler.DefaultArgument(code, i + 1, &strError);
            if (pChildren[i])
                continue;
            if (!strError.IsEmpty())
            {
                Fail(strError, token);
                FreeChildren(pChildren);
                return false;
            }
            break;
        }
        for (int i = n - 1; i >= 0; --i)
        {
            if (pChildren[i]->m_iType == argumentTypes[i])
                continue;
            if (const CPolynomialCompilerDataTypeInfo* pType = m_info.FindDataType(pChildren[i]->m_iType))
                pType->CanConvertTo(argumentTypes[i], nullptr, m_pSink);
            pChildren[i]->m_iType = argumentTypes[i];
        }
        if (code == POLY_CODE_PLUS && n == 1)
        {
            Push(pChildren[0], depth);
            return true;
        }
        if (depth + 1 > POLY_MAX_NESTING)
        {
            Fail(POLY_ERROR_NESTING, token);
            FreeChildren(pChildren);
            return false;
        }
        _PolynomialMember* pNode =
            NewCallMember(code == POLY_CODE_MINUS && n == 1 ? POLY_NODE_NEGATION : code, pChildren);
        if (!pNode)
        {
            FreeChildren(pChildren);
            return false;
        }
        pNode->m_iType = prototype.m_iResultType;
        if (!m_compiler.CheckCall(pNode, m_pSymbols, &strError))
        {
            Fail(strError, token);
            FreeTree(pNode);
            return false;
        }
        Push(pNode, depth + 1);
        return true;
    }

    static void FreeChildren(_PolynomialMember* const pChildren[POLY_MAX_ARGUMENTS])
    {
        for (int i = 0; i < POLY_MAX_ARGUMENTS; ++i)
            FreeTree(pChildren[i]);
    }

    void Push(_PolynomialMember* pNode, int depth)
    {
        m_members.Push(pNode);
        m_depths.Push(depth);
    }

    bool HandlePostfixToken(const CToken& token)
    {
        if (IsOperandKind(token.GetType()))
        {
            if (token.GetType() == LITHO_TOKEN_TYPE_WORD)
            {
                Push(nullptr, 0);
                return true;
            }
            _PolynomialMember* pNode = OperandToNode(token);
            if (!pNode)
                return false;
            Push(pNode, 1);
            return true;
        }
        const int n = token.GetIndex();
        const int code = m_compiler.GetCodeByName(token.GetText());
        if (n < 0 || code < 0 || m_members.GetSize() < n)
            return false;
        return BuildCall(code, n, token);
    }

    _PolynomialMember* BuildTree()
    {
        const CToken* pLast = nullptr;
        bool bBuilt = true;
        for (const CToken& token : m_arrPostfix)
        {
            pLast = &token;
            if (!HandlePostfixToken(token))
            {
                bBuilt = false;
                break;
            }
        }
        if (bBuilt && m_members.GetSize() == 1 && m_members.Top())
            return m_members.Pop();
        while (!m_members.IsEmpty())
            FreeTree(m_members.Pop());
        if (!pLast)
            return nullptr;
        if (m_pErrorToken)
            *m_pErrorToken = *pLast;
        if (!m_bMessageSet && m_pError)
            *m_pError = POLY_ERROR_INCORRECT;
        return nullptr;
    }

    const CPolynomialCompiler& m_compiler;
    const CPolynomialCompilerInfo& m_info;
    CompilerSymbolTable_t* m_pSymbols;
    CString* m_pError;
    CPolynomialCompilerSink* m_pSink;
    CToken* m_pErrorToken;
    CArray<CToken>* m_pConsumed;
    bool m_bMessageSet = false;
    CString m_strEcho;
    bool m_bEchoJoinsNext = false;
    CArray<CToken> m_arrPostfix;
    CArray<CString> m_arrLoopVariables;
    int m_iLoopState = 0;
    int m_iParenthesisDepth = 0;
    CStack<CToken> m_operators;
    CStack<int> m_argumentCounts;
    CStack<BOOL> m_hasValue;
    CStack<_PolynomialMember*> m_members;
    CStack<int> m_depths;
};
} // namespace

CPolynomialCompiler::CPolynomialCompiler() : m_pInfo(new CPolynomialCompilerInfo) {}

CPolynomialCompiler::~CPolynomialCompiler()
{
    delete m_pInfo;
}

void CPolynomialCompiler::InitInfo()
{
    m_pInfo->AddDataType(POLY_TYPE_INTEGER, "Integer");
    m_pInfo->AddDataType(POLY_TYPE_FLOAT, "Float");
    m_pInfo->AddDataType(POLY_TYPE_BOOLEAN, "Boolean");
    for (const FunctionRow_t& row : FUNCTIONS)
        m_pInfo->AddFunction(row.iCode, row.pszName, row.prototypes, row.iCount, 0, 0);
    for (const OperatorRow_t& row : OPERATORS)
        m_pInfo->AddOperator(row.iCode, row.pszSymbol, row.prototypes, row.iCount, row.iPriority);
}

_PolynomialMember* CPolynomialCompiler::Compile(const CString& text, CompilerSymbolTable_t* pSymbols,
                                                CString* pError, CPolynomialCompilerSink* pSink,
                                                CToken* pErrorToken, int iFirstLine, int iFirstColumn)
{
    CArray<CToken> tokens;
    if (!LithoTokenize(text, tokens, this, pErrorToken, iFirstLine, iFirstColumn))
    {
        if (pError)
            *pError = POLY_ERROR_INVALID_CHARACTER;
        return nullptr;
    }
    return CompileTokens(tokens, pSymbols, pError, pSink, pErrorToken, nullptr);
}

_PolynomialMember* CPolynomialCompiler::CompileTokens(CArray<CToken>& tokens, CompilerSymbolTable_t* pSymbols,
                                                      CString* pError, CPolynomialCompilerSink* pSink,
                                                      CToken* pErrorToken, CArray<CToken>* pConsumed)
{
    try
    {
        CCompilation compilation(*this, pSymbols, pError, pSink, pErrorToken, pConsumed);
        return compilation.Run(tokens);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CPolynomialCompiler::CompileTokens] Out of memory compiling %d tokens",
                   tokens.GetSize());
        return nullptr;
    }
}

int CPolynomialCompiler::ClassifyWord(const CString& word, const CToken* pPreviousToken) const
{
    if (IsFunctionName(word))
    {
        const bool bValueFunction = word.CompareNoCase("getvalue") == 0 ||
                                    word.CompareNoCase("readdigitalbyte") == 0 ||
                                    word.CompareNoCase("readdigitalbit") == 0;
        return bValueFunction ? LITHO_TOKEN_VALUE_FUNCTION : LITHO_TOKEN_FUNCTION;
    }
    return ClassifyLithoWord(word, pPreviousToken);
}

BOOL CPolynomialCompiler::IsFunctionName(const CString& name) const
{
    return m_pInfo->FindFunctionByName(name) != nullptr;
}

int CPolynomialCompiler::GetCodeByName(const CString& name) const
{
    if (const CPolynomialCompilerFunctionInfo* pFunction = m_pInfo->FindFunctionByName(name))
        return pFunction->m_iCode;
    if (const CPolynomialCompilerOperatorInfo* pOperator = m_pInfo->FindOperatorByName(name))
        return pOperator->m_iCode;
    return -1;
}

int CPolynomialCompiler::GetPriority(int iCode) const
{
    const CPolynomialCompilerOperatorInfo* pOperator = m_pInfo->FindOperator(iCode);
    return pOperator ? pOperator->m_iPriority : -1;
}

int CPolynomialCompiler::GetPriorityByName(const CString& symbol) const
{
    const CPolynomialCompilerOperatorInfo* pOperator = m_pInfo->FindOperatorByName(symbol);
    return pOperator ? pOperator->m_iPriority : -1;
}

int CPolynomialCompiler::GetPrototype(const CString& name, int iIndex, int* piTypes) const
{
    return GetPrototype(GetCodeByName(name), iIndex, piTypes);
}

int CPolynomialCompiler::GetPrototype(int iCode, int iIndex, int* piTypes) const
{
    const PrototypeList_t list = GetPrototypes(*m_pInfo, iCode);
    if (!list.pPrototypes)
        return -1;
    if (iIndex < 0 || iIndex >= list.iCount)
        return 0;
    if (piTypes)
        std::copy(list.pPrototypes[iIndex].m_piArgumentTypes,
                  list.pPrototypes[iIndex].m_piArgumentTypes + POLY_MAX_ARGUMENTS, piTypes);
    return list.pPrototypes[iIndex].m_iArgumentCount;
}

BOOL CPolynomialCompiler::ConvertMember(int iTargetType, _PolynomialMember* pNode,
                                        CPolynomialCompilerSink* pSink) const
{
    if (!pNode)
        return FALSE;
    if (pNode->m_iType == iTargetType)
        return TRUE;
    const CPolynomialCompilerDataTypeInfo* pType = m_pInfo->FindDataType(pNode->m_iType);
    if (!pType || !pType->CanConvertTo(iTargetType, nullptr, pSink))
        return FALSE;
    pNode->m_iType = iTargetType;
    return TRUE;
}

int CPolynomialCompiler::GetArity(const CToken& operatorToken, const CToken& previousToken) const
{
    const CPolynomialCompilerOperatorInfo* pOperator = m_pInfo->FindOperatorByName(operatorToken.GetText());
    if (!pOperator || pOperator->m_iPrototypeCount < 1)
        return -1;
    const int first = pOperator->m_pPrototypes[0].m_iArgumentCount;
    bool bSameCount = true;
    for (int i = 1; i < pOperator->m_iPrototypeCount; ++i)
        bSameCount = bSameCount && pOperator->m_pPrototypes[i].m_iArgumentCount == first;
    if (bSameCount)
        return first;
    switch (previousToken.GetType())
    {
    case LITHO_TOKEN_INTEGER:
    case LITHO_TOKEN_FLOAT:
    case LITHO_TOKEN_BOOLEAN:
    case LITHO_TOKEN_STRING:
    case LITHO_TOKEN_IDENTIFIER:
    case LITHO_TOKEN_CURVE:
    case LITHO_TOKEN_IMAGE:
    case LITHO_TOKEN_MOVIE:
    case LITHO_TOKEN_CLOSE:
    case LITHO_TOKEN_VALUE_FUNCTION:
    case LITHO_TOKEN_TYPE_WORD:
        return 2;
    case LITHO_TOKEN_OPERATOR:
    case LITHO_TOKEN_OPEN:
    case LITHO_TOKEN_COMMA:
    case LITHO_TOKEN_ASSIGN:
    case LITHO_TOKEN_STEP:
    case LITHO_TOKEN_TO:
    case LITHO_TOKEN_ERROR:
        return 1;
    default:
        return -1;
    }
}

int CPolynomialCompiler::GetAssociativity(const CToken& operatorToken) const
{
    if (!m_pInfo->FindOperatorByName(operatorToken.GetText()))
        return 0;
    return operatorToken.GetIndex() == 1 ? 1 : 2;
}

int CPolynomialCompiler::FindBestPrototype(int iCode, const CStack<_PolynomialMember*>& members, int n) const
{
    const PrototypeList_t list = GetPrototypes(*m_pInfo, iCode);
    if (n < 0 || n > members.GetSize())
        return -1;
    int best = -1;
    int bestCost = INT_MAX;
    for (int index = 0; index < list.iCount; ++index)
    {
        const _PolynomialCompilerPrototype_t& prototype = list.pPrototypes[index];
        if (prototype.m_iArgumentCount != n)
            continue;
        int cost = 0;
        for (int i = 0; i < n && cost >= 0; ++i)
        {
            const _PolynomialMember* pArgument = members.Peek(n - 1 - i);
            const int argumentCost =
                pArgument ? GetConversionCost(pArgument->m_iType, prototype.m_piArgumentTypes[i]) : 0;
            cost = argumentCost < 0 ? -1 : cost + argumentCost;
        }
        if (cost >= 0 && cost < bestCost)
        {
            best = index;
            bestCost = cost;
        }
    }
    return best;
}
