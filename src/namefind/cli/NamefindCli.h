// Namefind's console front end: a console run is never cancelled and shows
// no progress.
#ifndef CORVANE_NAMEFIND_CLI_NAMEFINDCLI_H
#define CORVANE_NAMEFIND_CLI_NAMEFINDCLI_H

#include "namefind/engine/NamefindBase.h"
#include "utils/ConsoleFrontEnd.h"

class NamefindCli : public ConsoleFrontEnd<NamefindBase> {};

#endif
