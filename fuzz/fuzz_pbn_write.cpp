// A game written back with tags set (as ddsolve --pbn writes its results):
// writing the output back again changes nothing; every tag is in it; a game
// that names none of the tags keeps all its bytes and gets them after it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "deal/pbn_write.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string game(reinterpret_cast<const char*>(data), size);
    static const std::vector<pbn_written_tag> tags = {
        {"OptimumScore", "NS 420", {}},
        {"OptimumResultTable", "Declarer;Result", {"N 9", "S 8"}},
        {"ParContract", "NS 4S=", {}},
    };
    const std::string written = set_pbn_tags(game, tags);
    fuzz::require(set_pbn_tags(written, tags) == written, "writing the tags again changes the game");
    for (const char* text : {"[OptimumScore \"NS 420\"]", "[OptimumResultTable \"Declarer;Result\"]", "[ParContract \"NS 4S=\"]"})
        fuzz::require(written.find(text) != std::string::npos, "a tag is missing");
    bool names_one = false;
    for (const pbn_written_tag& tag : tags) names_one = names_one || game.find(tag.name) != std::string::npos;
    if (!names_one) {
        fuzz::require(written.compare(0, game.size(), game) == 0, "a game without the tags lost bytes");
        std::string_view added = std::string_view(written).substr(game.size());
        if (!game.empty() && game.back() != '\n') added.remove_prefix(added.find('\n') + 1);
        fuzz::require(added.substr(0, 14) == "[OptimumScore ", "the tags are not after the game");
    }
    return 0;
}
