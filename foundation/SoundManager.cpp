#include "foundation/SoundManager.h"

#include <iterator>

#include "acquisition/GlobalAccessors.h"
#include "foundation/PathHelpers.h"
#include "foundation/ProgramFolders.h"
#include "platform/win/Sound.h"

namespace
{
constexpr const char* SOUND_FILES[] = {"laser_on.wav", "laser_off.wav"};
} // namespace

CSoundManager::CSoundManager() = default;

CSoundManager::~CSoundManager()
{
    ReleaseProcessInstance();
    PlaySound(nullptr, nullptr, SND_SYNC);
}

void CSoundManager::Play(int nIndex)
{
    PlaySound(nullptr, nullptr, SND_SYNC);
    if (!IsBeepWhenUpdateControlDataOn())
        return;
    if (nIndex < 0 || nIndex >= static_cast<int>(std::size(SOUND_FILES)))
        return;
    const CString path = AppendPathName(GetSoundFolder(), SOUND_FILES[nIndex]);
    PlaySound(path, nullptr, SND_FILENAME | SND_NODEFAULT | SND_ASYNC);
}

CSoundManager* GetSoundManager()
{
    return CSoundManager::GetProcessInstance();
}
