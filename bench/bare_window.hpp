#pragma once

namespace varnolo::bench {

// A window of the game's size with the game's OpenGL ES context that shows one empty frame a second and
// does nothing else for `seconds`: what the game's own memory is read against. Prints its peak resident
// size; returns the process's exit code.
int runBareWindow(double seconds);

}  // namespace varnolo::bench
