// The solver driver: counts the first tricks, runs the search, reports.
#pragma once

void processing();
