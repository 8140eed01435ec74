#include "deform/PassLines.h"

#include <algorithm>

#include "platform/LargePages.h"
#include "platform/RepeatedSum.h"

namespace lumora::deform {

namespace {

// Small enough that lines reach the window smoothly and the threads finish
// together, large enough that handing out blocks costs next to nothing.
constexpr int kLinesPerBlock = 8;

// The lines' pixels of the passes run from this thread, one buffer kept from
// pass to pass: a pass's megabytes of fresh memory would cost more than
// anything else it sets up. A larger one is not cleared when it is made:
// every line fills its own pixels first, so its fresh pages are first
// touched by the threads side by side, not all by this one before they start.
class LinePixelBuffer {
 public:
  Colour* holding(size_t pixels) {
    if (pixels > pixels_.size())
      pixels_ = LargePageBuffer<Colour>(pixels + pixels / 64);  // with room for the other pass, whose lines hold a few pixels more
    return pixels_.data();
  }

 private:
  LargePageBuffer<Colour> pixels_;
};

Colour* linePixels(size_t pixels) {
  thread_local LinePixelBuffer buffer;
  return buffer.holding(pixels);
}

}  // namespace

PassLines::PassLines(Session& s, LineLayout layout, std::vector<double> lineDrgb)
    : s_(s), in_(passInputsOf(s)), layout_(std::move(layout)), lineDrgb_(std::move(lineDrgb)) {
  if (s.workers.threads() == 1) {
    pixels_ = linePixels(static_cast<size_t>(layout_.pixelsAlong));
    return;
  }
  pixels_ = linePixels(static_cast<size_t>(count()) * layout_.pixelsAlong);
  lineEnd_.resize(static_cast<size_t>(count()));
  planBlocks();
  job_.emplace(s.workers, static_cast<int>(blockStart_.size()), [this](int block) { remapBlock(block); });
}

// A pass left by an exception stops its threads before its lines go.
PassLines::~PassLines() = default;

// Each block's first pixel sees the angles exactly as the serial loop's
// additions, one per pixel, leave them (skipped ahead: a sweep through every
// addition took a millisecond while the threads waited), and the generator
// where the serial loop's draws leave it.
void PassLines::planBlocks() {
  linesPerBlock_ = kLinesPerBlock;
  const std::uint64_t positions = layout_.positionPx.size();
  PixelVariables v = pixelVariablesOf(s_);
  for (int first = 0; first < count(); first += linesPerBlock_) {
    blockStart_.push_back(v);
    blockStart_.back().rnd.skip(static_cast<std::uint64_t>(drawsPerPixel(in_)) * first * positions);
    const std::uint64_t pixels = static_cast<std::uint64_t>(std::min(linesPerBlock_, count() - first)) * positions;
    v.fi1 = afterRepeatedAdditions(v.fi1, in_.dfi1, pixels);
    v.fi2 = afterRepeatedAdditions(v.fi2, in_.dfi2, pixels);
    v.fi3 = afterRepeatedAdditions(v.fi3, in_.dfi3, pixels);
  }
}

// On a worker thread: reads the snapshot, writes only the block's own lines here.
void PassLines::remapBlock(int block) {
  PixelVariables v = blockStart_[static_cast<size_t>(block)];
  const int first = block * linesPerBlock_, end = std::min(first + linesPerBlock_, count());
  for (int line = first; line < end; ++line) {
    Colour* pixels = pixels_ + static_cast<size_t>(line) * layout_.pixelsAlong;
    std::fill_n(pixels, layout_.pixelsAlong, kNoColour);
    remapLine(in_, layout_, line, lineDrgb_[static_cast<size_t>(line)], v, pixels);
    lineEnd_[static_cast<size_t>(line)] = v;
  }
}

void PassLines::leave(int line, Canvas& target) {
  PixelVariables v;
  const Colour* pixels;
  if (job_) {
    job_->waitFor(line / linesPerBlock_);
    v = lineEnd_[static_cast<size_t>(line)];
    pixels = pixels_ + static_cast<size_t>(line) * layout_.pixelsAlong;
  } else {  // one thread: the line now, from the session's variables as they are
    v = pixelVariablesOf(s_);
    std::fill_n(pixels_, layout_.pixelsAlong, kNoColour);
    remapLine(in_, layout_, line, lineDrgb_[static_cast<size_t>(line)], v, pixels_);
    pixels = pixels_;
  }
  writePixels(line, pixels, target);
  leaveInSession(s_, v);
  (layout_.columns ? s_.j : s_.i) = static_cast<double>(layout_.positionPx.size());
}

void PassLines::writePixels(int line, const Colour* pixels, Canvas& target) const {
  const int linePx = layout_.linePx[static_cast<size_t>(line)];
  if (layout_.columns)
    target.setColumnWhereGiven(linePx, pixels, layout_.pixelsAlong);
  else
    target.setRowWhereGiven(linePx, pixels, layout_.pixelsAlong);
}

}  // namespace lumora::deform
