// The instruction statements of CLithoCompiler: a keyword and its named arguments in parentheses.

#include <memory>
#include <new>
#include <vector>

#include "litho/compiler/LithoCompiler.h"
#include "litho/compiler/LithoLexer.h"
#include "litho/compiler/PolynomialLithoCompiler.h"
#include "litho/expression/PolynomialMember.h"
#include "litho/expression/PolynomialTree.h"
#include "litho/instructions/LithoInstDoRamp.h"
#include "litho/instructions/LithoInstLine.h"
#include "litho/instructions/LithoInstPoint.h"
#include "litho/instructions/LithoInstSimple.h"
#include "litho/instructions/LithoInstText.h"
#include "litho/instructions/LithoInstWithReturn.h"

namespace
{
// The types of argument values; the first three are those of the expression compiler.
enum ArgumentType_t
{
    ARGUMENT_INTEGER = POLY_TYPE_INTEGER,
    ARGUMENT_BOOLEAN = POLY_TYPE_BOOLEAN,
    ARGUMENT_FLOAT = POLY_TYPE_FLOAT,
    ARGUMENT_STRING = 8,
    ARGUMENT_STRING_LIST = 9,
    ARGUMENT_POINT = 11
};

// What an instruction statement makes.
enum Build_t
{
    BUILD_SIMPLE,
    BUILD_WITH_RETURN,
    BUILD_LINE,
    BUILD_MOVE_TO,
    BUILD_POINT,
    BUILD_TEXT,
    BUILD_RAMP
};

// The presence rules after the list.
enum Check_t
{
    // Every missing required argument.
    CHECK_ALL,
    // Only the first missing one.
    CHECK_FIRST,
    CHECK_LINE,
    CHECK_SET_VALUE,
    CHECK_RAMP
};

// When a statement without any argument gets its warning, and at which line.
enum Warning_t
{
    WARN_NEVER,
    // The current line once the list is read.
    WARN_AFTER_LIST,
    WARN_AT_KEYWORD
};

constexpr const char* WITHOUT_ARGUMENTS = "Warning. Instruction %s without arguments.";
} // namespace

struct LithoArgumentRow_t
{
    // As error 18 names it; matched without regard to case.
    const char* pszName;
    int iType;
    bool bRequired;
};

// A value read: an expression (the x of a point), the y of a point, or string constants.
struct LithoArgumentValue_t
{
    LithoArgumentValue_t() = default;
    LithoArgumentValue_t(const LithoArgumentValue_t&) = delete;
    LithoArgumentValue_t& operator=(const LithoArgumentValue_t&) = delete;
    ~LithoArgumentValue_t()
    {
        FreeTree(pValue);
        FreeTree(pY);
        for (_PolynomialMember* pItem : list)
            FreeTree(pItem);
    }

    _PolynomialMember* Release()
    {
        _PolynomialMember* pReleased = pValue;
        pValue = nullptr;
        return pReleased;
    }
    _PolynomialMember* ReleaseY()
    {
        _PolynomialMember* pReleased = pY;
        pY = nullptr;
        return pReleased;
    }
    // The string constants as a list ended by null, which the caller owns.
    _PolynomialMember** ReleaseList()
    {
        auto** ppList = new _PolynomialMember*[list.size() + 1];
        for (std::size_t i = 0; i < list.size(); ++i)
            ppList[i] = list[i];
        ppList[list.size()] = nullptr;
        list.clear();
        return ppList;
    }

    bool bSeen = false;
    _PolynomialMember* pValue = nullptr;
    _PolynomialMember* pY = nullptr;
    std::vector<_PolynomialMember*> list;
};

struct LithoStatement_t
{
    const char* pszKeyword;
    const LithoArgumentRow_t* pRows;
    int iCount;
    int iBuild;
    int iSimpleCode;
    int iCheck;
    int iWarning;
};

