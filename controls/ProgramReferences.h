#pragma once

#include "platform/win/String.h"

// The program's own references, kept in the main settings file (section "Program references"):
// its web site, its contact address (a "mailto: " target) and the article that describes it. Each
// is empty without the settings file.
CString GetProgramWebAddress();
CString GetProgramContactAddress();
// The web page of the article that describes the program.
CString GetProgramArticleAddress();
// The article's citation enclosed in double quotation marks: the full one (all authors, the
// journal's full name, volume, article number and year) followed by a full stop, or the reduced
// one (first author "et al.", the journal's short name, ...) that ends with its own full stop.
CString GetProgramCitation(bool bReduced);
