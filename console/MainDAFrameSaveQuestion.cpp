#include <memory>

#include "acquisition/SaveQuestions.h"
#include "console/DialogSavingOptions.h"
#include "console/MainDAFrame.h"
#include "foundation/Logger.h"

LRESULT CMainDAFrame::OnAskSaveQuestion(WPARAM wParam, LPARAM lParam)
{
    const std::unique_ptr<CString> pSubject(reinterpret_cast<CString*>(wParam));
    const auto uSerial = static_cast<std::uint32_t>(lParam);
    std::atomic<std::int64_t>& iWord = GetSavingQuestionWord();
    std::int64_t iAsked = iWord.load();
    const int iQuestion = GetSavingQuestionValue(iAsked);
    if (GetSavingQuestionSerial(iAsked) != uSerial ||
        (iQuestion != SAVE_QUESTION_FILE_EXISTS && iQuestion != SAVE_QUESTION_FOLDER_NOT_FOUND &&
         iQuestion != SAVE_QUESTION_SAVING_OPTIONS))
    {
        LogMessage("[CMainDAFrame::OnAskSaveQuestion] Question %u is no longer asked",
                   static_cast<unsigned>(uSerial));
        return 0;
    }
    const int iAnswer = ShowSaveQuestion(iQuestion, pSubject ? *pSubject : CString());
    if (!iWord.compare_exchange_strong(iAsked, MakeSavingQuestionWord(uSerial, iAnswer)))
        LogMessage("[CMainDAFrame::OnAskSaveQuestion] The answer to question %u came too late",
                   static_cast<unsigned>(uSerial));
    return 0;
}

void CMainDAFrame::ShowSavingOptions()
{
    CDialogSavingOptions dialog(this);
    dialog.DoModal();
}
