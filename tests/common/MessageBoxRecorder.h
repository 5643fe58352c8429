#pragma once

#include <vector>

#include "platform/ui/MessageBox.h"
#include "platform/win/String.h"

// Answers every message box in place of a person and keeps each box's text, until the hook is
// cleared (SetMessageBoxTestHook({})).
inline void RecordMessageBoxes(std::vector<CString>* pTexts, int iAnswer = IDOK)
{
    SetMessageBoxTestHook(
        [pTexts, iAnswer](const MessageBoxParams_t& params)
        {
            pTexts->push_back(params.strText);
            return iAnswer;
        });
}

// The same with the answer read at each box, so that a test can change it between boxes.
inline void RecordMessageBoxes(std::vector<CString>* pTexts, const int* piAnswer)
{
    SetMessageBoxTestHook(
        [pTexts, piAnswer](const MessageBoxParams_t& params)
        {
            pTexts->push_back(params.strText);
            return *piAnswer;
        });
}
