// The solver driver of the interactive analyser: analyses the deal the
// set-up left, showing the count of first tricks and the progress display
// while it runs, then reports North-South's tricks and the line of play.
#pragma once

#include "search/analyse.h"

report processing();