namespace
{
using Row_t = LithoArgumentRow_t;

constexpr Row_t LINE_ROWS[] = {{"Begin", ARGUMENT_POINT, false},
                               {"End", ARGUMENT_POINT, true},
                               {"NumPoints", ARGUMENT_INTEGER, false},
                               {"InputChannels", ARGUMENT_STRING_LIST, false},
                               {"Smooth", ARGUMENT_BOOLEAN, false}};
enum
{
    LINE_BEGIN,
    LINE_END,
    LINE_NUM_POINTS,
    LINE_INPUT_CHANNELS,
    LINE_SMOOTH
};
constexpr Row_t MOVE_TO_ROWS[] = {{"Point", ARGUMENT_POINT, true}};
constexpr Row_t POINT_ROWS[] = {{"Point", ARGUMENT_POINT, true}, {"Milliseconds", ARGUMENT_INTEGER, false}};
constexpr Row_t TEXT_ROWS[] = {{"Text", ARGUMENT_STRING, true},
                               {"Position", ARGUMENT_POINT, true},
                               {"Size", ARGUMENT_FLOAT, true},
                               {"Stretch", ARGUMENT_FLOAT, false},
                               {"Font", ARGUMENT_STRING, false}};
enum
{
    TEXT_TEXT,
    TEXT_POSITION,
    TEXT_SIZE,
    TEXT_STRETCH,
    TEXT_FONT
};
constexpr Row_t SLEEP_ROWS[] = {{"Milliseconds", ARGUMENT_INTEGER, true}};
constexpr Row_t ZMOVE_ROWS[] = {{"Height", ARGUMENT_FLOAT, true}, {"Speed", ARGUMENT_FLOAT, false}};
constexpr Row_t SPEED_ROWS[] = {{"Vertical", ARGUMENT_FLOAT, false}, {"Horizontal", ARGUMENT_FLOAT, false}};
constexpr Row_t FEEDBACK_ROWS[] = {{"P", ARGUMENT_FLOAT, false},
                                   {"I", ARGUMENT_FLOAT, false},
                                   {"SetPoint", ARGUMENT_FLOAT, false},
                                   {"Active", ARGUMENT_BOOLEAN, false},
                                   {"InputChannel", ARGUMENT_STRING, false},
                                   {"Index", ARGUMENT_INTEGER, false},
                                   {"SmoothInput", ARGUMENT_FLOAT, false}};
constexpr Row_t SET_VALUE_ROWS[] = {{"Bias", ARGUMENT_FLOAT, false},
                                    {"OutputChannel", ARGUMENT_STRING, false},
                                    {"Value", ARGUMENT_FLOAT, false},
                                    {"Milliseconds", ARGUMENT_INTEGER, false}};
enum
{
    SET_VALUE_BIAS,
    SET_VALUE_OUTPUT_CHANNEL,
    SET_VALUE_VALUE
};
constexpr Row_t GET_VALUE_ROWS[] = {{"InputChannel", ARGUMENT_STRING, true},
                                    {"SaveData", ARGUMENT_BOOLEAN, false}};
constexpr Row_t READ_BIT_ROWS[] = {{"BitIndex", ARGUMENT_INTEGER, true}};
constexpr Row_t WRITE_BIT_ROWS[] = {{"BitIndex", ARGUMENT_INTEGER, true}, {"Value", ARGUMENT_INTEGER, true}};
constexpr Row_t WRITE_BYTE_ROWS[] = {{"Value", ARGUMENT_INTEGER, true}};
constexpr Row_t PLANE_SCAN_ROWS[] = {{"Active", ARGUMENT_BOOLEAN, true}};
constexpr Row_t DYNAMIC_ROWS[] = {{"Oscillation", ARGUMENT_BOOLEAN, false},
                                  {"SwitchRelay", ARGUMENT_BOOLEAN, false},
                                  {"Index", ARGUMENT_INTEGER, false},
                                  {"PLLActive", ARGUMENT_BOOLEAN, false}};
constexpr Row_t LASER_ROWS[] = {{"Active", ARGUMENT_BOOLEAN, false}};
constexpr Row_t DRAWING_CONFIG_ROWS[] = {{"Name", ARGUMENT_STRING, true}};
constexpr Row_t RAMP_ROWS[] = {{"InputChannels", ARGUMENT_STRING_LIST, true},
                               {"OutputChannel", ARGUMENT_STRING, true},
                               {"NumPoints", ARGUMENT_INTEGER, true},
                               {"InitialValue", ARGUMENT_FLOAT, false},
                               {"RampAmplitude", ARGUMENT_FLOAT, true},
                               {"Speed", ARGUMENT_FLOAT, true},
                               {"Point", ARGUMENT_POINT, false},
                               {"SaveData", ARGUMENT_BOOLEAN, false},
                               {"Smooth", ARGUMENT_BOOLEAN, false},
                               {"LimitChannel", ARGUMENT_STRING, false},
                               {"LimitValue", ARGUMENT_FLOAT, false},
                               {"RelativeLimit", ARGUMENT_BOOLEAN, false},
                               {"OutputChannel2", ARGUMENT_STRING, false},
                               {"InitialValue2", ARGUMENT_FLOAT, false},
                               {"RampAmplitude2", ARGUMENT_FLOAT, false},
                               {"ForwardAndBackward", ARGUMENT_BOOLEAN, false}};
enum
{
    RAMP_INPUT_CHANNELS,
    RAMP_OUTPUT_CHANNEL,
    RAMP_NUM_POINTS,
    RAMP_INITIAL_VALUE,
    RAMP_AMPLITUDE,
    RAMP_SPEED,
    RAMP_POINT,
    RAMP_SAVE_DATA,
    RAMP_SMOOTH,
    RAMP_LIMIT_CHANNEL,
    RAMP_LIMIT_VALUE,
    RAMP_RELATIVE_LIMIT,
    RAMP_OUTPUT_CHANNEL_2,
    RAMP_INITIAL_VALUE_2,
    RAMP_AMPLITUDE_2,
    RAMP_FORWARD_AND_BACKWARD
};

template <std::size_t N> constexpr int Count(const Row_t (&)[N])
{
    return static_cast<int>(N);
}

constexpr LithoStatement_t STATEMENTS[] = {
    {"Line", LINE_ROWS, Count(LINE_ROWS), BUILD_LINE, -1, CHECK_LINE, WARN_NEVER},
    {"MoveTo", MOVE_TO_ROWS, Count(MOVE_TO_ROWS), BUILD_MOVE_TO, -1, CHECK_ALL, WARN_NEVER},
    {"Point", POINT_ROWS, Count(POINT_ROWS), BUILD_POINT, -1, CHECK_ALL, WARN_NEVER},
    {"Text", TEXT_ROWS, Count(TEXT_ROWS), BUILD_TEXT, -1, CHECK_FIRST, WARN_NEVER},
    {"Sleep", SLEEP_ROWS, Count(SLEEP_ROWS), BUILD_SIMPLE, LITHO_SIMPLE_SLEEP, CHECK_ALL, WARN_NEVER},
    {"ZMove", ZMOVE_ROWS, Count(ZMOVE_ROWS), BUILD_SIMPLE, LITHO_SIMPLE_Z_MOVE, CHECK_ALL, WARN_NEVER},
    {"SetMovementSpeed", SPEED_ROWS, Count(SPEED_ROWS), BUILD_SIMPLE, LITHO_SIMPLE_SET_MOVEMENT_SPEED,
     CHECK_ALL, WARN_AFTER_LIST},
    {"SetFeedBack", FEEDBACK_ROWS, Count(FEEDBACK_ROWS), BUILD_SIMPLE, LITHO_SIMPLE_SET_FEEDBACK, CHECK_ALL,
     WARN_AFTER_LIST},
    {"SetValue", SET_VALUE_ROWS, Count(SET_VALUE_ROWS), BUILD_SIMPLE, LITHO_SIMPLE_SET_VALUE, CHECK_SET_VALUE,
     WARN_NEVER},
    {"GetValue", GET_VALUE_ROWS, Count(GET_VALUE_ROWS), BUILD_WITH_RETURN, LITHO_SIMPLE_GET_VALUE, CHECK_ALL,
     WARN_NEVER},
    {"ReadDigitalBit", READ_BIT_ROWS, Count(READ_BIT_ROWS), BUILD_WITH_RETURN, LITHO_SIMPLE_READ_DIGITAL_BIT,
     CHECK_ALL, WARN_NEVER},
    {"ReadDigitalByte", nullptr, 0, BUILD_WITH_RETURN, LITHO_SIMPLE_READ_DIGITAL_BYTE, CHECK_ALL, WARN_NEVER},
    {"WriteDigitalBit", WRITE_BIT_ROWS, Count(WRITE_BIT_ROWS), BUILD_SIMPLE, LITHO_SIMPLE_WRITE_DIGITAL_BIT,
     CHECK_FIRST, WARN_NEVER},
    {"WriteDigitalByte", WRITE_BYTE_ROWS, Count(WRITE_BYTE_ROWS), BUILD_SIMPLE,
     LITHO_SIMPLE_WRITE_DIGITAL_BYTE, CHECK_ALL, WARN_NEVER},
    {"SetPlaneScan", PLANE_SCAN_ROWS, Count(PLANE_SCAN_ROWS), BUILD_SIMPLE, LITHO_SIMPLE_SET_PLANE_SCAN,
     CHECK_ALL, WARN_NEVER},
    {"SetDynamic", DYNAMIC_ROWS, Count(DYNAMIC_ROWS), BUILD_SIMPLE, LITHO_SIMPLE_SET_DYNAMIC, CHECK_ALL,
     WARN_AT_KEYWORD},
    {"SetLaser", LASER_ROWS, Count(LASER_ROWS), BUILD_SIMPLE, LITHO_SIMPLE_SET_LASER, CHECK_ALL,
     WARN_AT_KEYWORD},
    {"SetDrawingConfig", DRAWING_CONFIG_ROWS, Count(DRAWING_CONFIG_ROWS), BUILD_SIMPLE,
     LITHO_SIMPLE_SET_DRAWING_CONFIG, CHECK_ALL, WARN_NEVER},
    {"DoRamp", RAMP_ROWS, Count(RAMP_ROWS), BUILD_RAMP, -1, CHECK_RAMP, WARN_NEVER}};

// The text of a string literal without its quotes.
CString Unquoted(const CString& literal)
{
    return literal.GetLength() >= 2 ? literal.Mid(1, literal.GetLength() - 2) : CString();
}

_PolynomialMember* NewStringConstant(const CString& literal)
{
    _PolynomialMember* pNode = NewStringMember(Unquoted(literal));
    if (!pNode)
        throw std::bad_alloc();
    return pNode;
}
} // namespace

