#pragma once
// The templates of the bars that float over units, one per bar pool: the progress bars, the level
// badges, the health bar and the sign of what a structure requires.
#include <span>

#include "engine/pool/Template.h"
#include "game/foundation/Pool.h"

/// The bar pools that have a template.
std::span<const Pool> BarPools();
/// The template of a bar pool; empty for a pool that holds no bar.
engine::Template::Factory BarTemplate(Pool key);
