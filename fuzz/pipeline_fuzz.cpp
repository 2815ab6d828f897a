// libFuzzer target for the whole way from CSV text to an image: the input table as a run
// reads it for a chart kind, the chart, and its image rendered in memory at a small size. The
// first byte chooses the kind and the rest is the file, so each input costs one chart and the
// fuzzer learns which kinds a text reaches. The first line (the header) is also the title, so
// that the label markup and the math text get their share. A crash, a sanitizer report, or an
// exception other than the errors a run reports to its user is a fault.
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "chart/errors.h"
#include "chart/figure.h"
#include "run/chart_canvas.h"
#include "run/chart_kind.h"
#include "run/input_table.h"
#include "run/kind_drawing.h"
#include "run/label_markup.h"
#include "run/run_failure.h"
#include "table/csv.h"
#include "table/parse_error.h"
#include "zephra/errors.h"

namespace {

class Quiet : public run::MessageSink {
public:
    void update_message(const QString&) override {}
    void note(const QString&) override {}
};

// The chart drawn at 2 x 2 inches and a low resolution: every layout step and artist runs, on
// an image of a few thousand pixels.
void render(const chart::Figure& figure) {
    chart::SaveOptions options;
    options.dpi = 24;
    const QImage image = figure.render(options);
    if (image.isNull()) std::abort();
}

// One run of `kind` on `text`; the errors a run reports end it as they would a run.
void drawKind(const run::ChartKindRow& kind, std::string_view text, const QString& title,
              run::ChartCanvas& canvas) {
    Quiet sink;
    try {
        run::InputTable t =
            run::to_input_table(table::parseCsv(text, "fuzz", run::read_options(kind.kind)));
        run::RunRequest request;
        request.X_size = 2;
        request.Y_size = 2;
        request.Plot_title = title;
        request.Y_lab = title;
        run::ChartInputs in{t, request, {}, {}, canvas, sink};
        const run::DrawnChart drawn = kind.drawing->draw(in);
        render(*drawn.figure);
        if (drawn.clear) drawn.clear();
    } catch (const table::ParseError&) {
    } catch (const run::InputError&) {
    } catch (const run::RunFailure&) {
    } catch (const chart::Error&) {
    } catch (const zephra::Error&) {
    }
    canvas.ax->clear();
}

}  // namespace

// Qt and fontconfig keep one-time allocations (fonts, the platform) for the life of the
// process, which the leak checker would take for leaks of an input.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt5Core\nleak:libQt5Gui\nleak:libqoffscreen\nleak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);  // fonts need the application
    run::set_bold_chart_defaults();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static run::ChartCanvas canvas;
    if (size == 0) return 0;
    const run::ChartKindRow& kind = run::chart_kinds()[data[0] % run::chart_kinds().size()];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string_view header = text.substr(0, std::min(text.find('\n'), std::size_t{200}));
    const QString title = run::string_conveter_func(
        QString::fromUtf8(header.data(), static_cast<int>(header.size())));
    drawKind(kind, text, title, canvas);
    return 0;
}
