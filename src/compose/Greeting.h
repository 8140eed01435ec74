// The road of a greeting: the "novo" command, the names and the seed, and the
// composition that turns the seeded sequence into a finished picture.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Result.h"
#include "session/Session.h"

namespace lumora {

// Start-up but for the output folder: the prompt texts, the settings and the
// preset palettes (the headless renderer saves where it is told).
void prepareSession(Session& s);

// Loads every face the greeting prints with; a missing one fails here, once.
// Where the greeting goes on meanwhile, its first text waits for the load, and
// a face that failed stops it there: finishGreeting fails with FontMissing.
Result loadFonts();

// A session of its own for a headless greeting, prepared, as a fresh start
// leaves it. The clock, when given, must outlive the session. threads: for
// the deformation, when given (otherwise LUMORA_THREADS or one per core).
std::unique_ptr<Session> headlessSession(const Clock* clock = nullptr, std::optional<int> threads = std::nullopt);

// The greeting of the two names in a headless session: they are given to its
// prompts, then "novo". The fonts must have been loaded (loadFonts), so that
// it cannot fail.
void makeGreeting(Session& s, const std::string& friendName, const std::string& ownName);

// Both: a greeting made headless from the state a fresh start has.
std::unique_ptr<Session> makeGreeting(const std::string& friendName, const std::string& ownName,
                                      const Clock* clock = nullptr, std::optional<int> threads = std::nullopt);

// The names of a greeting as answered at its two prompts.
struct AnsweredNames {
  std::string friendName;  // becomes tt
  std::string ownName;     // becomes t
};

// "novo": asks the names, then makes the greeting of them. Cancel at either
// prompt ends it at once and changes nothing (false). The fonts must have
// been loaded.
bool newGreeting(Session& s);

// "novo" once its names are known: from the greeting state as start-up
// leaves it, reset three settings, take the names and their seed, paint the
// strip, render the greeting. resultCanvas then holds the finished picture.
// Fails (FontMissing) at the first text whose face cannot be loaded: the
// greeting stops there, unfinished.
Result newGreeting(Session& s, const AnsweredNames& names);

// newGreeting in its two halves, for a caller with work to finish between
// them: up to the strip, which prints nothing (lumora-render's fonts load
// meanwhile), then the picture, which needs the fonts. The names must be
// as askNames gives them.
void beginGreeting(Session& s, const AnsweredNames& names);
Result finishGreeting(Session& s);

// Asks for the friend's name, then the own name, each again while it is over
// 100 characters; nothing when a prompt is cancelled. OK with an empty field
// gives an empty name.
std::optional<AnsweredNames> askNames(Session& s);

// tt and t from the names, their seed, and the sequence restarted from it
// (moved along for another variant than 0).
void takeNames(Session& s, const AnsweredNames& names);

// The state the sequence of a variant of the names starts from, given the
// state their seed gives: the same for variant 0, elsewhere for each other.
inline constexpr int kMaxVariant = 9999;
std::uint32_t variantState(std::uint32_t namesState, int variant);

// The seed of the joined names; fills nameCodes, dolz and the recipe's codes.
void deriveSeed(Session& s);

// Whether a prompt takes the name: at most kMaxNameLength characters once
// normalised as its answers are.
bool nameFitsPrompt(const std::string& name);

// The seed a greeting of the two names has (each normalised as a prompt's
// answer is), without making it.
std::int32_t seedOfNames(const std::string& friendName, const std::string& ownName);

// makeImageName, composePicture, drawGreetingText; stopped by the first
// text whose face cannot be loaded (FontMissing).
Result renderGreeting(Session& s);

// Background, deformation parameters, motif kinds and rounds, then the
// deformation and the bauble tree. Text whose face cannot be loaded stops
// it during the rounds (FontMissing).
Result composePicture(Session& s);

// 400 shaded baubles in the shape of a tree on resultCanvas.
void drawBaubleTree(Session& s);
void drawBauble(Session& s);

// The prompts' position in twips and the longest name accepted.
inline constexpr int kFriendPromptX = 500, kFriendPromptY = 3000;
inline constexpr int kOwnPromptX = 500, kOwnPromptY = 6000;
inline constexpr std::size_t kMaxNameLength = 100;

}  // namespace lumora
