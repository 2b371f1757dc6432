#pragma once

namespace kestrune {

// The two ways the game database gets built: the first-run setup wizard and the "Initialize
// Roms" command. They run the same pipeline and differ in a handful of rules.
enum class InitFlow { Wizard, Reinitialise };

} // namespace kestrune
