/*
 * Commits preference changes during each frame's render phase.
 */
#include "engine/PreferencesWriter.h"

#include "engine/Preferences.h"

namespace engine {

// Changes made by end-of-frame routines wait for a later Commit.
void PreferencesWriter::Render(Scene&) { preferences_.Commit(); }

}  // namespace engine
