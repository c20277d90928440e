/*
 * Answers the engine's cancellation checks with false and discards its progress.
 */
#include "namefind/cli/NamefindCli.h"

NamefindCli::~NamefindCli() {}

bool NamefindCli::isCancelled() { return false; }

void NamefindCli::setProgress(double) {}
