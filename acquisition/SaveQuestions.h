#pragma once

#include <atomic>
#include <cstdint>

#include "platform/win/String.h"
#include "platform/win/Types.h"

// The questions that a save of acquired images puts to the user, on the acquisition frame's
// thread, and their answers: the button (IDYES, IDNO, IDCANCEL), with SAVE_ANSWER_CHECK_BOX when
// the file-exists box's check box was ticked; the saving-options dialog answers
// SAVE_QUESTION_DIALOG_CLOSED.
inline constexpr int SAVE_QUESTION_DIALOG_CLOSED = static_cast<int>(0x80000000U);
inline constexpr int SAVE_QUESTION_FILE_EXISTS = static_cast<int>(0x80000001U);
inline constexpr int SAVE_QUESTION_SAVING_OPTIONS = static_cast<int>(0x80000002U);
inline constexpr int SAVE_QUESTION_FOLDER_NOT_FOUND = static_cast<int>(0x80000004U);
inline constexpr int SAVE_ANSWER_CHECK_BOX = 0x40000000;
// A worker that asks gives up after this long, or when the DSP thread must stop, as if the user
// had pressed Cancel.
inline constexpr DWORD SAVE_QUESTION_TIMEOUT_MS = 10 * 60 * 1000;
inline constexpr DWORD SAVE_QUESTION_POLL_MS = 100;

// The question word holds the serial of the question in its high half and the question, then the
// answer, in its low half, so that an answer reaches only the question it was given to.
std::int64_t MakeSavingQuestionWord(std::uint32_t uSerial, int iValue);
std::uint32_t GetSavingQuestionSerial(std::int64_t iWord);
int GetSavingQuestionValue(std::int64_t iWord);
// The word that a worker's saver and the acquisition frame share: the saver starts each cycle
// with its question, the frame answers in it. Any thread.
std::atomic<std::int64_t>& GetSavingQuestionWord();

// GUI thread: the file-exists question (strSubject the file) or the folder question (strSubject
// the folder) after a beep, or the acquisition frame's saving-options dialog; the answer.
// IDCANCEL for anything else, and (logged) for the dialog without a frame.
int ShowSaveQuestion(int iQuestion, const CString& strSubject);
// Any thread: the answer of the user. The GUI thread asks at once; a worker posts
// WM_ASK_SAVE_QUESTION to the acquisition frame and polls its word, and takes IDCANCEL (logged)
// without a frame, when the post fails, after SAVE_QUESTION_TIMEOUT_MS or when the DSP thread must
// stop.
int AskSaveQuestion(int iQuestion, const CString& strSubject);
