// One CSV per policy: a row per level per run, in seed then level order.
#pragma once

#include <string>

#include "app/balance/BalanceData.h"

namespace App::Balance {

// The header line, without its newline.
std::string CsvHeader();
std::string PolicyCsv(const PolicyResult& policy);

}  // namespace App::Balance
