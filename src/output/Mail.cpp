/*
 * Sends nothing: the greeting call always returns false with a fixed Slovenian phrase.
 */
#include "output/Mail.h"

namespace lumora {

IoResult sendGreeting(Session&) { return {false, "pošiljanje še ni na voljo"}; }

}  // namespace lumora
