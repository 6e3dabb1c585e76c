// The game most tests read records with: Diamond, whose lists are the Diamond/Pearl ones.
#pragma once

#include "Games.h"

namespace morvane::test {

inline const Game& dp()
{
    return game(GameId::Diamond);
}

} // namespace morvane::test
