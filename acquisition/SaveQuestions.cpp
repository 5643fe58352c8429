#include "acquisition/SaveQuestions.h"

#include <atomic>
#include <new>

#include "acquisition/AcquisitionFace.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ThreadDSP.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/GuiThread.h"
#include "platform/win/Time.h"

namespace
{
std::atomic<std::uint32_t> s_uLastQuestionSerial{0};
std::atomic<std::int64_t> s_iSavingQuestion{0};

bool IsDspThreadStopping()
{
    const CThreadDSP* pThread = GetThreadDSP();
    return pThread && pThread->m_bStopThread;
}

// Ends a question the worker stops waiting for, so that an answer still to come no longer fits
// the word; an answer that came meanwhile still counts.
int GiveUpQuestion(std::int64_t iAsked, const char* pszReason)
{
    const std::uint32_t uSerial = GetSavingQuestionSerial(iAsked);
    std::int64_t iWord = iAsked;
    if (!s_iSavingQuestion.compare_exchange_strong(iWord, MakeSavingQuestionWord(uSerial, IDCANCEL)))
        return GetSavingQuestionSerial(iWord) == uSerial ? GetSavingQuestionValue(iWord) : IDCANCEL;
    LogMessage("[AskSaveQuestion] No answer to question 0x%08X (%s): taken as Cancel",
               static_cast<unsigned>(GetSavingQuestionValue(iAsked)), pszReason);
    return IDCANCEL;
}
} // namespace

std::int64_t MakeSavingQuestionWord(std::uint32_t uSerial, int iValue)
{
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(uSerial) << 32) |
                                     static_cast<std::uint32_t>(iValue));
}

std::uint32_t GetSavingQuestionSerial(std::int64_t iWord)
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(iWord) >> 32);
}

int GetSavingQuestionValue(std::int64_t iWord)
{
    return static_cast<int>(static_cast<std::uint32_t>(iWord));
}

std::atomic<std::int64_t>& GetSavingQuestionWord()
{
    return s_iSavingQuestion;
}

int ShowSaveQuestion(int iQuestion, const CString& strSubject)
{
    if (iQuestion == SAVE_QUESTION_SAVING_OPTIONS)
    {
        CAcquisitionFace* pFace = GetAcquisitionFace();
        if (!pFace)
        {
            LogMessage("[ShowSaveQuestion] No acquisition frame to show the saving options: taken as Cancel");
            return IDCANCEL;
        }
        pFace->ShowSavingOptions();
        return SAVE_QUESTION_DIALOG_CLOSED;
    }
    CString text;
    if (iQuestion == SAVE_QUESTION_FILE_EXISTS)
    {
        text.Format("%s\nalready exists. Do you want to save it with a different name?",
                    strSubject.GetString());
        PlayBeep(MB_OK);
        bool bChecked = false;
        const int iButton = ShowMessageBoxParent(text, MB_YESNOCANCEL, &bChecked, 0, nullptr) &
                            ~static_cast<int>(MB_CHECKBOXCHECKED);
        return bChecked ? iButton | SAVE_ANSWER_CHECK_BOX : iButton;
    }
    if (iQuestion == SAVE_QUESTION_FOLDER_NOT_FOUND)
    {
        text.Format("%s\nfolder not found. Do you want to select another folder?", strSubject.GetString());
        PlayBeep(MB_OK);
        return ShowMessageBox(text, MB_YESNO);
    }
    return IDCANCEL;
}

int AskSaveQuestion(int iQuestion, const CString& strSubject)
{
    if (IsGuiThread())
        return ShowSaveQuestion(iQuestion, strSubject);
    if (!GetAcquisitionFace())
    {
        LogMessage("[AskSaveQuestion] No acquisition frame to ask question 0x%08X: taken as Cancel",
                   static_cast<unsigned>(iQuestion));
        return IDCANCEL;
    }
    const std::uint32_t uSerial = ++s_uLastQuestionSerial;
    const std::int64_t iAsked = MakeSavingQuestionWord(uSerial, iQuestion);
    s_iSavingQuestion.store(iAsked);
    // The frame frees the copy; the saver may give up before the frame reads it.
    auto* pSubject =
        iQuestion == SAVE_QUESTION_SAVING_OPTIONS ? nullptr : new (std::nothrow) CString(strSubject);
    if ((iQuestion != SAVE_QUESTION_SAVING_OPTIONS && !pSubject) ||
        !PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_ASK_SAVE_QUESTION,
                         reinterpret_cast<WPARAM>(pSubject), static_cast<LPARAM>(uSerial)))
    {
        delete pSubject;
        return GiveUpQuestion(iAsked, "not posted");
    }
    const ULONGLONG ulStart = GetTickCount64();
    for (;;)
    {
        const std::int64_t iWord = s_iSavingQuestion.load();
        if (iWord != iAsked)
            return GetSavingQuestionSerial(iWord) == uSerial ? GetSavingQuestionValue(iWord) : IDCANCEL;
        if (IsDspThreadStopping())
            return GiveUpQuestion(iAsked, "the DSP thread stops");
        if (GetTickCount64() - ulStart >= SAVE_QUESTION_TIMEOUT_MS)
            return GiveUpQuestion(iAsked, "time ran out");
        Sleep(SAVE_QUESTION_POLL_MS);
    }
}
