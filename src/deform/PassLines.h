// The lines of one deformation pass, handed to the session one at a time and
// in order. With one thread each line is remapped when its turn comes; with
// more, blocks of lines are remapped ahead on the session's worker threads,
// each block from exactly the state the serial loop has at its first pixel,
// and a line is handed over once its block is done. Either way the canvas
// and the session variables change as the serial loop changes them, line by
// line on the calling thread, so the window (which only that thread touches)
// sees the same picture at every event point.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "deform/RemapLines.h"
#include "platform/WorkerPool.h"

namespace lumora::deform {

class PassLines {
 public:
  // lineDrgb: the brightness offset the pass uses on each line.
  PassLines(Session& s, LineLayout layout, std::vector<double> lineDrgb);
  ~PassLines();

  int count() const { return static_cast<int>(layout_.linePx.size()); }

  // The line's pixels into `target` and its last pixel's variables into the
  // session, the inner loop counter left one past the line's last position.
  void leave(int line, Canvas& target);

 private:
  void planBlocks();
  void remapBlock(int block);
  void writePixels(int line, const Colour* pixels, Canvas& target) const;

  Session& s_;
  const PassInputs in_;
  const LineLayout layout_;
  const std::vector<double> lineDrgb_;
  int linesPerBlock_ = 0;

  Colour* pixels_ = nullptr;               // each line's pixels along it, kNoColour where none is written
  std::vector<PixelVariables> blockStart_; // the serial loop's variables before each block's first pixel
  std::vector<PixelVariables> lineEnd_;    // and after each line's last pixel
  std::optional<WorkerPool::Job> job_;     // while blocks run ahead
};

}  // namespace lumora::deform
