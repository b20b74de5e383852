// The process-wide trace of the transition checks of one chosen part.
#pragma once

#include "platform/files.h"

extern tqs::AtomicOutputFile theTrace;
extern char theTracedRefdes[52];
extern bool theTraceOn;
