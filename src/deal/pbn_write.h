// PBN games written back with tags set: every byte of the game kept but
// those of the tags replaced.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "deal/par.h"

struct pbn_written_tag {
    std::string name;
    std::string value;                 // written as it is: no quote in it
    std::vector<std::string> section;  // the lines that follow the tag, e.g. a table's rows
};

// The game's text (its lines with their line ends) with each tag set. A
// line that starts with a tag of that name has the tag replaced in place
// (and the section that follows it, for a tag with a section); a tag the
// game lacks is added after its last line. New lines end as its first line.
std::string set_pbn_tags(std::string_view game, const std::vector<pbn_written_tag>& tags);

// The tags of a game's double-dummy results as real files write them:
// DoubleDummyTricks (20 hex digits, declarers N S E W, each NT S H D C),
// OptimumResultTable with its 20 rows ("N NT 9"), OptimumScore ("NS 420")
// and ParContract ("NS 4S="; several joined by "; "). tricks as find_par
// takes them.
std::vector<pbn_written_tag> result_tags(const int (&tricks)[5][4], const par_result& par);