bool CLithoCompiler::ParseInstructionStatement(const CString& word, CLithoInstruction** ppInstruction)
{
    for (const LithoStatement_t& statement : STATEMENTS)
    {
        if (word.CompareNoCase(statement.pszKeyword) != 0)
            continue;
        const long iKeywordLine = m_iCurrentLine;
        std::vector<LithoArgumentValue_t> values(static_cast<std::size_t>(statement.iCount));
        CArray<CToken> consumed;
        const bool bParsed = ParseArgumentList(statement.pRows, statement.iCount, values.data(), consumed);
        const bool bPresent = CheckPresence(statement, values.data(), iKeywordLine);
        *ppInstruction = bParsed && bPresent ? BuildInstruction(statement, values.data()) : nullptr;
        if (*ppInstruction)
            (*ppInstruction)->SetTokens(&consumed);
        return true;
    }
    return false;
}

bool CLithoCompiler::ParseArgumentList(const LithoArgumentRow_t* pRows, int iCount,
                                       LithoArgumentValue_t* pValues, CArray<CToken>& consumed)
{
    Take(&consumed);
    int iError = LITHO_ERROR_NONE;
    CString text;
    if (FrontKind() != LITHO_TOKEN_OPEN)
    {
        if (!IsAtEnd())
            text = Take(&consumed).GetText();
        ReportError(LITHO_ERROR_EXPECTED_OPEN, text);
        return false;
    }
    Take(&consumed);
    // A text that ends here leaves the missing end to the block.
    if (IsAtEnd())
        return true;
    if (FrontKind() == LITHO_TOKEN_CLOSE)
    {
        Take(&consumed);
        return true;
    }
    while (iError == LITHO_ERROR_NONE)
    {
        const CString name = Front().GetText();
        int row = -1;
        for (int i = 0; i < iCount && row < 0; ++i)
            if (name.CompareNoCase(pRows[i].pszName) == 0)
                row = i;
        Take(&consumed);
        if (row < 0)
        {
            iError = LITHO_ERROR_UNDEFINED_KEYWORD;
            text = name;
            break;
        }
        if (pValues[row].bSeen)
        {
            iError = LITHO_ERROR_DUPLICATED_ARGUMENT;
            text = pRows[row].pszName;
            text.MakeLower();
            break;
        }
        if (FrontKind() != LITHO_TOKEN_ASSIGN)
        {
            iError = LITHO_ERROR_EXPECTED_ASSIGN_BEFORE;
            if (!IsAtEnd())
                text = Front().GetText();
            break;
        }
        Take(&consumed);
        if (IsAtEnd())
        {
            iError = LITHO_ERROR_EXPECTED_VALUE;
            text = name;
            break;
        }
        iError = ParseArgumentValue(pRows[row], name, pValues[row], consumed, &text);
        if (iError != LITHO_ERROR_NONE)
            break;
        pValues[row].bSeen = true;
        if (FrontKind() == LITHO_TOKEN_CLOSE)
        {
            Take(&consumed);
            return true;
        }
        if (FrontKind() != LITHO_TOKEN_COMMA)
        {
            iError = LITHO_ERROR_EXPECTED_CLOSE;
            if (!IsAtEnd())
                text = Take(&consumed).GetText();
            break;
        }
        Take(&consumed);
        if (FrontKind() == LITHO_TOKEN_CLOSE || IsAtEnd())
            iError = LITHO_ERROR_UNEXPECTED_COMMA;
    }
    ReportError(iError, text);
    return false;
}

