#include "run/column_choice.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "run/run_failure.h"
#include "table/name_index.h"

namespace {

// Each entry is found by hash, as written or in another case: choosing 20,000 of 100,000
// columns compares a small multiple of the names, where a search through the names for each
// entry would compare billions.
TEST(ColumnChoice, ChoosingManyOfManyColumnsIsLinearWork) {
    constexpr int kColumns = 100000, kChosen = 20000;
    QByteArray header = "Date";
    for (int c = 1; c < kColumns; ++c) header += ",c" + QByteArray::number(c);
    QTemporaryDir dir;
    const QString path = dir.path() + "/wide.csv";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(header + "\n2020-01-01,1\n");
    f.close();

    QStringList wanted;
    std::vector<std::size_t> expected;
    for (int k = 0; k < kChosen; ++k) {
        const int c = kColumns - 1 - 3 * k;
        wanted << (k % 2 ? QStringLiteral("C%1") : QStringLiteral(" c%1 ")).arg(c);
        expected.push_back(static_cast<std::size_t>(c));
    }
    const std::size_t before = table::NameIndex::comparisons();
    EXPECT_EQ(run::find_columns({path}, wanted), expected);
    EXPECT_LE(table::NameIndex::comparisons() - before, 4u * (kColumns + kChosen));

    // Names alike but for case leave an entry in another case meaning neither.
    const QString twins = dir.path() + "/twins.csv";
    QFile t(twins);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("Date,ws,WS,Wd\n2020-01-01,1,2,3\n");
    t.close();
    EXPECT_EQ(run::find_columns({twins}, {"WS", "wd"}), (std::vector<std::size_t>{2, 3}));
    try {
        run::find_columns({twins}, {"Ws"});
        ADD_FAILURE() << "no error";
    } catch (const run::RunFailure& e) {
        EXPECT_EQ(e.id(), run::Message::UnknownColumn);
    }
}

}  // namespace
