#include "foundation/UnitTerms.h"

#include <cstring>
#include <utility>

#include "foundation/Rounding.h"
#include "platform/win/CRuntime.h"

namespace
{
constexpr char PRODUCT_DOT = '\xB7';
const char PRODUCT_DOT_TEXT[] = "\xB7";
constexpr char SUPERSCRIPT_ONE = '\xB9';
constexpr char SUPERSCRIPT_TWO = '\xB2';
constexpr char SUPERSCRIPT_THREE = '\xB3';
const char UNIT_OPERATORS[] = "^\xB7/()-+";

bool IsUnitOperator(char ch)
{
    return ch != '\0' && std::strchr(UNIT_OPERATORS, ch) != nullptr;
}

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

bool IsSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// Signs bind tightest, then powers, then products and quotients.
int Priority(char op)
{
    switch (op)
    {
    case '+':
    case '-':
        return 2;
    case '^':
        return 1;
    default:
        return 0;
    }
}

// A function name waiting for its ")" sits on the operator stack like a "(": operators stop at both.
bool IsOpenGroup(const CString& op)
{
    return op == "(" || !IsUnitOperator(op[0]);
}

CString PrepareUnitText(const CString& strUnit)
{
    CString text;
    for (int i = 0; i < strUnit.GetLength(); ++i)
    {
        const char ch = strUnit[i];
        if (ch == SUPERSCRIPT_ONE)
            text += "^1";
        else if (ch == SUPERSCRIPT_TWO)
            text += "^2";
        else if (ch == SUPERSCRIPT_THREE)
            text += "^3";
        else if (ch == '{')
            text += '(';
        else if (ch == '}')
            text += ')';
        else if (!IsSpace(ch))
            text += ch;
    }
    return text;
}

CUnitTermArray SingleTerm(const CString& strBase, float fExponent)
{
    CUnitTermArray terms;
    terms.Add(UnitTerm_t{strBase, fExponent});
    return terms;
}

CString& Top(CStringArray& operators)
{
    return operators[operators.GetUpperBound()];
}

CUnitTermArray PopOperand(CArray<CUnitTermArray>& operands)
{
    CUnitTermArray top = std::move(operands[operands.GetUpperBound()]);
    operands.RemoveAt(operands.GetUpperBound());
    return top;
}

CString TermText(const UnitTerm_t& term)
{
    const int n = RoundToNearestInt(term.fExponent);
    const int power = n < 0 ? -n : n;
    CString text;
    if (power == 1)
        text = term.strBase;
    else if (power == 2)
        text = term.strBase + SUPERSCRIPT_TWO;
    else if (power == 3)
        text = term.strBase + SUPERSCRIPT_THREE;
    else if (power != 0)
        text.Format("%s^%i", term.strBase.GetString(), power);
    return text;
}

void JoinWithDot(CString& list, const CString& text, int& count)
{
    if (count++ > 0)
        list += PRODUCT_DOT;
    list += text;
}
} // namespace

void ApplyUnitOperator(CStringArray& operators, CArray<CUnitTermArray>& operands)
{
    if (operators.IsEmpty())
        return;
    const CString op = Top(operators);
    const int needed = (op == "/" || op == "^" || op == PRODUCT_DOT_TEXT) ? 2 : 1;
    if (op == "(" || operands.GetSize() < needed)
    {
        operators.RemoveAt(operators.GetUpperBound());
        return;
    }
    if (!IsUnitOperator(op[0]))
    {
        // The call's ")" finds the "(" left in the name's place and ends there.
        const CString inner = ComposeUnitString(PopOperand(operands));
        operands.Add(SingleTerm(op + "(" + inner + ")", 1.0f));
        Top(operators) = "(";
        return;
    }
    operators.RemoveAt(operators.GetUpperBound());
    if (op == "-")
    {
        for (UnitTerm_t& term : operands[operands.GetUpperBound()])
            term.fExponent = -term.fExponent;
    }
    else if (op == PRODUCT_DOT_TEXT)
    {
        const CUnitTermArray right = PopOperand(operands);
        operands[operands.GetUpperBound()].Append(right);
    }
    else if (op == "/")
    {
        operators.Add(PRODUCT_DOT_TEXT);
        operators.Add("-");
        ApplyUnitOperator(operators, operands);
        ApplyUnitOperator(operators, operands);
    }
    else if (op == "^")
    {
        const CUnitTermArray right = PopOperand(operands);
        if (!right.IsEmpty())
            for (UnitTerm_t& term : operands[operands.GetUpperBound()])
                term.fExponent *= right[0].fExponent;
    }
}

CUnitTermArray ParseUnitTerms(const CString& strUnit)
{
    const CString text = PrepareUnitText(strUnit);
    const int length = text.GetLength();
    CStringArray operators;
    CArray<CUnitTermArray> operands;
    int i = 0;
    while (i < length)
    {
        const char ch = text[i];
        if (ch == '(')
        {
            operators.Add("(");
            ++i;
        }
        else if (ch == ')')
        {
            while (!operators.IsEmpty() && Top(operators) != "(")
                ApplyUnitOperator(operators, operands);
            if (!operators.IsEmpty())
                operators.RemoveAt(operators.GetUpperBound());
            ++i;
        }
        else if (IsUnitOperator(ch))
        {
            while (!operators.IsEmpty() && !IsOpenGroup(Top(operators)) &&
                   Priority(Top(operators)[0]) >= Priority(ch))
                ApplyUnitOperator(operators, operands);
            operators.Add(CString(ch));
            ++i;
        }
        else if (IsDigit(ch) || (ch == '.' && i + 1 < length && IsDigit(text[i + 1])))
        {
            int end = i;
            while (end < length && (IsDigit(text[end]) || text[end] == '.'))
                ++end;
            operands.Add(SingleTerm(CString(), static_cast<float>(AtofC(text.Mid(i, end - i)))));
            i = end;
        }
        else
        {
            int end = i;
            while (end < length && !IsUnitOperator(text[end]) && !IsDigit(text[end]))
                ++end;
            const CString name = text.Mid(i, end - i);
            if (end < length && text[end] == '(')
            {
                operators.Add(name);
                i = end + 1;
            }
            else
            {
                operands.Add(SingleTerm(name == "sec" ? CString("s") : name, 1.0f));
                i = end;
            }
        }
    }
    // A "(" still open at the end closes here, so that an unclosed group or call ends the parse.
    while (!operators.IsEmpty())
    {
        if (Top(operators) == "(")
            operators.RemoveAt(operators.GetUpperBound());
        else
            ApplyUnitOperator(operators, operands);
    }
    return operands.IsEmpty() ? CUnitTermArray() : operands[operands.GetUpperBound()];
}

CString ComposeUnitString(const CUnitTermArray& terms)
{
    CString numerator;
    CString denominator;
    int numeratorCount = 0;
    int denominatorCount = 0;
    for (const UnitTerm_t& term : terms)
    {
        const CString text = TermText(term);
        if (text.IsEmpty())
            continue;
        if (RoundToNearestInt(term.fExponent) > 0)
            JoinWithDot(numerator, text, numeratorCount);
        else
            JoinWithDot(denominator, text, denominatorCount);
    }
    if (denominatorCount == 0)
        return numerator;
    if (numeratorCount == 0)
        numerator = "1";
    if (denominatorCount > 1)
        denominator = "(" + denominator + ")";
    return "{" + numerator + "/" + denominator + "}";
}