int CLithoCompiler::ParseTypedExpression(int iType, _PolynomialMember** ppTree, CArray<CToken>& consumed)
{
    _PolynomialMember* pTree = ParseExpression(&consumed);
    if (!pTree)
        return LITHO_ERROR_EXPECTED_VALUE;
    if (!m_pExpressionCompiler->ConvertMember(iType, pTree, this))
    {
        FreeTree(pTree);
        return LITHO_ERROR_INCORRECT_TYPE;
    }
    *ppTree = pTree;
    return LITHO_ERROR_NONE;
}

int CLithoCompiler::ParseArgumentValue(const LithoArgumentRow_t& row, const CString& writtenName,
                                       LithoArgumentValue_t& value, CArray<CToken>& consumed, CString* pText)
{
    *pText = writtenName;
    // The token found in place of the one expected; none when the text ends there.
    const auto takeFound = [&]() { return IsAtEnd() ? CString() : Take(&consumed).GetText(); };
    switch (row.iType)
    {
    case ARGUMENT_STRING:
        if (FrontKind() != LITHO_TOKEN_STRING)
            return LITHO_ERROR_EXPECTED_STRING;
        value.pValue = NewStringConstant(Take(&consumed).GetText());
        return LITHO_ERROR_NONE;
    case ARGUMENT_STRING_LIST:
        if (FrontKind() != LITHO_TOKEN_OPEN)
        {
            *pText = takeFound();
            return LITHO_ERROR_EXPECTED_OPEN;
        }
        Take(&consumed);
        for (;;)
        {
            if (IsAtEnd())
                return LITHO_ERROR_UNEXPECTED_END;
            if (FrontKind() != LITHO_TOKEN_STRING)
                return LITHO_ERROR_INCORRECT_TYPE;
            value.list.push_back(nullptr);
            value.list.back() = NewStringConstant(Take(&consumed).GetText());
            if (IsAtEnd())
                return LITHO_ERROR_UNEXPECTED_END;
            const int kind = FrontKind();
            if (kind != LITHO_TOKEN_COMMA && kind != LITHO_TOKEN_CLOSE)
            {
                *pText = takeFound();
                return LITHO_ERROR_EXPECTED_CLOSE;
            }
            Take(&consumed);
            if (kind == LITHO_TOKEN_CLOSE)
                return LITHO_ERROR_NONE;
        }
    case ARGUMENT_POINT:
    {
        if (FrontKind() != LITHO_TOKEN_OPEN)
        {
            *pText = takeFound();
            return LITHO_ERROR_EXPECTED_OPEN;
        }
        Take(&consumed);
        int iError = ParseTypedExpression(POLY_TYPE_FLOAT, &value.pValue, consumed);
        if (iError != LITHO_ERROR_NONE)
            return iError;
        if (FrontKind() != LITHO_TOKEN_COMMA)
        {
            *pText = takeFound();
            return LITHO_ERROR_EXPECTED_COMMA;
        }
        Take(&consumed);
        iError = ParseTypedExpression(POLY_TYPE_FLOAT, &value.pY, consumed);
        if (iError != LITHO_ERROR_NONE)
            return iError;
        if (FrontKind() != LITHO_TOKEN_CLOSE)
        {
            *pText = takeFound();
            return LITHO_ERROR_EXPECTED_CLOSE;
        }
        Take(&consumed);
        return LITHO_ERROR_NONE;
    }
    default:
        return ParseTypedExpression(row.iType, &value.pValue, consumed);
    }
}

