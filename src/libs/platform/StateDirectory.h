// Where per-user state such as the system log lives on this platform: the
// XDG base-directory rule, $XDG_STATE_HOME or else ~/.local/state.
#ifndef CORVANE_PLATFORM_STATEDIRECTORY_H
#define CORVANE_PLATFORM_STATEDIRECTORY_H

#include <string>

namespace platform {

// The user's state folder without a trailing '/', or the empty string when
// neither XDG_STATE_HOME (absolute) nor a home folder can be found. Nothing is
// created here.
std::string userStateDirectory();

}  // namespace platform

#endif
