#pragma once

#include <array>
#include <atomic>

class CImageMovie;
class CImageSTM;

// The browser's preview filters, which are also the processes applied to every image the program
// opens: five yes/no values of "Browser Filters" in the main settings file, read when made and
// written back when deleted. The thumbnail loader reads them while the GUI switches them.
class CBrowserFilters
{
public:
    CBrowserFilters();
    virtual ~CBrowserFilters();
    CBrowserFilters(const CBrowserFilters&) = delete;
    CBrowserFilters& operator=(const CBrowserFilters&) = delete;

    bool GetDerivative() const { return m_bDerivative; }
    void SetDerivative(bool bOn) { m_bDerivative = bOn; }
    bool GetPlane() const { return m_bPlane; }
    void SetPlane(bool bOn) { m_bPlane = bOn; }
    bool GetReverse() const { return m_bReverse; }
    void SetReverse(bool bOn) { m_bReverse = bOn; }
    bool GetFlatten() const { return m_bFlatten; }
    void SetFlatten(bool bOn) { m_bFlatten = bOn; }
    bool GetEqualize() const { return m_bEqualize; }
    void SetEqualize(bool bOn) { m_bEqualize = bOn; }
    // The filters switched on, on a copy of the image that it then takes over (ApplyImageFilters).
    int ApplyTo(CImageSTM* pImage) const;
    // The filters switched on as filters of the movie (ApplyMovieFilters).
    int ApplyTo(CImageMovie* pMovie) const;
    bool IsAnyOn() const { return m_bDerivative || m_bPlane || m_bReverse || m_bFlatten || m_bEqualize; }

private:
    struct FilterKey_t
    {
        const char* pszKey;
        std::atomic<bool>* pFlag;
    };
    // Each key of the section with its flag, in the order they are written.
    std::array<FilterKey_t, 5> GetKeys();

    std::atomic<bool> m_bDerivative{false};
    std::atomic<bool> m_bPlane{false};
    std::atomic<bool> m_bReverse{false};
    std::atomic<bool> m_bFlatten{false};
    std::atomic<bool> m_bEqualize{false};
};

// The program's filters, the representation frame's; null without it (app/ZoltAppOpen.cpp
// defines it).
CBrowserFilters* GetBrowserFilters();

// Plane, derivative, reverse, flatten (a line per row) and equalize, those asked for in this order,
// on a copy that the image then takes over, each recorded in its process list under its name. 0;
// the failed process's code (or -1), logged, with the image unchanged. Any thread.
int ApplyImageFilters(CImageSTM* pImage, bool bPlane, bool bDerivative, bool bReverse, bool bFlatten,
                      bool bEqualize);
// The same as filters of a movie in place, which every frame goes through as it loads, each
// recorded once in its process list; the current frame is loaded again. 0; -1, logged, when a
// filter could not be added (the others stay). The plane fit reads every frame.
int ApplyMovieFilters(CImageMovie* pMovie, bool bPlane, bool bDerivative, bool bReverse, bool bFlatten,
                      bool bEqualize);
