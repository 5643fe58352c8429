#pragma once

#include <functional>

class QString;

// Where a text goes into a list of count texts kept in case-blind alphabetical order: after the
// equal ones, so that texts added one by one keep their order among themselves.
int SortedTextIndex(int count, const std::function<QString(int)>& textAt, const QString& text);
