// Umbrella header of the tqsolver library.
#pragma once

#include "tqsolver/analysis_config.h"
#include "tqsolver/board_files.h"
#include "tqsolver/collections.h"
#include "tqsolver/export.h"
#include "tqsolver/failed_part.h"
#include "tqsolver/frequency.h"
#include "tqsolver/host.h"
#include "tqsolver/life.h"
#include "tqsolver/modal_participation.h"
#include "tqsolver/parameters.h"
#include "tqsolver/rttb.h"
#include "tqsolver/run_lock.h"
#include "tqsolver/solver.h"
#include "tqsolver/solver_config.h"
#include "tqsolver/static_solver.h"
#include "tqsolver/types.h"
