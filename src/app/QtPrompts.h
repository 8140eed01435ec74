// InputBox with Qt: a modal dialog with the prompt, a text field, OK and
// Cancel, placed where the program asks for it, in the window's language.
#pragma once

#include <QPointer>
#include <QWidget>

#include "session/Prompts.h"

namespace lumora {

inline constexpr int kTwipsPerPixel = 15;

class QtPrompts final : public PromptService {
 public:
  explicit QtPrompts(QWidget* parent) : parent_(parent) {}

  // A carriage return in the question starts a new line; no title gives the
  // program's name, and a blank prompt shows the title as the label too. OK
  // gives the typed text, Cancel (or Escape) nothing.
  std::optional<std::string> inputBox(const Prompt& prompt, std::string_view text, int xTwips, int yTwips) override;

 private:
  QPointer<QWidget> parent_;  // the dialogs are modal over it
};

}  // namespace lumora
