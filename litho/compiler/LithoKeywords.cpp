#include "litho/compiler/LithoKeywords.h"

namespace
{
constexpr const char* STATEMENT_KEYWORDS[] = {"begin",
                                              "line",
                                              "point",
                                              "text",
                                              "sleep",
                                              "zmove",
                                              "moveto",
                                              "setmovementspeed",
                                              "setvalue",
                                              "getvalue",
                                              "setfeedback",
                                              "setplanescan",
                                              "if",
                                              "while",
                                              "for",
                                              "doramp",
                                              "float",
                                              "integer",
                                              "numeric",
                                              "boolean",
                                              "const",
                                              "readdigitalbit",
                                              "readdigitalbyte",
                                              "writedigitalbit",
                                              "writedigitalbyte",
                                              "setdrawingconfig",
                                              "setlaser",
                                              "setdynamic"};

constexpr const char* ARGUMENT_WORDS[] = {"end",
                                          "position",
                                          "size",
                                          "stretch",
                                          "milliseconds",
                                          "bias",
                                          "height",
                                          "speed",
                                          "name",
                                          "active",
                                          "p",
                                          "smoothinput",
                                          "forwardandbackward",
                                          "i",
                                          "setpoint",
                                          "horizontal",
                                          "vertical",
                                          "else",
                                          "then",
                                          "do",
                                          "to",
                                          "inputchannel",
                                          "outputchannel",
                                          "numpoints",
                                          "initialvalue",
                                          "rampamplitude",
                                          "bitindex",
                                          "value",
                                          "savedata",
                                          "oscillation"};

template <std::size_t N> bool IsInTable(const char* const (&table)[N], const CString& word)
{
    for (const char* pszKeyword : table)
        if (word.CompareNoCase(pszKeyword) == 0)
            return true;
    return false;
}
} // namespace

BOOL IsLithoKeyword(const CString& word, BOOL* pbStatement)
{
    const bool bStatement = IsInTable(STATEMENT_KEYWORDS, word);
    if (!bStatement && !IsInTable(ARGUMENT_WORDS, word))
        return FALSE;
    if (pbStatement)
        *pbStatement = bStatement ? TRUE : FALSE;
    return TRUE;
}
