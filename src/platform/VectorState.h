// The upper halves of the processor's wide vector registers. Code that leaves
// them in use (a library's AVX code that does not clear them after itself)
// makes every later SSE instruction of the thread wait on them until they are
// cleared: in the window, the greeting's own arithmetic, compiled for SSE,
// ran up to 1.6 times as long after the events had run. Clearing them costs
// a few cycles.
#pragma once

namespace lumora {

// Clears them where the processor has AVX; elsewhere does nothing. A call,
// not inline code: no caller holds a value in them across it.
void clearUpperVectorHalves();

}  // namespace lumora