bool CLithoCompiler::CheckPresence(const LithoStatement_t& statement, const LithoArgumentValue_t* pValues,
                                   long iKeywordLine)
{
    const LithoArgumentRow_t* pRows = statement.pRows;
    bool bPresent = true;
    auto require = [&](int row)
    {
        if (!pValues[row].bSeen)
        {
            ReportError(LITHO_ERROR_ARGUMENT_REQUIRED, pRows[row].pszName);
            bPresent = false;
        }
    };
    // Each of the two names the other.
    auto together = [&](int first, int second)
    {
        if (pValues[first].bSeen != pValues[second].bSeen)
            require(pValues[first].bSeen ? second : first);
    };
    switch (statement.iCheck)
    {
    case CHECK_FIRST:
        for (int i = 0; i < statement.iCount && bPresent; ++i)
            if (pRows[i].bRequired)
                require(i);
        break;
    case CHECK_SET_VALUE:
        if (pValues[SET_VALUE_BIAS].bSeen)
            for (int row : {SET_VALUE_OUTPUT_CHANNEL, SET_VALUE_VALUE})
                if (pValues[row].bSeen)
                {
                    ReportError(LITHO_ERROR_UNEXPECTED_ARGUMENT, pRows[row].pszName);
                    bPresent = false;
                }
        if (!pValues[SET_VALUE_BIAS].bSeen)
        {
            require(SET_VALUE_OUTPUT_CHANNEL);
            require(SET_VALUE_VALUE);
        }
        break;
    default:
        for (int i = 0; i < statement.iCount; ++i)
            if (pRows[i].bRequired)
                require(i);
        break;
    }
    if (statement.iCheck == CHECK_LINE)
        together(LINE_NUM_POINTS, LINE_INPUT_CHANNELS);
    if (statement.iCheck == CHECK_RAMP)
    {
        if (!pValues[RAMP_OUTPUT_CHANNEL_2].bSeen &&
            (pValues[RAMP_INITIAL_VALUE_2].bSeen || pValues[RAMP_AMPLITUDE_2].bSeen))
            require(RAMP_OUTPUT_CHANNEL_2);
        if (pValues[RAMP_OUTPUT_CHANNEL_2].bSeen || pValues[RAMP_INITIAL_VALUE_2].bSeen ||
            pValues[RAMP_AMPLITUDE_2].bSeen)
            require(RAMP_AMPLITUDE_2);
        together(RAMP_LIMIT_CHANNEL, RAMP_LIMIT_VALUE);
    }
    if (statement.iWarning != WARN_NEVER)
    {
        bool bAny = false;
        for (int i = 0; i < statement.iCount; ++i)
            bAny = bAny || pValues[i].bSeen;
        if (!bAny)
        {
            CString warning;
            warning.Format(WITHOUT_ARGUMENTS, statement.pszKeyword);
            AddWarningAt(statement.iWarning == WARN_AT_KEYWORD ? iKeywordLine : m_iCurrentLine, warning);
        }
    }
    return bPresent;
}

