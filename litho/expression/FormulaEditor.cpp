#include "litho/expression/FormulaEditor.h"

#include <cctype>
#include <cstring>

#include "litho/expression/PolynomialCompiler.h"
#include "litho/expression/PolynomialCompilerFunctionInfo.h"

namespace
{
struct LinkWord_t
{
    const char* pszWord;
    int iKind;
    // The word is a prefix followed by digits.
    bool bPrefix;
};

constexpr LinkWord_t LINK_WORDS[] = {
    {"|#|", 1, false},   {"|curve|", 2, false}, {"crv_", 3, true},   {"|spm|", 4, false},  {"spm_", 5, true},
    {"|mov|", 6, false}, {"mov_", 7, true},     {"|var|", 8, false}, {"|bool|", 9, false},
};

// The placeholder of an argument type in a template; none for the types a user does not write.
const char* Slot(int iType)
{
    switch (iType)
    {
    case POLY_TYPE_BOOLEAN:
        return " |bool| ";
    case POLY_TYPE_LOOPVAR:
        return " |var| ";
    case POLY_TYPE_MOVIE:
        return " |mov| ";
    case POLY_TYPE_IMAGE:
        return " |spm| ";
    case POLY_TYPE_CURVE:
        return " |curve| ";
    case POLY_TYPE_INTEGER:
    case POLY_TYPE_FLOAT:
        return " |#| ";
    default:
        return "";
    }
}

struct Help_t
{
    const char* pszName;
    const char* pszSyntax;
    const char* pszReturn;
    const char* pszRemarks;
};

#define CURVE_OPTIONAL                                                                                       \
    "\xB7 The argument <i>curve_id</i> is optional. Last selected curve will be used if omitted.<br>"
#define LINE_DEFAULT "<t>\xB7 The argument <i>line_n</i> is optional. Line 0 is the default line.<br>"
#define LINE_NEEDS_CURVE                                                                                     \
    "<t>\xB7 If you provide a value for <i>line_n</i>, you must also specify the value of <i>curve_id</i>."
#define CONSTANT_REMARK                                                                                      \
    "This symbol is a predefined constant, not a function.<br><t>So, do not put any extra parentheses "      \
    "after it."
#define INDEX_SECOND_LINE                                                                                    \
    "<t>identifier <i>curve_id</i>, at line <i>line_n</i>. Points are referenced by zero-based indexes."
#define IMAGE_OPTIONAL                                                                                       \
    "The argument <i>image_id</i> is optional. Last selected image will be used if omitted."
#define EXTREME_REMARK(word)                                                                                 \
    CURVE_OPTIONAL                                                                                           \
    "<t>\xB7 The argument <i>line_n</i> is optional. It must be an integer in the range [-1, n-1],<br>"      \
    "<t>  where n is the number of lines in the curve. If omitted (or \x96"                                  \
    "1 is put), the<br>"                                                                                     \
    "<t>  " word " value of the whole curve is used.<br>" LINE_NEEDS_CURVE

constexpr Help_t HELP[] = {
    {"rand", "Rand ()", "A pseudo-random number between zero and one (both inclusive).", ""},
    {"abs", "Abs (expression)", "The absolute value of the given numeric expression.", ""},
    {"acos", "Acos (expression)", "The angle, in radians, whose cosine is the given numeric expression.", ""},
    {"asin", "Asin (expression)", "The angle, in radians, whose sine is the given numeric expression.", ""},
    {"atan", "Atan (expression)", "The angle, in radians, whose tangent is the given numeric expression.",
     ""},
    {"atan2", "Atan2 (x, y)",
     "Arctangent of y/x, in the range \x96"
     "PI to PI",
     ""},
    {"cos", "Cos (expression)", "The cosine of the given numeric expression (in radians).", ""},
    {"cosh", "Cosh (expression)", "The hyperbolic cosine of the given numeric expression (in radians).", ""},
    {"exp", "Exp (expression)", "The exponential value of the given numeric expression.", ""},
    {"ln", "Ln (expression)", "The natural logarithm of the given numeric expression.", ""},
    {"log", "Log (expression)", "The base-10 logarithm of the given numeric expression.", ""},
    {"sin", "Sin (expression)", "The sine of the given numeric expression (in radians).", ""},
    {"sinh", "Sinh (expression)", "The hyperbolic sine of the given numeric expression (in radians).", ""},
    {"sqrt", "Sqrt (expression)", "The square root of the given numeric expression.", ""},
    {"tan", "Tan (expression)", "The tangent of the given numeric expression (in radians).", ""},
    {"tanh", "Tanh (expression)", "The hyperbolic tangent of the given numeric expression (in radians).", ""},
    {"ceil", "Ceil (expression)",
     "The smallest integer that is greater or equal to the given numeric expression.", ""},
    {"floor", "Floor (expression)",
     "The largest integer that is less or equal than the given numeric expression.", ""},
    {"round", "Round (expression)", "The closest integer to the given numeric expression.", ""},
    {"H", "H (expression)", "If expression is positive or zero, it returns 1.0 else, it returns 0.0.", ""},
    {"max", "Max (expression1, expression2)", "The maximum value of the two expressions.", ""},
    {"min", "Min (expression1, expression2)", "The minimum value of the two expressions.", ""},
    {"if", "If (condition, value1, value2)",
     "The <i>if</i> function tests <i>condition</i>. If it is nonzero, the<br><t>return value of this "
     "function is "
     "<i>value1</i>, else <i>value2</i>.",
     "Note that condition can be any valid numeric expression.<br>"
     "<t>However, you will better use Boolean expressions such<br>"
     "<t>as (x > y), (x < 0), (y > 0), etc. instead of (x), (log(y+1)), etc."},
    {"2dSPMMin", "2dSPMMin (image_id)", "The minimum value of image <i>image_id</i>.", IMAGE_OPTIONAL},
    {"2dSPMMax", "2dSPMMax (image_id)", "The maximum value of image <i>image_id</i>.", IMAGE_OPTIONAL},
    {"1dSPMMin", "1dSPMMin(curve_id, line_n)",
     "The minimum value of line <i>line_n</i> in curve <i>curve_id</i>.", EXTREME_REMARK("minimum")},
    {"1dSPMMax", "1dSPMMax(curve_id, line_n)",
     "The maximum value of line <i>line_n</i> in curve <i>curve_id</i>.", EXTREME_REMARK("maximum")},
    {"1dSPM", "1dSPM (expression, curve_id, line_n)",
     "The value of the curve with identifier <i>curve_id</i>, at line <i>line_n</i> when x = expression.",
     CURVE_OPTIONAL LINE_DEFAULT LINE_NEEDS_CURVE},
    {"2dSPM", "2dSPM (expression_x, expression_y, image_id)",
     "The z-value of image <i>image_id</i> at point (expression_x, expression_y).", IMAGE_OPTIONAL},
    {"3dSPM", "3dSPM (expression_x, expression_y, fr, mov_id)",
     "The z-value of the frame <i>fr</i>, in movie <i>mov_id</i> at point (expression_x, expression_y).",
     "\xB7 The argument <i>fr</i> is an integer between 0 and N \x96 1, where N<br>"
     "<t>  represents the number of frames in the movie.<br>"
     "<t>\xB7 The argument <i>mov_id</i> is optional. Last selected movie will be used if omitted.<br>"
     "<t>\xB7 The argument <i>fr</i> is optional. First frame will be used if omitted."},
    {"sum", "Sum (var, start, end, step, expression)",
     "The summation of expression <i>exp</i> from <i>var</i> = <i>start</i> to <i>end</i> with the defined "
     "<i>step</i>.",
     "\xB7 You can use <i>sum</i> to implement a loop and you can nest loops by using <i>sum</i> inside "
     "<i>exp</i>."},
    {"prod", "Prod (var, start, end, step, expression)",
     "The multiplicative series of expression <i>exp</i> from <i>var</i> = <i>start</i> to <i>end</i> with "
     "the "
     "defined <i>step</i>.",
     "\xB7 You can use <i>prod</i> to implement a loop and you can nest loops by using <i>prod</i> inside "
     "<i>exp</i>."},
    {"1dSPMXByIndex", "1dSPMXByIndex (expression, curve_id, line_n)",
     "The value of the x coordinate, in real units, of the nth point within the curve "
     "with<br>" INDEX_SECOND_LINE,
     CURVE_OPTIONAL LINE_DEFAULT LINE_NEEDS_CURVE
     "<br><t>\xB7 If expression is not in the range [0, npoints-1], 0 is "
     "returned."},
    {"1dSPMYByIndex", "1dSPMYByIndex (expression, curve_id, line_n)",
     "The value of the y coordinate, in real units, of the nth point within the curve "
     "with<br>" INDEX_SECOND_LINE,
     CURVE_OPTIONAL LINE_DEFAULT LINE_NEEDS_CURVE
     "<br><t>\xB7 If expression is not in the range [0, npoints-1], 0 is "
     "returned."},
    {"xmin", "xmin", "The current value entered in the <i>Min X value</i> control, in the dialog.",
     CONSTANT_REMARK},
    {"xmax", "xmax", "The current value entered in the <i>Max X value</i> control, in the dialog.",
     CONSTANT_REMARK},
    {"ymin", "ymin", "The current value entered in the <i>Min Y value</i> control, in the dialog.",
     CONSTANT_REMARK},
    {"ymax", "ymax", "The current value entered in the <i>Max Y value</i> control, in the dialog.",
     CONSTANT_REMARK},
    {"xpoints", "xpoints", "The current value entered in the <i>X Points</i> control, in the dialog.",
     CONSTANT_REMARK},
    {"ypoints", "ypoints", "The current value entered in the <i>Y Points</i> control, in the dialog.",
     CONSTANT_REMARK},
    {"or", "Expression1 or expression2",
     "<i>true</i> if either or both expressions evaluate to <i>true</i>, else <i>false</i>.", ""},
    {"and", "Expression1 and expression2",
     "<i>true</i> if both expressions evaluate to <i>true</i>, else <i>false</i>.", ""},
    {"xor", "Expression1 xor expression2",
     "<i>true</i> if one, and only one of the expressions evaluate to <i>true</i>, else <i>false</i>.", ""},
    {"not", "Not expression", "The logical negation of expression.", ""},
};

#undef CURVE_OPTIONAL
#undef LINE_DEFAULT
#undef LINE_NEEDS_CURVE
#undef CONSTANT_REMARK
#undef INDEX_SECOND_LINE
#undef IMAGE_OPTIONAL
#undef EXTREME_REMARK

constexpr const char* CONSTANTS[] = {"xmin", "ymin", "xmax", "ymax", "xpoints", "ypoints"};
} // namespace

