/*
 * Converts the quit flag to and from its stored text; "true" or an empty text counts as not set.
 */
#include "project/quit_flag.h"

namespace zm {

bool IsQuitFlagSet(std::string_view text) {
  return text == "TRUE";
}

std::string QuitFlagText(bool quit) {
  return quit ? "TRUE" : "FALSE";
}

}  // namespace zm