CLithoInstruction* CLithoCompiler::BuildInstruction(const LithoStatement_t& statement,
                                                    LithoArgumentValue_t* pValues)
{
    switch (statement.iBuild)
    {
    case BUILD_SIMPLE:
    case BUILD_WITH_RETURN:
    {
        std::unique_ptr<CLithoInstSimple> pSimple(statement.iBuild == BUILD_WITH_RETURN
                                                      ? new CLithoInstWithReturn(statement.iSimpleCode)
                                                      : new CLithoInstSimple(statement.iSimpleCode));
        for (int i = 0; i < statement.iCount; ++i)
            if (pValues[i].bSeen)
                pSimple->SetArgument(i, pValues[i].Release());
        return pSimple.release();
    }
    case BUILD_LINE:
    {
        auto pLine = std::make_unique<CLithoInstLine>();
        if (pValues[LINE_BEGIN].bSeen)
            pLine->SetStartPointExpressions(pValues[LINE_BEGIN].Release(), pValues[LINE_BEGIN].ReleaseY());
        pLine->SetEndPointExpressions(pValues[LINE_END].Release(), pValues[LINE_END].ReleaseY());
        if (pValues[LINE_NUM_POINTS].bSeen)
        {
            pLine->SetNumPoints(pValues[LINE_NUM_POINTS].Release());
            pLine->SetInputChannels(pValues[LINE_INPUT_CHANNELS].ReleaseList());
        }
        if (pValues[LINE_SMOOTH].bSeen)
            pLine->SetSmooth(pValues[LINE_SMOOTH].Release());
        return pLine.release();
    }
    case BUILD_MOVE_TO:
    {
        auto pMove = std::make_unique<CLithoInstLine>();
        pMove->SetStartPointExpressions(pValues[0].Release(), pValues[0].ReleaseY());
        return pMove.release();
    }
    case BUILD_POINT:
    {
        auto pPoint = std::make_unique<CLithoInstPoint>();
        pPoint->SetPositionExpressions(pValues[0].Release(), pValues[0].ReleaseY());
        if (pValues[1].bSeen)
            pPoint->SetMilliseconds(pValues[1].Release());
        return pPoint.release();
    }
    case BUILD_TEXT:
        return BuildText(pValues);
    default:
        return BuildRamp(pValues);
    }
}