int ClassifyLinkWord(const CString& strWord)
{
    for (const LinkWord_t& row : LINK_WORDS)
        if (row.bPrefix ? strWord.Left(4) == row.pszWord : strWord == row.pszWord)
            return row.iKind;
    return 0;
}

std::vector<FormulaLink_t> FindLinkWords(const CString& strExpression)
{
    std::vector<FormulaLink_t> arrLinks;
    const int iLength = strExpression.GetLength();
    for (int i = 0; i < iLength;)
    {
        int iEnd = i;
        int iKind = 0;
        for (const LinkWord_t& row : LINK_WORDS)
        {
            const int iWord = static_cast<int>(std::strlen(row.pszWord));
            if (strExpression.Mid(i, iWord) != row.pszWord)
                continue;
            iEnd = i + iWord;
            if (row.bPrefix)
                while (iEnd < iLength && std::isdigit(static_cast<unsigned char>(strExpression[iEnd])))
                    ++iEnd;
            iKind = row.iKind;
            break;
        }
        if (iKind == 0)
        {
            ++i;
            continue;
        }
        arrLinks.push_back({i, iEnd, iKind});
        i = iEnd;
    }
    return arrLinks;
}

int FindMatchingParenthesis(const CString& strExpression, int iCaret)
{
    if (iCaret < 1 || iCaret > strExpression.GetLength())
        return -1;
    const int iAt = iCaret - 1;
    const char cAt = strExpression[iAt];
    if (cAt != '(' && cAt != ')')
        return -1;
    const int iStep = cAt == '(' ? 1 : -1;
    int iDepth = 0;
    for (int i = iAt; i >= 0 && i < strExpression.GetLength(); i += iStep)
    {
        if (strExpression[i] == '(')
            iDepth += iStep;
        else if (strExpression[i] == ')')
            iDepth -= iStep;
        if (iDepth == 0)
            return i;
    }
    return -1;
}

