#pragma once

#include "foundation/ProcessInstance.h"

// The laser's sounds: "laser_on.wav" and "laser_off.wav" of the program's sound folder, played
// while the acquisition settings allow sounds. The application makes the process's one at start-up
// and deletes it at exit; the control unit plays a sound whenever it switches the laser.
class CSoundManager : public CProcessInstance<CSoundManager>
{
public:
    static constexpr int SOUND_STOP = -1;
    static constexpr int SOUND_LASER_ON = 0;
    static constexpr int SOUND_LASER_OFF = 1;

    CSoundManager();
    // Stops a sound still playing.
    virtual ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Stops any sound playing; then, when the acquisition settings allow sounds, SOUND_LASER_ON or
    // SOUND_LASER_OFF starts its sound and returns at once. Other indexes only stop. A missing or
    // damaged file is silent, with a log line.
    void Play(int nIndex);
};

// The process's sound manager (the first one made); null while there is none.
CSoundManager* GetSoundManager();
