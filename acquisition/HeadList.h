#pragma once

#include <type_traits>

#include "acquisition/HeadSettings.h"
#include "platform/win/Types.h"

// The five heads of the section "Heads" of the main settings file, the index of the active one,
// and the active head that the acquisition reads.

inline constexpr int HEAD_COUNT = 5;
inline constexpr const char* HEADS_SECTION = "Heads";

// "Head " + the index digit + " " + the key name.
CString GetHeadKey(int iHead, const char* pszKeyName);
// Reads "Active head" and the five heads; a key missing from both files takes its type's default
// and is added to the user file. FALSE, heads untouched, without a main settings file.
BOOL ReadHeadList(CHeadSettings pHeads[HEAD_COUNT], int* piActive);
// Writes "Active head" and the five heads, then saves the user file; FALSE when it was not saved.
BOOL WriteHeadList(const CHeadSettings pHeads[HEAD_COUNT], int iActive);
// The active head of the file into *pHead; an index outside 0 to 4 gives head 0 (logged).
int LoadActiveHead(CHeadSettings* pHead);

// A copy of the active head (GetHeadSettings) taken under the head's lock, for the threads that
// are not the user interface's; FALSE, *pCopy untouched, while there is no active head.
BOOL CopyActiveHead(CHeadSettings* pCopy);
// Runs pfnRead on the active head under the head's lock, without copying it: for the conversions
// that read one or two of its values for every sample. FALSE, nothing run, while there is none.
BOOL ReadActiveHead(void (*pfnRead)(const CHeadSettings& head, void* pContext), void* pContext);
template <typename F> BOOL ReadActiveHead(F&& fnRead)
{
    return ReadActiveHead([](const CHeadSettings& head, void* pContext)
                          { (*static_cast<std::remove_reference_t<F>*>(pContext))(head); },
                          &fnRead);
}
// Sets the active head's preamplifier (its IV converter) under the head's lock; FALSE while there
// is no active head.
BOOL SetActiveHeadPreamplifier(const CString& preamplifier);
// Gives the active head the approach sign; when it changes, writes it to the head's key of the
// active index and saves the user file. FALSE when nothing changed or it was not saved.
BOOL SetActiveHeadApproachSign(int iSign);
// The active head's microscope type is "STM"; false while there is no active head.
bool IsActiveHeadSTM();
// After the list changed: writes it, reads the active head back and copies it (Copy) into the
// active head under the lock. FALSE when the list was not saved or there is no active head.
BOOL RefreshActiveHead(const CHeadSettings pHeads[HEAD_COUNT], int iActive);