int GetArgumentCount(const CPolynomialCompiler& compiler, const CString& strName)
{
    const CPolynomialCompilerFunctionInfo* pFunction = compiler.GetInfo()->FindFunctionByName(strName);
    if (!pFunction)
        return -1;
    return pFunction->m_iPrototypeCount > 0 ? pFunction->m_pPrototypes[0].m_iArgumentCount : 0;
}

CString BuildTemplate(const CPolynomialCompiler& compiler, const CString& strText)
{
    const CPolynomialCompilerFunctionInfo* pFunction = compiler.GetInfo()->FindFunctionByName(strText);
    if (!pFunction)
        return strText;
    const int iCount = GetArgumentCount(compiler, strText);
    if (iCount <= 0)
        return pFunction->m_strName + "( )";
    CString strTemplate = pFunction->m_strName + "(";
    for (int i = 0; i < iCount; ++i)
        strTemplate += CString(i ? ", " : "") + Slot(pFunction->m_pPrototypes[0].m_piArgumentTypes[i]);
    return strTemplate + ")";
}

CString GetInsertion(const CPolynomialCompiler& compiler, const CString& strSelection, const CString& strText)
{
    const CString strTemplate = BuildTemplate(compiler, strText);
    if (strSelection.IsEmpty())
        return strTemplate;
    const int iSlot = strTemplate.Find("|#|");
    if (strSelection != "|#|" && GetArgumentCount(compiler, strText) > 0 && iSlot >= 0)
        return strTemplate.Left(iSlot) + strSelection + strTemplate.Mid(iSlot + 3);
    if (strText == "( )")
        return "( " + strSelection + " )";
    return strTemplate;
}

CString GetFunctionHelp(const CString& strName)
{
    for (const Help_t& row : HELP)
    {
        if (strName != row.pszName)
            continue;
        CString strHelp;
        strHelp.Format("<center><h2><font color=black>%s</font></h2></center><br>", row.pszName);
        CString strBody;
        strBody.Format("<b>Syntax:</b><br><t>%s<br><br><b>Return value:</b><br><t>%s", row.pszSyntax,
                       row.pszReturn);
        strHelp += strBody;
        if (*row.pszRemarks)
            strHelp += CString("<br><br><b>Remarks:</b><br><t>") + row.pszRemarks;
        return strHelp;
    }
    return CString();
}

void GetSymbolNames(const CPolynomialCompiler& compiler, CStringArray& names)
{
    compiler.GetInfo()->GetFunctionNames(names);
    for (const char* pszConstant : CONSTANTS)
        names.Add(pszConstant);
}
