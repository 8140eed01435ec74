// The words a user reads when something fails, made from a Result: one file
// per language (Messages.cpp Slovenian; MessagesEnglish.cpp English, the
// command line's). The window speaks either, as its user's language asks.
#pragma once

#include <string>

#include "platform/Result.h"

namespace lumora {

// Why it failed, as a phrase: "mapa ne obstaja".
std::string reasonInSlovenian(const Result& failure);

// The save command's sentence: "Slika ni shranjena v FOLDER: reason."
std::string notSavedInSlovenian(const std::string& folder, const Result& failure);

// The send command's sentence: "Voščilo ni poslano: reason."
std::string notSentInSlovenian(const Result& failure);

// Why it failed, in English: "the folder does not exist".
std::string reasonInEnglish(const Result& failure);

// The save command's sentence: "The picture was not saved in FOLDER: reason."
std::string notSavedInEnglish(const std::string& folder, const Result& failure);

// The send command's sentence: "The greeting was not sent: reason."
std::string notSentInEnglish(const Result& failure);

}  // namespace lumora
