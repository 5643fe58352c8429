#pragma once

#include <memory>

#include "platform/win/String.h"

class CImageMovie;

// The movie of a movie file, read through the program's format table; null (logged) when the file
// does not read back as a movie.
std::unique_ptr<CImageMovie> ReadMovieFromFile(const CString& path);
