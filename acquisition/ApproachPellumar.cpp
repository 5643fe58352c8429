#include "acquisition/ApproachPellumar.h"

CApproachPellumar::~CApproachPellumar() = default;
