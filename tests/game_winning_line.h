#pragma once
// The winning line from the first deal is written out with the rest of the
// designed table's facts; this name stays for the test files that include it.
#include "designed_table.h"

using designed::SortedDealWin;
