#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "chart/figure.h"
#include "qt_print.h"
#include "run/chart_canvas.h"
#include "run/chart_kind.h"
#include "run/input_table.h"
#include "run/kind_drawing.h"
#include "run/run_failure.h"

namespace {

using run::ChartKind;

class NullSink : public run::MessageSink {
public:
    void update_message(const QString& m) override { messages << m; }
    void note(const QString& n) override { messages << n; }
    QStringList messages;
};

// What a run of `kind` makes of a table: the rendered chart (and the rose's frequency
// table), or its failure message.
struct Outcome {
    QImage image;
    std::string frequencies;
    QString failure;
    QStringList messages;
};

Outcome draw(ChartKind kind, run::InputTable t) {
    Outcome out;
    NullSink sink;
    run::ChartCanvas canvas;
    run::RunRequest request;
    request.Plot_title = "Rose";
    request.Y_lab = "WS";
    request.X_size = 5;
    request.Y_size = 3;
    request.wind.table = "frequencies.csv";  // only named: the table comes back as text
    chart::SaveOptions o;
    o.dpi = 60;
    o.tight = false;
    try {
        run::ChartInputs in{t, request, {}, {}, canvas, sink};
        const run::DrawnChart drawn = run::chart_kind_row(kind).drawing->draw(in);
        out.image = drawn.figure->render(o);
        out.frequencies = drawn.table;
    } catch (const run::RunFailure& e) {
        out.failure = e.message();
    }
    out.messages = sink.messages;
    return out;
}

// Date, direction, speed, then columns the drawing of most kinds does not use, with missing
// markers, texts and a quoted number with blanks (a text that still converts) among them.
QByteArray windFile() {
    QByteArray csv = "Date,WD,WS,PM10 (ug/m3),Note,NO2\n";
    const char* notes[] = {"1", "2", "NA", "3", "\" 4 \"", "x", "5", "6"};
    for (int i = 0; i < 120; ++i) {
        const QByteArray date =
            i % 17 == 3 ? "NA" : QString::asprintf("2024-01-01 %02d:00:00", i % 24).toLatin1();
        const QByteArray ws = i % 23 == 5 ? "calm" : QByteArray::number(0.5 + (i * 7 % 13));
        const QByteArray pm = i % 11 == 2 ? "" : QByteArray::number(i * 3 % 50);
        csv += date + "," + QByteArray::number(i * 37 % 360) + "," + ws + "," + pm + "," +
               notes[i % 8] + "," + QByteArray::number(i % 9) + "\n";
    }
    return csv;
}

// Each kind that reads only the columns it draws makes the same chart, and fails alike, as
// when every column is read.
TEST(ReadOptions, RunsThatSkipColumnsDrawTheSameCharts) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray csv;
    } files[] = {
        {"wind.csv", windFile()},
        {"semicolons.csv", QByteArray(windFile()).replace(',', ';').replace('.', ',')},
        {"two_columns.csv", "Date,WD\n2024-01-01,10\nNA,20\n"},
    };
    for (const auto& f : files) {
        const QString path = dir.path() + "/" + f.name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.csv);
        file.close();
        for (const ChartKind kind :
             {ChartKind::Box, ChartKind::Histogram, ChartKind::Scatter, ChartKind::WindRose}) {
            SCOPED_TRACE(std::string(f.name) + " " + run::chart_kind_text(kind).toStdString());
            const Outcome all =
                draw(kind, run::read_input_table({path}, table::FirstColumn::SameTexts));
            for (const unsigned pieces : {0u, 3u}) {
                table::ReadOptions options = run::read_options(kind);
                options.pieces = pieces;
                const Outcome used = draw(kind, run::read_input_table({path}, options));
                EXPECT_EQ(used.failure, all.failure);
                EXPECT_EQ(used.messages, all.messages);
                EXPECT_EQ(used.frequencies, all.frequencies);
                EXPECT_FALSE(used.image.isNull() && all.failure.isEmpty());
                EXPECT_TRUE(used.image == all.image);
            }
        }
    }
}

}  // namespace