CLithoInstruction* CLithoCompiler::BuildText(LithoArgumentValue_t* pValues)
{
    // The string arguments are constants whose text is the string.
    const auto stringOf = [](LithoArgumentValue_t& value)
    {
        _PolynomialMember* pString = value.Release();
        const CString text = GetText(pString);
        FreeTree(pString);
        return text;
    };
    auto pText = std::make_unique<CLithoInstText>();
    const CString text = stringOf(pValues[TEXT_TEXT]);
    const CString font = stringOf(pValues[TEXT_FONT]);
    _PolynomialMember* pX = pValues[TEXT_POSITION].Release();
    _PolynomialMember* pY = pValues[TEXT_POSITION].ReleaseY();
    pText->SetContents(text, pValues[TEXT_SIZE].Release(), pX, pY, pValues[TEXT_STRETCH].Release(), font);
    return pText.release();
}

CLithoInstruction* CLithoCompiler::BuildRamp(LithoArgumentValue_t* pValues)
{
    // The slots of the instruction for the rows after the input channels and the point.
    struct Slot_t
    {
        int iRow;
        int iSlot;
    };
    constexpr Slot_t SLOTS[] = {{RAMP_OUTPUT_CHANNEL, LITHO_RAMP_OUTPUT_CHANNEL},
                                {RAMP_NUM_POINTS, LITHO_RAMP_NUM_POINTS},
                                {RAMP_INITIAL_VALUE, LITHO_RAMP_INITIAL_VALUE},
                                {RAMP_AMPLITUDE, LITHO_RAMP_AMPLITUDE},
                                {RAMP_SPEED, LITHO_RAMP_SPEED},
                                {RAMP_LIMIT_CHANNEL, LITHO_RAMP_LIMIT_CHANNEL},
                                {RAMP_LIMIT_VALUE, LITHO_RAMP_LIMIT_VALUE},
                                {RAMP_OUTPUT_CHANNEL_2, LITHO_RAMP_OUTPUT_CHANNEL_2},
                                {RAMP_INITIAL_VALUE_2, LITHO_RAMP_INITIAL_VALUE_2},
                                {RAMP_AMPLITUDE_2, LITHO_RAMP_AMPLITUDE_2},
                                {RAMP_SAVE_DATA, LITHO_RAMP_SAVE_DATA},
                                {RAMP_SMOOTH, LITHO_RAMP_SMOOTH},
                                {RAMP_RELATIVE_LIMIT, LITHO_RAMP_RELATIVE_LIMIT},
                                {RAMP_FORWARD_AND_BACKWARD, LITHO_RAMP_FORWARD_AND_BACKWARD}};
    auto pRamp = std::make_unique<CLithoInstDoRamp>();
    pRamp->SetInputChannels(pValues[RAMP_INPUT_CHANNELS].ReleaseList());
    for (const Slot_t& slot : SLOTS)
        if (pValues[slot.iRow].bSeen)
            pRamp->SetArgument(slot.iSlot, pValues[slot.iRow].Release());
    if (pValues[RAMP_POINT].bSeen)
        pRamp->SetPoint(pValues[RAMP_POINT].Release(), pValues[RAMP_POINT].ReleaseY());
    return pRamp.release();
}
