#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace lc {

struct Game;
struct WorldState;

// The check number that ends a report, from the report's own text: a hand-edited report no
// longer matches it.
unsigned ReportCheckNumber(std::string_view reportBody);

// The report of the player's standing, or the refusal text when the standing is too small
// (refusal holds the text; report is empty then). The caller holds the world lock.
struct ReportOutcome {
    std::string report;
    std::string refusal;
};
ReportOutcome BuildLeaderboardReport(const WorldState& world);

// "上报战绩到声弈网(&Y)": copies the report to the clipboard and offers the leaderboard thread.
void OnMenuReportResults(Game& game);

}  // namespace lc
