#include "shell/ZoltDoc.h"

#include <new>

IMPLEMENT_DYNCREATE(CZoltDoc)

CZoltDoc::CZoltDoc() : m_strFolder(ZOLT_DOC_START_FOLDER) {}
