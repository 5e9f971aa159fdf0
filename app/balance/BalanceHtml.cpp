/*
 * Builds the report's page as one string, from top to bottom: settings, findings, policy table,
 * charts, workers. The ranking and totals are worked out here from the merged data, while the
 * findings are taken as the caller filled them in. Free text goes through HtmlEscaped on its way
 * into the stream, and fractional figures through Fixed. Links are relative, so the page belongs
 * in the folder of the CSVs, charts and summary.json.
 */
#include "app/balance/BalanceHtml.h"

#include <cstdio>
#include <sstream>

#include "app/balance/BalanceCharts.h"
#include "app/balance/BalanceStats.h"

namespace App::Balance {

namespace {
// The * in the format takes the precision from the arguments, so 2.5 with 2 digits gives 2.50.
// snprintf stops at the buffer's end, which cuts text longer than 63 characters.
std::string Fixed(double v, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", digits, v);
  return text;
}
}  // namespace

// Works in one pass over the input, so the & of an entity just added is not escaped again. The
// single quote is left alone, so attribute values built from the result have to stand in double
// quotes.
std::string HtmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string IndexHtml(const BalanceOptions& options, const BalanceData& data, const std::vector<WorkerLine>& workers) {
  std::ostringstream h;
  h << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Ketterfall economy report</title>\n"
       "<style>body{font-family:'DejaVu Sans',sans-serif;max-width:1240px;margin:2em auto;padding:0 1em;color:#1d2129}"
       "table{border-collapse:collapse;margin:1em 0}td,th{border:1px solid #ccd;padding:4px 8px;text-align:left}"
       "th{background:#eef0f4}.bad{background:#fde8e8}img{max-width:100%;border:1px solid #dde}"
       "figure{margin:2em 0}figcaption{color:#5c6370}code{background:#f3f4f6;padding:1px 4px}</style>\n</head>\n<body>\n";
  // Seeds are consecutive, so the last is the first plus runs minus 1: seed 5 with 3 runs reads 5
  // to 7.
  h << "<h1>Ketterfall economy report</h1>\n<p>" << options.levels << " levels per run, " << options.runs
    << " run(s) per policy (seeds " << options.seed << " to " << options.seed + options.runs - 1 << "), hold "
    << (options.holdUntilImpact ? std::string("until just before the impact") : Fixed(options.hold, 2) + " s") << ".</p>\n";

  // Findings first: what a tuner fixes before anything else.
  h << "<h2>Findings</h2>\n";
  // An empty list is reported as a good result, so the findings must have been collected into data
  // before this call.
  if (data.findings.empty()) {
    h << "<p>None: every run played all its levels, every level completed and its obstacles paid.</p>\n";
  } else {
    h << "<table>\n<tr><th>Kind</th><th>Policy</th><th>Seed</th><th>Level</th><th>Upgrades then</th><th>What happened</th></tr>\n";
    // Level and upgrades are optional; their cells stay empty when unset, so that the columns
    // still line up.
    for (const Finding& f : data.findings)
      h << "<tr class=\"bad\"><td>" << FindingKindName(f.kind) << "</td><td>" << HtmlEscaped(f.policy) << "</td><td>"
        << f.seed << "</td><td>" << (f.level ? std::to_string(*f.level) : "") << "</td><td>"
        << (f.upgrades ? HtmlEscaped(f.upgrades->Text()) : "") << "</td><td>" << HtmlEscaped(f.detail) << "</td></tr>\n";
    h << "</table>\n";
  }

  h << "<h2>Policies, by money earned</h2>\n<table>\n<tr><th>Policy</th><th>Buys</th><th>Levels played</th>"
       "<th>Money earned (mean per run)</th><th>Last level paid (mean)</th><th>Money at the end (mean)</th>"
       "<th>Upgrades at the end (mean H / He / E)</th><th>Level length (mean s)</th><th>CSV</th></tr>\n";
  for (size_t i : RankByEarnings(data)) {
    const PolicyResult& p = data.policies[i];
    const PolicyTotals t = TotalsOf(p);
    h << "<tr><td>" << HtmlEscaped(p.policy.label) << "</td><td>" << HtmlEscaped(p.policy.Description()) << "</td><td>"
      << t.levelsPlayed << "</td><td>" << Fixed(t.meanEarned, 0) << "</td><td>" << Fixed(t.meanEarnedLastLevel, 0)
      << "</td><td>" << Fixed(t.meanFinalMoney, 0) << "</td><td>" << Fixed(t.meanHeight, 1) << " / "
      << Fixed(t.meanHelmet, 1) << " / " << Fixed(t.meanEarning, 1) << "</td><td>" << Fixed(t.meanLevelSeconds, 1)
      << "</td><td><a href=\"" << HtmlEscaped(p.policy.name) << ".csv\">" << HtmlEscaped(p.policy.name)
      << ".csv</a></td></tr>\n";
  }
  h << "</table>\n";

  // One stem serves both files of a chart, so the PNG and the SVG have to be written under the
  // same name.
  for (const ChartFile& f : ChartFiles())
    h << "<figure>\n<h2>" << HtmlEscaped(f.title) << "</h2>\n<a href=\"" << f.name << ".svg\"><img src=\"" << f.name
      << ".png\" alt=\"" << HtmlEscaped(f.title) << "\"></a>\n<figcaption>" << HtmlEscaped(f.caption)
      << " (<a href=\"" << f.name << ".svg\">SVG</a>)</figcaption>\n</figure>\n";

  h << "<h2>Workers</h2>\n<p>Each worker is one headless game from a fresh data folder; its command replays it.</p>\n"
       "<table>\n<tr><th>Worker</th><th>End</th><th>Levels</th><th>Wall s</th><th>Command</th></tr>\n";
  for (const WorkerLine& w : workers)
    h << "<tr" << (w.outcome.end == WorkerEnd::Finished ? "" : " class=\"bad\"") << "><td>" << HtmlEscaped(w.name)
      << "</td><td>" << WorkerEndName(w.outcome.end) << "</td><td>" << w.levelsPlayed << "</td><td>"
      << Fixed(w.outcome.wallSeconds, 1) << "</td><td><code>" << HtmlEscaped(w.command) << "</code></td></tr>\n";
  h << "</table>\n<p>The figures behind this page: <a href=\"summary.json\">summary.json</a>.</p>\n</body>\n</html>\n";
  return h.str();
}

}  // namespace App::Balance
