#pragma once
// A made-up record of a player who gets better: games over some weeks, a few a
// day at any hour, more of them won and won faster as they go on; given up or
// left unfinished otherwise, the newest one still open. The same games every
// time for the same count.

#include "Statistics.h"

#include <vector>

// count games, newest first, as the record lists them.
std::vector<TGameSummary> MadeUpRecord(int count);
