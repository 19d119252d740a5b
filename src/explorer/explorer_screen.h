// The explorer's 80 by 25 screen, drawn into the console's model from the
// session: the game's tags, the four hands in compass layout, the current
// trick, the tricks won, the 20 results, and the legal cards of the player to
// move with their values; or the help page.
#pragma once

#include "explorer/explorer_session.h"

void draw_explorer(explorer_session& session);

// Draws, reads a key, hands it to the session, until it asks to end; then
// ends the program with status 0, the last screen left standing.
[[noreturn]] void run_explorer(explorer_session& session);
