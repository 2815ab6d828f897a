#include "zephra/cleaning.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "zephra/errors.h"

namespace {

using ::testing::ElementsAre;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The same four samples for both functions: kept, value 0, missing direction, infinite value.
const std::vector<double> kDir{0, 90, kNaN, 180};
const std::vector<double> kVar{1, 0, 2, kInf};

TEST(Clean, DropsMissingInfiniteAndZeroInEveryIndexForm) {
    const auto plain = zephra::clean(kDir, kVar);
    EXPECT_THAT(plain.direction, ElementsAre(0));
    EXPECT_THAT(plain.var, ElementsAre(1));
    EXPECT_FALSE(plain.index.has_value());

    const auto positions = zephra::clean(kDir, kVar, zephra::CleanIndex::absent());
    ASSERT_TRUE(positions.index.has_value());
    EXPECT_THAT(*positions.index, ElementsAre(0));

    const auto labelled = zephra::clean(kDir, kVar, zephra::CleanIndex::array({10, 11, 12, 13}));
    ASSERT_TRUE(labelled.index.has_value());
    EXPECT_THAT(*labelled.index, ElementsAre(10));

    // Positions count the kept samples, not the original rows; negative values stay.
    const auto more =
        zephra::clean({5, kInf, 6, 7, -kInf}, {-1, 1, 2, kNaN, 3}, zephra::CleanIndex::absent());
    EXPECT_THAT(more.direction, ElementsAre(5, 6));
    EXPECT_THAT(more.var, ElementsAre(-1, 2));
    EXPECT_THAT(*more.index, ElementsAre(0, 1));

    EXPECT_THROW(zephra::clean({1, 2}, {1}), zephra::InvalidValueError);
    EXPECT_THROW(zephra::clean({1, 2}, {1, 2}, zephra::CleanIndex::array({1})),
                 zephra::InvalidValueError);
}

TEST(CleanDf, KeepsInfiniteValuesRowsAndLabels) {
    table::Table df;
    df.addColumn(table::Column::numbers("direction", kDir));
    df.addColumn(table::Column::numbers("speed", kVar));
    df.addColumn(table::Column::texts("station", {"a", "b", "c", "d"}));
    df.addColumn(table::Column::numbers("row", {100, 101, 102, 103}));
    df.setIndex(3);

    const auto out = zephra::clean_df(df);
    ASSERT_EQ(out.rowCount(), 2u);
    EXPECT_EQ(out.columnCount(), 3u);
    EXPECT_THAT(out.column("direction").numbers(), ElementsAre(0, 180));
    EXPECT_THAT(out.column("speed").numbers(), ElementsAre(1, kInf));
    EXPECT_EQ(out.column("station").text(1), "d");
    ASSERT_NE(out.index(), nullptr);
    EXPECT_THAT(out.index()->numbers(), ElementsAre(100, 103));
    EXPECT_EQ(df.rowCount(), 4u);  // the given table is untouched

    // Other column names; an unknown one fails in the table. Without a row index the kept
    // rows are labelled by their numbers in the given table.
    table::Table named;
    named.addColumn(table::Column::numbers("wd", {1, kNaN, 3, 4}));
    named.addColumn(table::Column::numbers("ws", {5, 2, 0, -3}));
    const auto kept = zephra::clean_df(named, "ws", "wd");
    EXPECT_THAT(kept.column("ws").numbers(), ElementsAre(5, -3));
    EXPECT_EQ(kept.columnCount(), 2u);
    ASSERT_NE(kept.index(), nullptr);
    EXPECT_THAT(kept.index()->numbers(), ElementsAre(0, 3));
    EXPECT_EQ(named.index(), nullptr);
    EXPECT_THROW(zephra::clean_df(named), table::ColumnError);
}

}  // namespace
