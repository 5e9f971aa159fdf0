// index.html: one page that opens with the findings, then ranks the policies and shows every chart
// (the PNGs, linking their SVGs) and the CSV files.
#pragma once

#include <string>
#include <vector>

#include "app/balance/BalanceData.h"
#include "app/balance/BalanceOptions.h"
#include "app/balance/BalanceSummary.h"

namespace App::Balance {

std::string IndexHtml(const BalanceOptions& options, const BalanceData& data, const std::vector<WorkerLine>& workers);
std::string HtmlEscaped(const std::string& text);

}  // namespace App::Balance
