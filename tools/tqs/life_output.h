// The life results as tqs life prints them: a ranked table, one JSON object, or CSV.
#pragma once

#include <iosfwd>

#include "tqsolver/life.h"

namespace tqs::cli {

enum class LifeFormat { Table, Json, Csv };

// How many parts the table and the JSON list without --all: the worst ones.
inline constexpr std::size_t kLifeTableParts = 20;

void PrintLife(std::ostream& out, const LifeResults& results, LifeFormat format, bool everyPart);

}  // namespace tqs::cli
