#include "run/chart_kind.h"

#include <gtest/gtest.h>

#include <optional>

#include "run/column_choice.h"
#include "run/run_failure.h"

namespace {

using run::ChartKind;
using run::Message;

// Each kind's text names it and nothing else does; a kind that draws two columns refuses any
// other number of chosen columns with its own message; the window offers every kind.
TEST(ChartKind, TextsNameTheKindsAndTwoColumnKindsRefuseOtherCounts) {
    const struct {
        ChartKind kind;
        const char* text;
        std::optional<Message> oneColumn;
    } cases[] = {
        {ChartKind::Line, "Line", std::nullopt},
        {ChartKind::Point, "Point", std::nullopt},
        {ChartKind::Bar, "Bar", std::nullopt},
        {ChartKind::Box, "Box", std::nullopt},
        {ChartKind::Scatter, "Scatter", Message::ScatterColumns},
        {ChartKind::Histogram, "Histogram", std::nullopt},
        {ChartKind::WindRose, "WindRose", Message::WindRoseColumns},
    };
    QStringList texts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        texts << c.text;
        EXPECT_EQ(run::chart_kind_text(c.kind), c.text);
        EXPECT_EQ(run::chart_kind_from_text(c.text), c.kind);
        for (const int count : {0, 2}) EXPECT_NO_THROW(run::check_column_count(c.kind, count));
        std::optional<Message> refused;
        try {
            run::check_column_count(c.kind, 1);
        } catch (const run::RunFailure& f) {
            refused = f.id();
        }
        EXPECT_EQ(refused, c.oneColumn);
    }
    EXPECT_EQ(run::chart_kind_texts(), texts);
    EXPECT_EQ(run::window_kind_texts(), texts);  // the selector offers all seven, in this order
    for (const char* other : {"line", "Pie", "", "WindRose "})
        EXPECT_EQ(run::chart_kind_from_text(other), std::nullopt) << other;
}

}  // namespace
